#pragma once

#include "HeightfieldFile.h"
#include "terrain/TerrainData.h"

// The viewer's relief and water for a heightfield, on the scale of a .ter file's.

// The relief strengths. A .ter file's strength is its altitude range over 16 point spacings
// (255 × HeightScale / 4096, its altitudes counted in spacings); a heightfield's is its own
// altitude range over 16 of its point spacings along each axis, so that the same hills shade
// alike in both. Files that do not say how far apart their points are shade as raw heightmaps
// do (3.984375).
ReliefStrengths HeightfieldReliefStrength(const HeightfieldInfo &info);

// The altitude of grey level 0..255: min + level × (max − min) / 255.
double HeightfieldLevelAltitude(int level, const HeightfieldInfo &info);
