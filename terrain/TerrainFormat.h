#pragma once

#include "TerrainData.h"

// A terrain file's header is read from its first 128 bytes.
constexpr int HeaderBlockSize = 128;
// Raw heightmaps are always 257 × 257 bytes, one grey level each.
constexpr int RawSide = 257;

// Fills the header from a header block and returns the offset of the elevation grid.
int ParseHeaderBlock(const uchar *block, TerrainHeader &header);
