#pragma once

#include <algorithm>

// The water's blue tint, which the viewer lays over its picture and the perspective over its
// ground: from dark (deep) to light (shallow) over tint values 0 to LightestTint.

// The tint's lightest value: the shade level 255 × 256.
constexpr int LightestTint = 65280;

struct TintRgb
{
    int red, green, blue;
};

constexpr TintRgb WaterTint(int tint)
{
    return { tint / 656, tint / 711 + 40, tint / 568 + 99 };
}

// The tint value of a grey level at or below the water. Scaled water spreads the tint's whole
// range over the levels from 0 to the water's; otherwise each level keeps its own tint, level ×
// 256.
constexpr int TintOfLevel(int level, bool scaledWater, int waterLevel)
{
    const int scale = scaledWater ? LightestTint / std::max(1, waterLevel) : 256;
    return std::min(level * scale, LightestTint);
}
