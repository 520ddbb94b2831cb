#include "landscape/LandscapeTerrain.h"

#include "sources/HeightfieldSource.h"

#include <QImage>

HeightGrid LoadLandscapeGrid(const QString &path, bool flipRaw)
{
    return OpenHeightfieldSource(path, flipRaw)->landscapeGrid();
}

void RenderLandscape(
    LandscapeRenderer &renderer, const LandscapeView &view, QImage &image, FrameQuality quality)
{
    if (image.format() != QImage::Format_RGB32)
        return;
    const RgbFrame frame { reinterpret_cast<std::uint32_t *>(image.bits()), image.width(),
        image.height(), image.bytesPerLine() / 4 };
    renderer.render(view, frame, quality);
}
