#include "TerrainWriter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

class HeaderBytes
{
public:
    void text(const char *marker) { bytes(marker, std::strlen(marker)); }
    void u16(std::uint16_t value)
    {
        const unsigned char b[] { std::uint8_t(value), std::uint8_t(value >> 8) };
        bytes(b, 2);
    }
    void u32(std::uint32_t value)
    {
        u16(std::uint16_t(value));
        u16(std::uint16_t(value >> 16));
    }
    void f32(float value) { u32(std::bit_cast<std::uint32_t>(value)); }
    const TerrainHeaderBytes &all() const { return m_bytes; }

private:
    void bytes(const void *from, std::size_t count)
    {
        std::memcpy(m_bytes.data() + m_size, from, count);
        m_size += count;
    }
    TerrainHeaderBytes m_bytes {};
    std::size_t m_size = 0;
};

// The altitudes, in terrain units, of the lowest and highest elevation under a scale.
constexpr double LowestStep = -32768.0 / 65536.0;
constexpr double HighestStep = 32767.0 / 65536.0;

} // namespace

std::optional<AltitudeScale> FinestAltitudeScale(double lowest, double highest, float scaleZ)
{
    const double unit = double(scaleZ);
    if (!(unit > 0) || !std::isfinite(unit) || !std::isfinite(lowest) || !std::isfinite(highest)
        || lowest > highest)
        return std::nullopt;
    const double low = lowest / unit, high = highest / unit;
    // The elevations span 65535/65536 of the height scale; a whole base height may take up to
    // one more unit.
    const double least = std::ceil((high - low) * 65536.0 / 65535.0);
    for (double scale = std::max(1.0, least); scale <= 32767; ++scale) {
        // Base heights whose elevations reach both ends.
        const double fewest = std::ceil(high - HighestStep * scale);
        const double most = std::floor(low - LowestStep * scale);
        if (fewest > most)
            continue;
        // The one that centres the range, so that both ends round alike.
        const double centred = std::round((low + high) / 2 + scale / 131072.0);
        const double base = std::clamp(centred, fewest, most);
        if (base < -32768 || base > 32767)
            return std::nullopt;
        return AltitudeScale { std::int16_t(scale), std::int16_t(base) };
    }
    return std::nullopt;
}

TerrainHeader WrittenTerrainHeader(
    int columns, int rows, float scaleX, float scaleY, float scaleZ, AltitudeScale scale)
{
    TerrainHeader header {};
    header.Size = std::uint16_t(std::min(columns, rows) - 1);
    header.XPts = std::uint16_t(columns);
    header.YPts = std::uint16_t(rows);
    header.ScalX = scaleX;
    header.ScalY = scaleY;
    header.ScalZ = scaleZ;
    header.CRad = EarthRadiusKm;
    header.Crvm = 0;
    header.HeightScale = scale.heightScale;
    header.BaseHeight = scale.baseHeight;
    return header;
}

TerrainHeaderBytes EncodeTerrainHeader(const TerrainHeader &header)
{
    HeaderBytes bytes;
    bytes.text("TERRAGENTERRAIN ");
    // Each chunk's value is padded to four bytes.
    bytes.text("SIZE");
    bytes.u32(header.Size);
    bytes.text("XPTS");
    bytes.u32(header.XPts);
    bytes.text("YPTS");
    bytes.u32(header.YPts);
    bytes.text("SCAL");
    bytes.f32(header.ScalX);
    bytes.f32(header.ScalY);
    bytes.f32(header.ScalZ);
    bytes.text("CRAD");
    bytes.f32(header.CRad);
    bytes.text("CRVM");
    bytes.u32(header.Crvm);
    bytes.text("ALTW");
    bytes.u16(std::uint16_t(header.HeightScale));
    bytes.u16(std::uint16_t(header.BaseHeight));
    return bytes.all();
}

ElevationEncoder::ElevationEncoder(const TerrainHeader &header)
    : m_points(header.XPts)
    , m_factor(65536.0 / (double(header.ScalZ) * header.HeightScale))
    , m_shifted(32768.5 - header.BaseHeight * 65536.0 / header.HeightScale)
{
}

void ElevationEncoder::row(const double *metres, unsigned char *bytes) const
{
    for (int x = 0; x < m_points; ++x) {
        const auto value = std::uint16_t((*this)(metres[x]));
        bytes[2 * x] = std::uint8_t(value);
        bytes[2 * x + 1] = std::uint8_t(value >> 8);
    }
}

std::int64_t TerrainRowOffset(const TerrainHeader &header, int northRow)
{
    const int fileRow = header.YPts - 1 - northRow;
    return TerrainWrittenHeaderSize + std::int64_t(fileRow) * header.XPts * 2;
}

std::int64_t TerrainEndOffset(const TerrainHeader &header)
{
    return TerrainWrittenHeaderSize + std::int64_t(header.XPts) * header.YPts * 2;
}

int TerrainEndSize(const TerrainHeader &header)
{
    // An odd number of points leaves the grid two bytes short of a multiple of four.
    return (std::int64_t(header.XPts) * header.YPts) % 2 ? 6 : 4;
}
