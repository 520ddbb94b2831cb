#pragma once

#include "ElevationRows.h"
#include "TerrainFile.h"
#include "TerrainFormat.h"

#include <filesystem>
#include <memory>

// A Terragen terrain's rows: a point stands for ScalZ × (BaseHeight + elevation × HeightScale /
// 65536) metres, and points lie ScalX and ScalY metres apart (Terragen's default of 30 where the
// file has no SCAL, or a scale that is no positive number: TerrainMetresOf). The file's first row
// is its southern edge. Opening reads the grid once for its range. A file that does not hold the
// whole grid its header claims has no rows (TerrainCutShort): what is written is never made up,
// though the thumbnail and the viewer draw what it holds.
std::unique_ptr<ElevationRows> OpenTerrainRows(const std::filesystem::path &path);

// A 257 × 257 raw heightmap's rows under the viewer's scale for it (height scale 64, base height
// 32) and Terragen's default of 30 metres per terrain unit, since the file says nothing of its
// size; its first row is the northern edge when flip is set, else the southern.
std::unique_ptr<ElevationRows> OpenRawRows(const std::filesystem::path &path, bool flip);

// The terrain rows' errors, in English: the Qt side translates them (ElevationRowsError). A file
// that cannot be opened, and one whose grid is cut short of the points its header claims.
inline constexpr char TerrainCannotBeOpened[] = "The file cannot be opened.";
inline constexpr char TerrainCutShort[]
    = "It claims more than it holds: a grid of more points than the file has bytes for.";
