#include "sources/GdalSource.h"

#include "heightfield/OtherHeightfields.h"
#include "platform/SystemPaths.h"
#include "sources/SourceThumbnail.h"
#include "viewer/HeightfieldReadout.h"

#include <QCoreApplication>

#include <cmath>

namespace {

// The readout names the grid point each preview pixel shows, and its elevation in the file's
// unit.
class DrawnDataset : public DrawnHeightfield
{
public:
    DrawnDataset(HeightfieldInfo info, HeightfieldPicture picture)
        : m_info(std::move(info))
        , m_picture(std::move(picture))
    {
    }
    PointerReadout readout(QPoint pointer, const QImage &base) override
    {
        return ReadHeightfieldPointer(pointer, m_picture, base, m_info);
    }
    bool placedOnMap() const override { return m_info.hasGeotransform; }
    // Nothing of the file shown before stays.
    std::optional<PointerReadout> openingReadout() const override { return NoHeightfieldPoint(); }
    QString waterText(int position) const override
    {
        return HeightfieldWaterText(position, m_info);
    }
    float waterAltitude(int position) const override
    {
        return float(OtherHeightfieldLevelAltitude(std::abs(position), m_info));
    }
    std::array<QStringList, 4> widestTexts() const override
    {
        return WidestHeightfieldTexts(m_info);
    }
    ReliefStrengths reliefStrength() const override
    {
        return OtherHeightfieldReliefStrength(m_info);
    }

private:
    HeightfieldInfo m_info;
    HeightfieldPicture m_picture;
};

} // namespace

QImage MakeOtherHeightfieldThumbnail(const QString &path, qreal ratio, HeightfieldInfo *info)
{
    // 32 bits, for the colour of the points without data.
    QImage thumbnail = BlankThumbnail(QImage::Format_RGB32, ratio);
    return DrawOtherHeightfield(path, thumbnail, PointSource::OverviewsAllowed, info)
        ? thumbnail
        : ErrorThumbnail(ratio);
}

QString GdalSource::caption() const
{
    // shared.asc and shared.bil can only be told apart by their extensions.
    return FileNamePart(path());
}

QString GdalSource::kindName() const
{
    const QString format = OtherHeightfieldFormatName(path());
    //: The kind of a file, read out after its name
    if (format.isEmpty())
        return QCoreApplication::translate("GdalSource", "heightfield");
    //: The kind of a file, read out after its name; %1 is GDAL's name of its format, as GeoTIFF
    return QCoreApplication::translate("GdalSource", "%1 heightfield").arg(format);
}

QImage GdalSource::thumbnail(qreal ratio) const
{
    return MakeOtherHeightfieldThumbnail(path(), ratio);
}

std::unique_ptr<DrawnHeightfield> GdalSource::drawPicture(QImage &base) const
{
    HeightfieldInfo info;
    HeightfieldPicture picture;
    // The viewer shows the grid's own points, so that a point's readout and its pixel agree. One
    // that cannot be read shows no data at all.
    if (!DrawOtherHeightfield(path(), base, PointSource::Grid, &info, &picture))
        base.fill(QColor::fromRgb(NoDataRgb));
    return std::make_unique<DrawnDataset>(std::move(info), std::move(picture));
}

HeightfieldInformation GdalSource::information() const
{
    // Readable or not, the values, or why the file cannot be read.
    HeightfieldInfo info;
    ReadOtherHeightfieldInfo(path(), info);
    return info;
}

HeightGrid GdalSource::landscapeGrid() const
{
    const QSize points = OtherHeightfieldPoints(path());
    if (points.isEmpty())
        return {};
    QImage levels(
        SampledPoints(points.width()), SampledPoints(points.height()), QImage::Format_RGB32);
    HeightfieldInfo info;
    HeightfieldPicture picture;
    if (!DrawOtherHeightfield(path(), levels, PointSource::OverviewsAllowed, &info, &picture))
        return {};

    HeightGrid grid;
    grid.columns = levels.width();
    grid.rows = levels.height();
    grid.heights.reserve(picture.elevations.size());
    grid.levels.reserve(picture.elevations.size());
    for (int y = 0; y < grid.rows; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(levels.constScanLine(y));
        for (int x = 0; x < grid.columns; ++x) {
            const double elevation = picture.elevations[std::size_t(y * grid.columns + x)];
            grid.heights.push_back(float(elevation));
            grid.levels.push_back(std::isnan(elevation) ? 0 : std::uint8_t(qRed(line[x])));
        }
    }
    for (int level = 0; level < 256; ++level)
        grid.waterHeights[std::size_t(level)] = float(OtherHeightfieldLevelAltitude(level, info));

    // Each axis keeps its own spacing on the ground. A file that does not say how far apart its
    // points lie is drawn with its relief a quarter as high as it is wide.
    const double range = info.maximum - info.minimum;
    const int across = std::max(points.width(), points.height()) - 1;
    const double unknown = range > 0 && across > 0 ? 4 * range / across : 1;
    const bool known = info.pointSpacingX > 0 && info.pointSpacingY > 0;
    grid.spacingX = (known ? info.pointSpacingX : unknown) * points.width() / grid.columns;
    grid.spacingY = (known ? info.pointSpacingY : unknown) * points.height() / grid.rows;
    return grid;
}

std::unique_ptr<ElevationRows> GdalSource::elevationRows(
    NoDataPoints noData, const RowProgress &preparing) const
{
    return OpenOtherHeightfieldRows(path(), noData, preparing);
}

QString GdalSource::datasetName() const
{
    return OtherHeightfieldDatasetName(path());
}

OtherHeightfieldParts GdalSource::parts() const
{
    return FindOtherHeightfieldParts(path());
}

bool GdalSource::rename(const OtherHeightfieldParts &parts, const QString &newPath) const
{
    // A .bil is lost data without its .hdr: its other files go with it, all or none.
    return RenameOtherHeightfield(parts, path(), newPath);
}

QString GdalSource::renameRefusal(const QString &newPath) const
{
    const QString name = BaseNamePart(path());
    // A zipped tile keeps .zip as its extension: the name typed ends in .hgt.
    const QString hgt = name.endsWith(QLatin1String(".hgt"), Qt::CaseInsensitive)
        ? QStringLiteral(".hgt")
        : QString();
    switch (CheckOtherHeightfieldRename(path(), newPath)) {
    case TileRename::Fits:
        break;
    case TileRename::NotATileName:
        //: %1 is the file's name without its extension; %2, %3 and %4 are examples of names
        return QCoreApplication::translate("GdalSource",
            "Cannot rename %1.  GDAL reads an SRTM tile's place from its name\r"
            "Specify a tile's name, such as %2 or %3, or words after it: %4.")
            .arg(name, QStringLiteral("N46E007") + hgt, QStringLiteral("s01w072") + hgt,
                QStringLiteral("N46E007.alps") + hgt);
    case TileRename::NotTheZippedTile:
        //: %1 is the file's name without its extension, %2 the name of the tile in the zip file
        return QCoreApplication::translate("GdalSource",
            "Cannot rename %1.  GDAL reads the tile %2 in this zip file only under a name that "
            "begins with %3\r"
            "Specify a different filename.")
            .arg(name, ZippedTileName(FileNamePart(path())),
                ZippedTileName(FileNamePart(path())).left(7));
    }
    return {};
}
