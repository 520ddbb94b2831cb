#pragma once

#include "TerrainFormat.h"

#include <array>
#include <cstdint>
#include <optional>

// The bytes of a Terragen terrain file as Terragen itself lays them out: the identification,
// SIZE, XPTS, YPTS, SCAL, CRAD, CRVM and ALTW, the grid of XPts × YPts elevations from the
// southern row up, padding to a multiple of four bytes and "EOF ". Altitudes here are in metres:
// a point stands for ScalZ × (BaseHeight + elevation × HeightScale / 65536) metres.

// Everything before the grid.
constexpr int TerrainWrittenHeaderSize = 80;
using TerrainHeaderBytes = std::array<unsigned char, TerrainWrittenHeaderSize>;

// A planet's radius (km) and flat curvature, as Terragen writes them.
constexpr float EarthRadiusKm = 6370.0f;

struct AltitudeScale
{
    std::int16_t heightScale = 1;
    std::int16_t baseHeight = 0;
};

// The smallest height scale, with a base height, under which the elevations −32768..32767 cover
// lowest..highest metres at scaleZ metres per terrain unit: the finest step the format has for
// them. None when no 16-bit values can (a span of nearly 65,536 terrain units, or not finite).
std::optional<AltitudeScale> FinestAltitudeScale(double lowest, double highest, float scaleZ);

// The header of a grid of columns × rows points (each 2 to 65535) spaced scaleX and scaleY
// metres apart, its altitudes under scale at scaleZ metres per unit.
TerrainHeader WrittenTerrainHeader(
    int columns, int rows, float scaleX, float scaleY, float scaleZ, AltitudeScale scale);
TerrainHeaderBytes EncodeTerrainHeader(const TerrainHeader &header);

// The stored elevation nearest to an altitude in metres, within the 16 bits.
std::int16_t EncodeElevation(double metres, const TerrainHeader &header);
// Encodes a row of header.XPts altitudes into 2 × XPts little-endian bytes.
void EncodeTerrainRow(const double *metres, const TerrainHeader &header, unsigned char *bytes);

// Where the row `northRow` (0 the northern edge) of the grid begins in the file.
std::int64_t TerrainRowOffset(const TerrainHeader &header, int northRow);
// What follows the grid: the padding and "EOF ", and where it begins.
std::int64_t TerrainEndOffset(const TerrainHeader &header);
int TerrainEndSize(const TerrainHeader &header);
constexpr std::array<unsigned char, 6> TerrainEndBytes { 0, 0, 'E', 'O', 'F', ' ' };
