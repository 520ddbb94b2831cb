#pragma once

#include "HeightGrid.h"
#include "terrain/TerrainFile.h"
#include "terrain/TerrainFormat.h"

#include <cstdint>
#include <filesystem>

// Terragen terrains and raw heightmaps read as the landscape view draws them. Only the rows
// that the sampled grid takes are read, as a thumbnail reads them; what cannot be read counts as
// zero bytes, as it does in the viewer.

// A Terragen terrain, sampled at up to MostGridPoints points a side. Distances are in metres:
// neighbouring points lie the header's scale (SCAL, or Terragen's default of 30 m without one)
// apart, and a point's height is that scale times its altitude, BaseHeight + elevation ×
// HeightScale / 65536.
HeightGrid SampleTerTerrain(const std::filesystem::path &path);
HeightGrid SampleTerGrid(const PieceReader &file, const TerrainHeader &header,
    const TerrainMetres &metres, std::int64_t dataOffset);

// A 257 × 257 raw heightmap with the viewer's header values for it (height scale 64, base height
// 32, one unit between points); its first row at the northern edge when flip is set.
HeightGrid SampleRawTerrain(const std::filesystem::path &path, bool flip);
