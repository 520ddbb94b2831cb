#pragma once

#include "GreyRaster.h"
#include "TerrainFile.h"
#include "TerrainFormat.h"

#include <cstdint>
#include <filesystem>

// Draw a terrain as grey levels over the whole target, nearest-neighbour scaled; only the rows and
// columns of the file that the target shows are read. What cannot be read counts as zero bytes.
//
// The reads go to the file in batches of at most readBatchBytes bytes. Large batches take the
// fewest read calls (the buffer stays well under a megabyte); a process that draws one picture and
// ends reads in small ones, since each page of fresh memory costs it more than a read call does.
constexpr std::int64_t LargeReadBatch = 256 * 1024;
constexpr std::int64_t SmallReadBatch = 32 * 1024;

// A Terragen terrain file, its first row at the bottom. The header is filled from the file; a
// point count of 0 leaves the target as it was.
void DrawTerRaster(const std::filesystem::path &path, TerrainHeader &header,
    const GreyRaster &target, std::int64_t readBatchBytes = LargeReadBatch);

// A 257 × 257 raw heightmap, its first row at the top when flip is set and at the bottom
// otherwise. Sets the header's point counts (257), height scale (64) and base height (32).
void DrawRawRaster(const std::filesystem::path &path, TerrainHeader &header,
    const GreyRaster &target, bool flip, std::int64_t readBatchBytes = LargeReadBatch);

// The grids of files already open, for a caller that has read the header itself: a terrain file's
// grid of header.XPts × header.YPts points at dataOffset (as ParseHeaderBlock gives them), and a
// raw heightmap's.
void DrawTerGrid(const PieceReader &file, const TerrainHeader &header, std::int64_t dataOffset,
    const GreyRaster &target, std::int64_t readBatchBytes);
void DrawRawGrid(
    const PieceReader &file, const GreyRaster &target, bool flip, std::int64_t readBatchBytes);
