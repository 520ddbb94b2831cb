#include "HeightfieldShading.h"

#include <cmath>

namespace {

// The strength of a raw heightmap: 255 × 64 / 4096 (a height scale of 64).
constexpr float RawHeightmapStrength = 3.984375f;

} // namespace

float HeightfieldReliefStrength(const HeightfieldInfo &info)
{
    if (!(info.pointSpacing > 0))
        return RawHeightmapStrength;
    const double strength = (info.maximum - info.minimum) / (16 * info.pointSpacing);
    return std::isfinite(strength) ? float(strength) : RawHeightmapStrength;
}

double HeightfieldLevelAltitude(int level, const HeightfieldInfo &info)
{
    return info.minimum + level * (info.maximum - info.minimum) / 255;
}
