#pragma once

#include "convert/ResampledRows.h"
#include "terrain/ElevationRows.h"
#include "terrain/TerrainFormat.h"

#include <QString>

#include <array>
#include <optional>

// What a heightfield becomes as a Terragen terrain: its size, the spacing of its points and the
// header that covers its elevations with the finest height step.

// The square sizes Terragen makes its own terrains in, 2^n + 1 points a side.
constexpr std::array<int, 7> TerragenSizes { 129, 257, 513, 1025, 2049, 4097, 8193 };

// A heightfield that does not say how far apart its points lie is taken at Terragen's own
// default of 30 metres per terrain unit.
constexpr double DefaultPointSpacing = TerragenMetresPerUnit;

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
    // Whether the heightfield's own points lie further apart one way than the other, so that the
    // terrain is resampled onto square points.
    bool squaredPoints = false;
    double lowest = 0;
    double highest = 0;
    // The elevations' unit where it is no known length, and so taken as metres.
    QString unknownUnit {};
    TerrainHeader header {};
};

// The grid of the rows at their own size (size 0), or resampled to size × size points with the
// spacing stretched so that the ground keeps its extent; the header is left unset.
TerrainPlan PlanGrid(const ElevationRows &rows, int size);
// The grid as a terrain, whose points lie the same distance apart both ways: Terragen and GDAL
// read one spacing for the ground and the heights alike (SCAL x = y = z). Rows whose own points
// are not square are resampled onto square points at the finer of their two spacings, over the
// same ground, as long as neither side grows past the largest Terragen size (or its own points,
// where it has more). At a size, the longer side has that many points and the shorter as many as
// the ground takes at the same spacing. Its header covers the elevations with the finest step.
TerrainPlan PlanTerrain(const ElevationRows &rows, int size);

// The rows at the plan's point counts: themselves, else resampled onto them, kept in resampled
// for as long as they are read.
ElevationRows &RowsAsPlanned(
    ElevationRows &rows, const TerrainPlan &plan, std::optional<ResampledRows> &resampled);

// What will be written, in one line: "1201 × 1201 points, 30.9 m apart, -12 m to 4,634 m".
QString DescribeTerrainPlan(const TerrainPlan &plan);
