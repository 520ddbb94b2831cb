#pragma once

#include <cstdint>

// The header values of a Terragen terrain file that Orvanel reads or shows.
struct TerrainHeader
{
    std::uint16_t Size, XPts, YPts;
    float ScalX, ScalY, ScalZ, CRad;
    std::uint32_t Crvm;
    std::int16_t HeightScale, BaseHeight;
};

// A terrain file's header is read from its first 128 bytes.
constexpr int HeaderBlockSize = 128;
// Raw heightmaps are always 257 × 257 bytes, one grey level each.
constexpr int RawSide = 257;
constexpr std::int64_t RawFileSize = std::int64_t(RawSide) * RawSide;
// A raw heightmap has no header: its levels stand for altitudes under this scale and base.
constexpr int RawHeightScale = 64;
constexpr int RawBaseHeight = 32;

// The grey level of a terrain's elevation e is (e + 32768) div 256: the high byte of the
// little-endian value with its top bit inverted.
constexpr std::uint8_t LevelOfHighByte(unsigned char highByte)
{
    return std::uint8_t(highByte ^ 0x80);
}

// Terragen's own default of 30 metres per terrain unit: what a terrain without a SCAL chunk is
// taken at wherever metres matter (its header then reads the scales 1, 1, 1), and a raw heightmap,
// which says nothing of its size.
constexpr double TerragenMetresPerUnit = 30;

// Metres per terrain unit along a row (x), down a column (y) and of the heights (z).
struct TerrainMetres
{
    double x, y, z;
};

// The metres of a header block's terrain: its SCAL where it has one, a scale that is no positive
// number taken at Terragen's default; all three at the default where it has none.
TerrainMetres TerrainMetresOf(const unsigned char *block, const TerrainHeader &header);

// Offset just past the first occurrence of a 4-byte marker that starts at offsets 9 to 124 of a
// 128-byte header block (13 to 128), or 0 when there is none.
int FindMarker(const unsigned char *block, const char *marker);

// Fills the header from a header block and returns the offset of the elevation grid.
int ParseHeaderBlock(const unsigned char *block, TerrainHeader &header);

// The altitude that a grey level of a drawn terrain stands for.
float LevelToAltitude(int level, int baseHeight, int heightScale);
