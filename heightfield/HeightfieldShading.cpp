#include "HeightfieldShading.h"

#include <cmath>

namespace {

// The strength of a raw heightmap: 255 × 64 / 4096 (a height scale of 64).
constexpr float RawHeightmapStrength = 3.984375f;

} // namespace

ReliefStrengths HeightfieldReliefStrength(const HeightfieldInfo &info)
{
    const double range = info.maximum - info.minimum;
    const double x = range / (16 * info.pointSpacingX);
    const double y = range / (16 * info.pointSpacingY);
    if (!(info.pointSpacingX > 0 && info.pointSpacingY > 0 && std::isfinite(x) && std::isfinite(y)))
        return { RawHeightmapStrength, RawHeightmapStrength };
    // Points as far apart both ways to a millionth are square: they shade as a terrain's do.
    if (std::abs(x / y - 1) < 1e-6)
        return { float(x), float(x) };
    return { float(x), float(y) };
}

double HeightfieldLevelAltitude(int level, const HeightfieldInfo &info)
{
    return info.minimum + level * (info.maximum - info.minimum) / 255;
}
