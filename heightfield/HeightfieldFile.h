#pragma once

#include "GdalSession.h"

#include <QStringList>

#include <algorithm>
#include <vector>

// What the information dialog and the viewer show of a heightfield.
struct HeightfieldInfo
{
    int xPoints = 0;
    int yPoints = 0;
    // The pixel size of the geotransform (absolute values); 1 and 1 without one.
    double scaleX = 1;
    double scaleY = 1;
    // The distance between neighbouring points in the elevations' own unit (metres of a
    // geographic grid's degrees, feet for a grid in feet); 0 where the file does not say.
    double pointSpacing = 0;
    // GDAL's approximate statistics: the same for thumbnail, viewer and information.
    double minimum = 0;
    double maximum = 0;
    bool hasNoData = false;
    double noData = 0;

    // The .ter size value: one less than the larger point count.
    int size() const { return std::max(xPoints, yPoints) - 1; }
};

// One heightfield open in GDAL, read-only, for as long as the object lives. Hold a GdalSession
// around its use.
class HeightfieldFile
{
public:
    explicit HeightfieldFile(const QString &path);

    // GDAL read it as a raster of one band, without a palette, and with 16- or 32-bit integer or
    // floating-point samples (any samples in a format made for elevations).
    bool isHeightfield() const { return m_isHeightfield; }

    // The point counts, scales and NoData value; the minimum and maximum too with statistics.
    // Statistics cost a sampled read and are left out of a listing.
    HeightfieldInfo info(bool statistics = true) const;

    // width × height elevations, row by row, north up: each the point under the centre of its
    // pixel (GDAL's nearest-neighbour read at that size, from an overview where the file has a
    // fitting one). NoData points are NaN. False when GDAL cannot read them.
    bool readElevations(int width, int height, std::vector<double> &elevations) const;

    // The dataset's files, the opened one first: a .bil and its .hdr, a GeoTIFF and its .aux.xml.
    QStringList files() const;

private:
    GdalDataset m_dataset;
    GDALRasterBandH m_band = nullptr;
    bool m_isHeightfield = false;
};

// The same test on a dataset opened elsewhere (the folder scan's).
bool IsHeightfieldDataset(GDALDatasetH dataset, const QByteArray &path);
