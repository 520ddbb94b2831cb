#pragma once

#include "GdalSession.h"
#include "HeightfieldInfo.h"

#include <QStringList>

#include <vector>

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
