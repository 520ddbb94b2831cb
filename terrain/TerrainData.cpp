// The terrain unit's Qt face over terrain_core: header values from a QIODevice, and the
// rasterisers drawing into an image's own pixels where its format allows, and into a 32-bit copy
// that is converted back where it does not.
#include "TerrainData.h"

#include "ImageRaster.h"
#include "TerrainFile.h"
#include "TerrainPath.h"
#include "TerrainRaster.h"

#include <QIODevice>
#include <QImage>

namespace {

template <typename Draw> void DrawInto(QImage &target, Draw draw)
{
    GreyRaster raster;
    if (GreyRasterOf(target, raster)) {
        draw(raster);
        return;
    }
    QImage working = target.convertToFormat(QImage::Format_RGB32);
    GreyRasterOf(working, raster);
    draw(raster);
    target = working.convertToFormat(target.format());
}

} // namespace

int ReadTerrainHeader(QIODevice &file, TerrainHeader &header)
{
    uchar block[HeaderBlockSize] = {};
    for (qint64 filled = 0; file.isReadable() && filled < HeaderBlockSize;) {
        const qint64 got
            = file.read(reinterpret_cast<char *>(block) + filled, HeaderBlockSize - filled);
        if (got <= 0)
            break;
        filled += got;
    }
    return ParseHeaderBlock(block, header);
}

int DevicePixels(int logical, qreal ratio)
{
    return qRound(logical * ratio);
}

bool IsRawTerrain(const QString &path)
{
    return IsRawTerrainFile(TerrainPath(path));
}

void DrawTerTerrain(const QString &path, TerrainHeader &header, QImage &target)
{
    const std::filesystem::path file = TerrainPath(path);
    DrawInto(target, [&](const GreyRaster &raster) { DrawTerRaster(file, header, raster); });
}

void DrawRawTerrain(const QString &path, TerrainHeader &header, QImage &target, bool flip)
{
    const std::filesystem::path file = TerrainPath(path);
    DrawInto(target, [&](const GreyRaster &raster) { DrawRawRaster(file, header, raster, flip); });
}
