#include "TerrainFormat.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace {

// Copies width value bytes that start at offset p of the block; those past its end read as zero.
template <std::size_t width>
std::array<unsigned char, width> ValueBytes(const unsigned char *block, int p)
{
    std::array<unsigned char, width> bytes {};
    for (std::size_t i = 0; i < width && p + int(i) < HeaderBlockSize; ++i)
        bytes[i] = block[p + int(i)];
    return bytes;
}

std::uint16_t U16(const unsigned char *b)
{
    return std::uint16_t(b[0] | b[1] << 8);
}
std::uint32_t U32(const unsigned char *b)
{
    return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16
        | std::uint32_t(b[3]) << 24;
}
float F32(const unsigned char *b)
{
    return std::bit_cast<float>(U32(b));
}

} // namespace

int FindMarker(const unsigned char *block, const char *marker)
{
    for (int i = 9; i <= 124; ++i) {
        if (std::memcmp(block + i, marker, 4) == 0)
            return i + 4;
    }
    return 0;
}

int ParseHeaderBlock(const unsigned char *block, TerrainHeader &header)
{
    if (const int p = FindMarker(block, "SIZE"))
        header.Size = U16(ValueBytes<2>(block, p).data());
    else
        header.Size = 0;
    // A missing point count follows the size; in 16 bits, so a size of 65535 gives 0 points.
    if (const int p = FindMarker(block, "XPTS"))
        header.XPts = U16(ValueBytes<2>(block, p).data());
    else
        header.XPts = std::uint16_t(header.Size + 1);
    if (const int p = FindMarker(block, "YPTS"))
        header.YPts = U16(ValueBytes<2>(block, p).data());
    else
        header.YPts = std::uint16_t(header.Size + 1);
    if (const int p = FindMarker(block, "SCAL")) {
        const auto value = ValueBytes<12>(block, p);
        header.ScalX = F32(value.data());
        header.ScalY = F32(value.data() + 4);
        header.ScalZ = F32(value.data() + 8);
    } else {
        header.ScalX = header.ScalY = header.ScalZ = 1;
    }
    if (const int p = FindMarker(block, "CRAD"))
        header.CRad = F32(ValueBytes<4>(block, p).data());
    else
        header.CRad = 1;
    if (const int p = FindMarker(block, "CRVM"))
        header.Crvm = U32(ValueBytes<4>(block, p).data());
    else
        header.Crvm = 1;
    const int altw = FindMarker(block, "ALTW");
    if (altw) {
        const auto value = ValueBytes<4>(block, altw);
        header.HeightScale = std::int16_t(U16(value.data()));
        header.BaseHeight = std::int16_t(U16(value.data() + 2));
    } else {
        header.HeightScale = 1;
        header.BaseHeight = 0;
    }
    // The grid follows the four value bytes of "ALTW"; without it, it is taken to start at 4.
    return altw + 4;
}

float LevelToAltitude(int level, int baseHeight, int heightScale)
{
    const std::int32_t product = (level - 128) * 256 * heightScale;
    return float(product / 65536.0 + baseHeight);
}

TerrainMetres TerrainMetresOf(const unsigned char *block, const TerrainHeader &header)
{
    const bool stated = FindMarker(block, "SCAL") != 0;
    const auto metres = [stated](float scale) {
        return stated && std::isfinite(scale) && scale > 0 ? double(scale) : TerragenMetresPerUnit;
    };
    return { metres(header.ScalX), metres(header.ScalY), metres(header.ScalZ) };
}
