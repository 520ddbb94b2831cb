#include "landscape/LandscapeTerrain.h"

#include "sources/HeightfieldSource.h"

#include <QCoreApplication>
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
    // bytesPerLine counts bytes and the frame counts 32-bit pixels, hence the division by 4.
    const RgbFrame frame { reinterpret_cast<std::uint32_t *>(image.bits()), image.width(),
        image.height(), image.bytesPerLine() / 4 };
    renderer.render(view, frame, quality);
}

QString NoSurfaceText(const HeightGrid &grid)
{
    if (grid.empty())
        return QCoreApplication::translate(
            "LandscapeTerrain", "This file cannot be read: there is no ground to show.");
    if (grid.columns == 1 && grid.rows == 1)
        return QCoreApplication::translate(
            "LandscapeTerrain", "This heightfield is a single point: it has no surface to show.");
    if (grid.rows == 1)
        return QCoreApplication::translate("LandscapeTerrain",
            "This heightfield is a single row of points: it has no surface to show in "
            "perspective.");
    if (grid.columns == 1)
        return QCoreApplication::translate("LandscapeTerrain",
            "This heightfield is a single column of points: it has no surface to show in "
            "perspective.");
    return {};
}
