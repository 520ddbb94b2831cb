#pragma once

#include "terrain/ElevationRows.h"
#include "terrain/TerrainFormat.h"

#include <QString>

#include <array>

// What a heightfield becomes as a Terragen terrain: its size, the spacing of its points and the
// header that covers its elevations with the finest height step.

// The square sizes Terragen makes its own terrains in, 2^n + 1 points a side.
constexpr std::array<int, 7> TerragenSizes { 129, 257, 513, 1025, 2049, 4097, 8193 };

// A heightfield that does not say how far apart its points lie is taken at Terragen's own
// default of 30 metres per terrain unit.
constexpr double DefaultPointSpacing = 30;

struct TerrainPlan
{
    // Empty when the terrain can be written; else why not, in a sentence.
    QString problem;
    int columns = 0;
    int rows = 0;
    // Metres between neighbouring points of the terrain written, along a row and down a column.
    double spacingX = 0;
    double spacingY = 0;
    // Whether the spacing is the default, the heightfield saying none.
    bool spacingAssumed = false;
    double lowest = 0;
    double highest = 0;
    TerrainHeader header {};
};

// The grid of the rows at their own size (size 0), or resampled to size × size points with the
// spacing stretched so that the ground keeps its extent; the header is left unset.
TerrainPlan PlanGrid(const ElevationRows &rows, int size);
// The same grid as a terrain: within the format's sizes, its header covering the elevations.
TerrainPlan PlanTerrain(const ElevationRows &rows, int size);

// What will be written, in one line: "1201 × 1201 points, 30.9 m apart, -12 m to 4,634 m".
QString DescribeTerrainPlan(const TerrainPlan &plan);
