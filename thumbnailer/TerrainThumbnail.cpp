#include "TerrainThumbnail.h"

#include "terrain/TerrainData.h"
#include "terrain/TerrainRaster.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

constexpr int RawSide = 257;
constexpr qint64 RawFileSize = qint64(RawSide) * RawSide;
const QByteArray TerrainIdentification = QByteArrayLiteral("TERRAGENTERRAIN ");
// ReadTerrainHeader's grid offset when the header has no "ALTW".
constexpr qint64 OffsetWithoutAltw = 4;

GreyPicture BlackPicture(QSize size)
{
    return { size, QByteArray(qsizetype(size.width()) * size.height(), '\0') };
}

GreyRaster RasterOf(GreyPicture &picture)
{
    return { reinterpret_cast<uchar *>(picture.levels.data()), picture.size.width(),
        picture.size.height(), picture.size.width(), GreyRaster::Layout::Grey8 };
}

GreyPicture TerThumbnail(const QString &path, QFile &file, int longer, QString &error)
{
    TerrainHeader header {};
    file.seek(0);
    const qint64 dataOffset = ReadTerrainHeader(file, header);
    if (dataOffset == OffsetWithoutAltw) {
        error = QStringLiteral("the terrain header has no ALTW chunk, so its grid cannot be found");
        return {};
    }
    if (header.XPts == 0 || header.YPts == 0) {
        error = QStringLiteral("the terrain has %1 × %2 points").arg(header.XPts).arg(header.YPts);
        return {};
    }
    const qint64 needed = dataOffset + qint64(header.XPts) * header.YPts * 2;
    if (file.size() < needed) {
        error = QStringLiteral("the file ends before its %1 × %2 grid does (%3 of %4 bytes)")
                    .arg(header.XPts)
                    .arg(header.YPts)
                    .arg(file.size())
                    .arg(needed);
        return {};
    }
    GreyPicture picture = BlackPicture(ThumbnailSize(header.XPts, header.YPts, longer));
    DrawTerRaster(path, header, RasterOf(picture));
    return picture;
}

} // namespace

QSize ThumbnailSize(int xPts, int yPts, int longer)
{
    const auto shorter = [longer](qint64 shortSide, qint64 longSide) {
        return int(std::max<qint64>(1, (2 * shortSide * longer + longSide) / (2 * longSide)));
    };
    if (xPts >= yPts)
        return QSize(longer, shorter(yPts, xPts));
    return QSize(shorter(xPts, yPts), longer);
}

GreyPicture TerrainThumbnail(const QString &path, int longer, QString &error)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        error = QStringLiteral("no such file");
        return {};
    }
    // A pipe or a device could block the read or never end.
    if (!info.isFile()) {
        error = QStringLiteral("not a regular file");
        return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot be opened: %1").arg(file.errorString());
        return {};
    }
    if (file.read(TerrainIdentification.size()) == TerrainIdentification)
        return TerThumbnail(path, file, longer, error);
    if (file.size() == RawFileSize) {
        GreyPicture picture = BlackPicture(QSize(longer, longer));
        TerrainHeader header {};
        DrawRawRaster(path, header, RasterOf(picture), true);
        return picture;
    }
    error = QStringLiteral("neither a Terragen terrain file nor a 257 × 257 raw heightmap");
    return {};
}
