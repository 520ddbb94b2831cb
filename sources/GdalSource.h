#pragma once

#include "sources/HeightfieldSource.h"

// A heightfield of another format (GeoTIFF, 16-bit PNG, SRTM, ASCII grids, ...), read through
// GDAL as one dataset with its side files. Its elevations are in the file's own unit, stretched
// over the band's true range; points without data keep a colour of their own.
class GdalSource : public HeightfieldSource
{
public:
    using HeightfieldSource::HeightfieldSource;

    QString caption() const override;
    QString kindName() const override;
    bool hasInformation() const override { return true; }
    bool handedToTerragen() const override { return true; }
    bool readsTakeLong() const override { return true; }
    QImage thumbnail(qreal ratio) const override;
    std::unique_ptr<DrawnHeightfield> drawPicture(QImage &base) const override;
    HeightfieldInformation information() const override;
    HeightGrid landscapeGrid() const override;
    std::unique_ptr<ElevationRows> elevationRows(
        NoDataPoints noData, const RowProgress &preparing = {}) const override;
    QString datasetName() const override;
    OtherHeightfieldParts parts() const override;
    using HeightfieldSource::rename;
    bool rename(const OtherHeightfieldParts &parts, const QString &newPath) const override;
    QString renameRefusal(const QString &newPath) const override;
};

// The thumbnail, and in info what the file says of itself with the range its levels were
// stretched over; the error thumbnail when it cannot be read.
QImage MakeOtherHeightfieldThumbnail(
    const QString &path, qreal ratio, HeightfieldInfo *info = nullptr);
