#pragma once

#include "terrain/GridSampler.h"

#include <QtGlobal>

#include <algorithm>
#include <vector>

// A heightfield's elevations as a picture shows them, and the true range of its band. No GDAL
// here: the windows keep these on every platform.

// Points without data are drawn in a colour of their own, which no grey level and no water tint
// can take (the shading leaves every pixel that is not grey as it is).
constexpr unsigned NoDataRgb = 0xb03060;

// One point of the grid per pixel, north up (as stored for a rotated grid or one without a
// geotransform).
struct HeightfieldPicture
{
    int width = 0;
    int height = 0;
    // width × height elevations, row by row, with the band's scale and offset applied; NaN where
    // the file has no data (its NoData value, its mask or alpha band, NaN itself).
    std::vector<double> elevations;
    // The grid point each pixel column shows, counted from the grid's western edge, and each
    // pixel row, counted from its northern edge: the point under the pixel's centre,
    // (2i + 1) × points / (2 × pixels).
    std::vector<int> columns;
    std::vector<int> rows;
    // The same points as the file stores them, its own column and line of each pixel column and
    // row (as gdallocationinfo counts them): a south-up file's line 0 is its southern row.
    std::vector<int> fileColumns;
    std::vector<int> fileLines;
};

struct HeightfieldRange
{
    double minimum = 0;
    double maximum = 0;
    // False for a grid too large to read whole, whose range is GDAL's estimate.
    bool exact = true;
};

// Where the picture's points may come from. A thumbnail may take them from GDAL's cheapest
// nearest-neighbour read (an overview where the file has one); the viewer shows the grid's own
// points, so that the readout's point and elevation always agree.
enum class PointSource { Grid, OverviewsAllowed };

// The point under the centre of each of `pixels` pixels across `points` points.
inline std::vector<int> PicturePoints(int pixels, int points)
{
    std::vector<int> indices(size_t(std::max(pixels, 0)));
    for (int i = 0; i < pixels; ++i)
        indices[size_t(i)] = NearestSource(i, pixels, points);
    return indices;
}
