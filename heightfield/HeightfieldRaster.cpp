/*
 * Turns a heightfield's elevations into grey pixels. DrawHeightfield has the points and their
 * range read at the target's size, then maps each through ElevationLevel and stores it with
 * PutPixel. The target is written only once the read has succeeded.
 */
#include "HeightfieldRaster.h"

#include "HeightfieldRead.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// A level of -1 means no data: the grey layouts clamp it to 0, Rgb32 takes NoDataRgb.
void PutPixel(const GreyRaster &target, int x, int y, int level)
{
    uchar *line = target.bits + qsizetype(y) * target.bytesPerLine;
    switch (target.layout) {
    case GreyRaster::Layout::Grey8:
        line[x] = uchar(std::max(level, 0));
        break;
    case GreyRaster::Layout::Grey24:
        std::memset(line + 3 * x, std::max(level, 0), 3);
        break;
    case GreyRaster::Layout::Rgb32: {
        // The multiplication copies the level into red, green and blue: 128 gives 0x808080.
        const quint32 pixel = 0xff000000u | (level < 0 ? NoDataRgb : quint32(level) * 0x010101u);
        std::memcpy(line + 4 * x, &pixel, 4);
        break;
    }
    }
}

} // namespace

int ElevationLevel(double elevation, double minimum, double maximum)
{
    if (std::isnan(elevation))
        return -1;
    // Negated so that a NaN bound lands here too, not only a flat range.
    if (!(maximum > minimum))
        return 128;
    if (elevation <= minimum)
        return 0;
    if (elevation >= maximum)
        return 255;
    // Halved, the span of any two finite doubles is finite: -1e308..1e308 spans 1e308.
    const double span = maximum - minimum;
    // For a range of 0..1000, 250 gives 0.25, then 63.75, so level 64.
    const double fraction = std::isfinite(span)
        ? (elevation - minimum) / span
        : (elevation / 2 - minimum / 2) / (maximum / 2 - minimum / 2);
    // An infinite end leaves every finite elevation infinitely far from it.
    if (std::isnan(fraction))
        return std::isinf(minimum) ? 255 : 0;
    // nearbyint rounds an exact half to the even neighbour, as the .ter code does.
    return int(std::clamp(std::nearbyint(255 * fraction), 0.0, 255.0));
}

bool DrawHeightfield(const QString &path, const GreyRaster &target, PointSource source,
    HeightfieldInfo *info, HeightfieldPicture *picture)
{
    // Declared before the file, so it is destroyed after it.
    const GdalSession session;
    const HeightfieldFile file(path);
    HeightfieldPicture ownPicture;
    HeightfieldPicture &points = picture ? *picture : ownPicture;
    HeightfieldRange range;
    QString error;
    const bool read
        = ReadHeightfieldPicture(file, target.width, target.height, source, points, range, error);
    // Filled before the early return, so a failed read still reports its error.
    if (info)
        *info = InfoWithRange(file, read, range, error);
    if (!read)
        return false;
    const double *elevation = points.elevations.data();
    for (int y = 0; y < target.height; ++y) {
        for (int x = 0; x < target.width; ++x)
            PutPixel(target, x, y, ElevationLevel(*elevation++, range.minimum, range.maximum));
    }
    return true;
}
