#pragma once

#include "ElevationRows.h"
#include "TerrainFile.h"
#include "TerrainFormat.h"

#include <filesystem>
#include <memory>

// A Terragen terrain's rows: a point stands for ScalZ × (BaseHeight + elevation × HeightScale /
// 65536) metres, and points lie ScalX and ScalY metres apart (Terragen's default of 30 where the
// file has no SCAL, or a scale that is no positive number: TerrainMetresOf). The file's first row
// is its southern edge.
// Opening reads the grid once for its range; what the file does not hold reads as zeros, as it
// draws.
std::unique_ptr<ElevationRows> OpenTerrainRows(const std::filesystem::path &path);

// A 257 × 257 raw heightmap's rows under the viewer's scale for it (height scale 64, base height
// 32) and Terragen's default of 30 metres per terrain unit, since the file says nothing of its
// size; its first row is the northern edge when flip is set, else the southern.
std::unique_ptr<ElevationRows> OpenRawRows(const std::filesystem::path &path, bool flip);

// The terrain rows' error when the file cannot be opened, in English: the Qt side translates it
// (ElevationRowsError).
inline constexpr char TerrainCannotBeOpened[] = "The file cannot be opened.";
