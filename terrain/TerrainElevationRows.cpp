#include "TerrainElevationRows.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

class TerrainRows : public ElevationRows
{
public:
    explicit TerrainRows(const std::filesystem::path &path)
        : m_file(path)
    {
        if (!m_file.isOpen())
            m_error = TerrainCannotBeOpened;
        unsigned char block[HeaderBlockSize];
        m_file.readZeroFilled(0, reinterpret_cast<char *>(block), HeaderBlockSize);
        m_dataOffset = ParseHeaderBlock(block, m_header);
        if (m_error.empty()
            && m_file.size() < m_dataOffset + std::int64_t(m_header.XPts) * m_header.YPts * 2) {
            m_error = TerrainCutShort;
            return;
        }
        m_columns = m_header.XPts;
        m_rows = m_header.YPts;
        const TerrainMetres metres = TerrainMetresOf(block, m_header);
        m_spacingX = metres.x;
        m_spacingY = metres.y;
        m_unit = metres.z * m_header.HeightScale / 65536.0;
        m_base = metres.z * m_header.BaseHeight;
        placeOnOwnGround();
        m_bytes.resize(std::size_t(m_columns) * 2);

        // The range of the stored values, read forward through the file.
        int low = std::numeric_limits<int>::max(), high = std::numeric_limits<int>::min();
        for (int fileRow = 0; fileRow < m_rows; ++fileRow) {
            readFileRow(fileRow);
            for (int x = 0; x < m_columns; ++x) {
                low = std::min(low, int(elevation(x)));
                high = std::max(high, int(elevation(x)));
            }
        }
        if (low <= high) {
            // A negative height scale turns the range around.
            const double a = m_base + low * m_unit, b = m_base + high * m_unit;
            m_lowest = std::min(a, b);
            m_highest = std::max(a, b);
        }
    }

    bool readRow(int row, double *metres) override
    {
        if (!m_error.empty() || row < 0 || row >= m_rows)
            return false;
        readFileRow(m_rows - 1 - row);
        for (int x = 0; x < m_columns; ++x)
            metres[x] = m_base + elevation(x) * m_unit;
        return true;
    }

private:
    void readFileRow(int fileRow)
    {
        const std::int64_t rowBytes = std::int64_t(m_columns) * 2;
        m_file.readZeroFilled(m_dataOffset + fileRow * rowBytes, m_bytes.data(), rowBytes);
    }
    std::int16_t elevation(int x) const
    {
        const auto *point = reinterpret_cast<const unsigned char *>(m_bytes.data()) + 2 * x;
        return std::int16_t(point[0] | point[1] << 8);
    }

    TerrainFileReader m_file;
    TerrainHeader m_header {};
    std::int64_t m_dataOffset = 0;
    double m_unit = 0, m_base = 0;
    std::vector<char> m_bytes;
};

class RawRows : public ElevationRows
{
public:
    RawRows(const std::filesystem::path &path, bool flip)
        : m_flip(flip)
        , m_bytes(std::size_t(RawFileSize), 0)
    {
        // The whole file is 64 KiB.
        TerrainFileReader(path).readZeroFilled(0, m_bytes.data(), RawFileSize);
        m_columns = m_rows = RawSide;
        m_spacingX = m_spacingY = TerragenMetresPerUnit;
        placeOnOwnGround();
        const auto [low, high] = std::minmax_element(m_bytes.begin(), m_bytes.end(),
            [](char a, char b) { return std::uint8_t(a) < std::uint8_t(b); });
        m_lowest = metres(std::uint8_t(*low));
        m_highest = metres(std::uint8_t(*high));
    }

    bool readRow(int row, double *out) override
    {
        const int fileRow = m_flip ? row : RawSide - 1 - row;
        const char *levels = m_bytes.data() + std::size_t(fileRow) * RawSide;
        for (int x = 0; x < RawSide; ++x)
            out[x] = metres(std::uint8_t(levels[x]));
        return true;
    }

private:
    static double metres(std::uint8_t level)
    {
        return TerragenMetresPerUnit * LevelToAltitude(level, RawBaseHeight, RawHeightScale);
    }

    bool m_flip;
    std::vector<char> m_bytes;
};

} // namespace

std::unique_ptr<ElevationRows> OpenTerrainRows(const std::filesystem::path &path)
{
    return std::make_unique<TerrainRows>(path);
}

std::unique_ptr<ElevationRows> OpenRawRows(const std::filesystem::path &path, bool flip)
{
    return std::make_unique<RawRows>(path, flip);
}
