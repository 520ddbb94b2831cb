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

// Turns altitudes in metres into a terrain's stored elevations: the nearest one within the 16
// bits, under the header's own 32-bit scale, so that a reader finds the altitude written.
class ElevationEncoder
{
public:
    explicit ElevationEncoder(const TerrainHeader &header);

    std::int16_t operator()(double metres) const
    {
        // Shifted above zero by half a step more than 32768, where truncation rounds to the
        // nearest (halves upwards), and held within the 16 bits; NaN as the lowest. Without a
        // branch, so that a row takes several points at once.
        double shifted = metres * m_factor + m_shifted;
        shifted = shifted >= 0.5 ? shifted : 0.5;
        shifted = shifted <= 65535.5 ? shifted : 65535.5;
        return std::int16_t(int(shifted) - 32768);
    }
    // Encodes a row of XPts altitudes into 2 × XPts little-endian bytes.
    void row(const double *metres, unsigned char *bytes) const;

private:
    int m_points;
    double m_factor; // stored elevations per metre
    double m_shifted; // 32768.5 less the base height in stored elevations
};

// Where the row `northRow` (0 the northern edge) of the grid begins in the file.
std::int64_t TerrainRowOffset(const TerrainHeader &header, int northRow);
// What follows the grid: the padding and "EOF ", and where it begins.
std::int64_t TerrainEndOffset(const TerrainHeader &header);
int TerrainEndSize(const TerrainHeader &header);
constexpr std::array<unsigned char, 6> TerrainEndBytes { 0, 0, 'E', 'O', 'F', ' ' };
