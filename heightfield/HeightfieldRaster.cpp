#include "HeightfieldRaster.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int EmptyLevel = 255;

void PutLevel(const GreyRaster &target, int x, int y, int level)
{
    uchar *line = target.bits + qsizetype(y) * target.bytesPerLine;
    switch (target.layout) {
    case GreyRaster::Layout::Grey8:
        line[x] = uchar(level);
        break;
    case GreyRaster::Layout::Grey24:
        std::memset(line + 3 * x, level, 3);
        break;
    case GreyRaster::Layout::Rgb32: {
        const quint32 pixel = 0xff000000u | quint32(level) * 0x010101u;
        std::memcpy(line + 4 * x, &pixel, 4);
        break;
    }
    }
}

void Fill(const GreyRaster &target, int level)
{
    for (int y = 0; y < target.height; ++y) {
        for (int x = 0; x < target.width; ++x)
            PutLevel(target, x, y, level);
    }
}

} // namespace

int ElevationLevel(double elevation, double minimum, double maximum)
{
    if (std::isnan(elevation))
        return 0;
    if (!(maximum > minimum))
        return 128;
    // nearbyint rounds an exact half to the even neighbour, as the .ter code does.
    const double level = std::nearbyint(255 * ((elevation - minimum) / (maximum - minimum)));
    return int(std::clamp(level, 0.0, 255.0));
}

bool DrawHeightfield(const QString &path, const GreyRaster &target, HeightfieldInfo *info,
    std::vector<double> *elevations)
{
    const GdalSession session;
    const HeightfieldFile file(path);
    std::vector<double> ownElevations;
    std::vector<double> &points = elevations ? *elevations : ownElevations;
    const HeightfieldInfo values = file.info();
    if (info)
        *info = values;
    if (!file.readElevations(target.width, target.height, points)) {
        if (info)
            *info = HeightfieldInfo();
        points.assign(
            size_t(std::max(target.width, 0)) * size_t(std::max(target.height, 0)), std::nan(""));
        Fill(target, EmptyLevel);
        return false;
    }
    const double *point = points.data();
    for (int y = 0; y < target.height; ++y) {
        for (int x = 0; x < target.width; ++x)
            PutLevel(target, x, y, ElevationLevel(*point++, values.minimum, values.maximum));
    }
    return true;
}
