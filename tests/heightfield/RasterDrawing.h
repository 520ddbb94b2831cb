#pragma once

#include "GdalFixtures.h"

#include "heightfield/HeightfieldRaster.h"

#include <QFile>
#include <QString>

#include <cmath>
#include <utility>
#include <vector>

// The heightfield drawing's tests: the file they draw most, the drawing into 8-bit grey, and
// GDAL's own view of a band to check against.

// NoData in a band of hills: every 7th point of every 5th row.
inline gdalfixtures::Raster Hills(GDALDataType type, int width, int height)
{
    gdalfixtures::Raster raster;
    raster.type = type;
    raster.width = width;
    raster.height = height;
    raster.hasNoData = true;
    raster.noData = type == GDT_UInt16 ? 65535 : -9999;
    raster.elevation = [noData = raster.noData](int row, int column) {
        if (row % 5 == 2 && column % 7 == 3)
            return noData;
        return 3000 + 900 * std::sin(column * 0.11) + 700 * std::cos(row * 0.07) + row - column;
    };
    return raster;
}

// The grid's own points, drawn into 8-bit grey over pixels of level 77.
inline std::vector<uchar> Draw(const QString &path, int width, int height, bool *drawn = nullptr,
    HeightfieldInfo *info = nullptr, HeightfieldPicture *picture = nullptr)
{
    std::vector<uchar> pixels(size_t(width) * size_t(height), 77);
    const GreyRaster target { pixels.data(), width, height, width, GreyRaster::Layout::Grey8 };
    const bool result = DrawHeightfield(path, target, PointSource::Grid, info, picture);
    if (drawn)
        *drawn = result;
    return pixels;
}

// The true minimum and maximum of band 1, NoData left out, read whole through GDAL.
inline std::pair<double, double> TrueMinMax(const QString &path)
{
    GDALDatasetH dataset = GDALOpen(gdalfixtures::GdalName(path).constData(), GA_ReadOnly);
    double minMax[2] = { std::nan(""), std::nan("") };
    if (dataset) {
        GDALComputeRasterMinMax(GDALGetRasterBand(dataset, 1), FALSE, minMax);
        GDALClose(dataset);
    }
    return { minMax[0], minMax[1] };
}

// GDAL's own approximate minimum and maximum of the file's band.
inline std::pair<double, double> GdalMinMax(const QString &path)
{
    GDALDatasetH dataset = GDALOpen(gdalfixtures::GdalName(path).constData(), GA_ReadOnly);
    double minMax[2] = { 0, 0 };
    if (GDALComputeRasterMinMax(GDALGetRasterBand(dataset, 1), TRUE, minMax) != CE_None)
        minMax[0] = minMax[1] = std::nan("");
    GDALClose(dataset);
    return { minMax[0], minMax[1] };
}
