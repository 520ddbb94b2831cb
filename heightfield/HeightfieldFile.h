#pragma once

#include "GdalSession.h"
#include "HeightfieldInfo.h"

#include <QList>

#include <QStringList>

// One heightfield open in GDAL, read-only, for as long as the object lives. Hold a GdalSession
// around its use.
class GdalRefusalLog;

class HeightfieldFile
{
public:
    explicit HeightfieldFile(const QString &path);

    // GDAL read it as a raster of one band, or of an elevation band and an alpha band, without a
    // palette, and with 16- or 32-bit integer or floating-point samples (any samples in a format
    // made for elevations).
    bool isHeightfield() const { return m_isHeightfield; }

    // Everything the file says of itself, without reading its elevations: the range is left at
    // 0..0 (HeightfieldPicture.h reads it) and the files empty. Not readable, with GDAL's reason,
    // when it is no heightfield.
    HeightfieldInfo info() const;

    const QByteArray &path() const { return m_path; }
    GDALDatasetH dataset() const { return m_dataset.get(); }
    GDALRasterBandH band() const { return m_band; }
    // The band's NoData value as stored, and what a stored value stands for: stored × scale +
    // offset (scale 1 and offset 0 where the file gives none, or a scale of 0).
    bool hasNoData() const { return m_hasNoData; }
    double noData() const { return m_noData; }
    double scale() const { return m_scale; }
    double offset() const { return m_offset; }
    // The band whose zeros mark points without data: the alpha band, or a mask of the file's own
    // (a .msk, an internal mask). Null where only the NoData value marks them.
    GDALRasterBandH maskBand() const { return m_mask; }

    // How the stored grid turns north up: a geotransform with a positive row step stores its
    // southern row first, one with a negative column step its eastern column. A rotated grid, or
    // one without a geotransform, is drawn as stored.
    bool flipsRows() const { return m_flipRows; }
    bool flipsColumns() const { return m_flipColumns; }

    // The dataset's files as GDAL lists them, the opened one first.
    QStringList files() const;

private:
    void open(const QString &path, const GdalRefusalLog &refusals);

    QByteArray m_path;
    GdalDataset m_dataset;
    GDALRasterBandH m_band = nullptr;
    GDALRasterBandH m_mask = nullptr;
    bool m_alphaMask = false;
    bool m_hasNoData = false;
    double m_noData = 0;
    double m_scale = 1;
    double m_offset = 0;
    bool m_isHeightfield = false;
    bool m_flipRows = false;
    bool m_flipColumns = false;
    QString m_openError;
    QString m_asciiGridType;
    // What its side files name that GDAL was not let read, and what is not used for it.
    QList<RefusedFile> m_refused;
    bool m_overviewsIgnored = false;
    bool m_maskIgnored = false;
};

// The same test on a dataset opened elsewhere (the folder scan's).
bool IsHeightfieldDataset(GDALDatasetH dataset, const QByteArray &path);
