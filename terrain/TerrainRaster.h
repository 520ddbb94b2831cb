#pragma once

#include "GreyRaster.h"
#include "TerrainFormat.h"

#include <filesystem>

// Draw a terrain as grey levels over the whole target, nearest-neighbour scaled; only the rows and
// columns of the file that the target shows are read. What cannot be read counts as zero bytes.

// A Terragen terrain file, its first row at the bottom. The header is filled from the file; a
// point count of 0 leaves the target as it was.
void DrawTerRaster(const std::filesystem::path &path, TerrainHeader &header, const GreyRaster &target);

// A 257 × 257 raw heightmap, its first row at the top when flip is set and at the bottom
// otherwise. Sets the header's point counts (257), height scale (64) and base height (32).
void DrawRawRaster(
    const std::filesystem::path &path, TerrainHeader &header, const GreyRaster &target, bool flip);
