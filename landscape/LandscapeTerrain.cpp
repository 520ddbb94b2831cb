#include "landscape/LandscapeTerrain.h"

#include "heightfield/OtherHeightfields.h"
#include "heightfield/TerrainKind.h"
#include "landscape/TerrainSampling.h"
#include "terrain/TerrainPath.h"

#include <QImage>

#include <cmath>

namespace {

HeightGrid SampleOtherHeightfield(const QString &path)
{
    const QSize points = OtherHeightfieldPoints(path);
    if (points.isEmpty())
        return {};
    QImage levels(
        SampledPoints(points.width()), SampledPoints(points.height()), QImage::Format_RGB32);
    HeightfieldInfo info;
    HeightfieldPicture picture;
    if (!DrawOtherHeightfield(path, levels, PointSource::OverviewsAllowed, &info, &picture))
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

    // A file that does not say how far apart its points lie is drawn with its relief a quarter
    // as high as it is wide.
    const double range = info.maximum - info.minimum;
    const int across = std::max(points.width(), points.height()) - 1;
    const double spacing = info.pointSpacing > 0 ? info.pointSpacing
        : range > 0 && across > 0                ? 4 * range / across
                                                 : 1;
    grid.spacingX = spacing * points.width() / grid.columns;
    grid.spacingY = spacing * points.height() / grid.rows;
    return grid;
}

} // namespace

HeightGrid LoadLandscapeGrid(const QString &path, bool flipRaw)
{
    switch (KindOfTerrain(path)) {
    case TerrainKind::Terragen:
        return SampleTerTerrain(TerrainPath(path));
    case TerrainKind::Raw:
        return SampleRawTerrain(TerrainPath(path), flipRaw);
    case TerrainKind::OtherHeightfield:
        return SampleOtherHeightfield(path);
    }
    return {};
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
