#include "browser/TerrainThumbnail.h"

#include "browser/GridGeometry.h"
#include "heightfieldqt/OtherHeightfields.h"
#include "platform/SystemPaths.h"
#include "terrain/TerrainData.h"

QImage MakeTerrainThumbnail(const QString &path, bool flipVertical, qreal ratio)
{
    const int side = DevicePixels(ThumbnailSize, ratio);
    QImage thumbnail(side, side, QImage::Format_Grayscale8);
    thumbnail.setDevicePixelRatio(ratio);
    thumbnail.fill(Qt::white);
    TerrainHeader header {};
    if (UpperExtension(path) == QLatin1String(".TER"))
        DrawTerTerrain(path, header, thumbnail);
    else if (IsOtherHeightfieldName(path))
        DrawOtherHeightfield(path, thumbnail);
    else
        DrawRawTerrain(path, header, thumbnail, flipVertical);
    return thumbnail;
}
