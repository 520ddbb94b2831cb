// The rasterisers' image side: they draw into an image's own pixels where its format allows, and
// into a 32-bit copy that is converted back where it does not.
#include "TerrainData.h"

#include "ImageRaster.h"
#include "TerrainRaster.h"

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

void DrawTerTerrain(const QString &path, TerrainHeader &header, QImage &target)
{
    DrawInto(target, [&](const GreyRaster &raster) { DrawTerRaster(path, header, raster); });
}

void DrawRawTerrain(const QString &path, TerrainHeader &header, QImage &target, bool flip)
{
    DrawInto(target, [&](const GreyRaster &raster) { DrawRawRaster(path, header, raster, flip); });
}
