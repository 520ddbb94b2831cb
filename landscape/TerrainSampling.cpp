#include "TerrainSampling.h"

#include "terrain/GridRows.h"
#include "terrain/TerrainRaster.h"

#include <cmath>

namespace {

// Sized for columns × rows points; the water heights follow the altitudes of the grey levels.
HeightGrid EmptyGrid(int columns, int rows, double heightScale, int baseHeight, int altitudeScale)
{
    HeightGrid grid;
    grid.columns = columns;
    grid.rows = rows;
    // Widened before multiplying, so that the product is not computed in int.
    const std::size_t points = std::size_t(columns) * std::size_t(rows);
    grid.heights.assign(points, 0.0f);
    grid.levels.assign(points, 0);
    for (int level = 0; level < 256; ++level)
        grid.waterHeights[std::size_t(level)]
            = float(heightScale * LevelToAltitude(level, baseHeight, altitudeScale));
    return grid;
}

} // namespace

HeightGrid SampleTerGrid(const PieceReader &file, const TerrainHeader &header,
    const TerrainMetres &metres, std::int64_t dataOffset)
{
    if (header.XPts == 0 || header.YPts == 0)
        return {};
    const int columns = SampledPoints(header.XPts);
    const int rows = SampledPoints(header.YPts);
    const double scaleZ = metres.z;
    HeightGrid grid = EmptyGrid(columns, rows, scaleZ, header.BaseHeight, header.HeightScale);
    // Sampled points lie further apart than the file's.
    grid.spacingX = metres.x * (columns > 1 ? double(header.XPts - 1) / (columns - 1) : 1);
    grid.spacingY = metres.y * (rows > 1 ? double(header.YPts - 1) / (rows - 1) : 1);

    // The file's first row is the southern edge; its rows are read forward.
    std::vector<int> fileRows(std::size_t(rows), 0);
    for (int i = 0; i < rows; ++i)
        fileRows[std::size_t(i)] = SampleSource(i, rows, header.YPts);
    std::vector<int> sourceColumns(std::size_t(columns), 0);
    for (int i = 0; i < columns; ++i)
        sourceColumns[std::size_t(i)] = SampleSource(i, columns, header.XPts);
    const std::int64_t rowBytes = std::int64_t(header.XPts) * 2;
    GridRows reads(file, dataOffset, rowBytes, 0, rowBytes, fileRows, LargeReadBatch);

    const double unit = scaleZ * header.HeightScale / 65536.0;
    const double base = scaleZ * header.BaseHeight;
    for (int i = 0; i < rows; ++i) {
        const auto *span
            = reinterpret_cast<const unsigned char *>(reads.span(fileRows[std::size_t(i)]));
        const std::size_t first = grid.index(0, rows - 1 - i);
        for (int c = 0; c < columns; ++c) {
            const unsigned char *point = span + 2 * sourceColumns[std::size_t(c)];
            const auto elevation = std::int16_t(point[0] | point[1] << 8);
            grid.heights[first + std::size_t(c)] = float(base + elevation * unit);
            grid.levels[first + std::size_t(c)] = LevelOfHighByte(point[1]);
        }
    }
    return grid;
}

HeightGrid SampleTerTerrain(const std::filesystem::path &path)
{
    const TerrainFileReader file(path);
    unsigned char block[HeaderBlockSize];
    file.readZeroFilled(0, reinterpret_cast<char *>(block), HeaderBlockSize);
    TerrainHeader header {};
    const std::int64_t dataOffset = ParseHeaderBlock(block, header);
    return SampleTerGrid(file, header, TerrainMetresOf(block, header), dataOffset);
}

HeightGrid SampleRawTerrain(const std::filesystem::path &path, bool flip)
{
    HeightGrid grid = EmptyGrid(RawSide, RawSide, 1.0, RawBaseHeight, RawHeightScale);
    std::vector<char> bytes(std::size_t(RawFileSize), 0);
    TerrainFileReader(path).readZeroFilled(0, bytes.data(), RawFileSize);
    for (int fileRow = 0; fileRow < RawSide; ++fileRow) {
        // Without flip the first file row goes to the grid's last row, as in a Terragen terrain.
        const int row = flip ? fileRow : RawSide - 1 - fileRow;
        for (int c = 0; c < RawSide; ++c) {
            // char may be signed: without the cast, level 200 could become -56 and index outside
            // the table.
            const auto level = std::uint8_t(bytes[std::size_t(fileRow * RawSide + c)]);
            grid.levels[grid.index(c, row)] = level;
            // Taking the height from the water table puts ground of a level exactly at the water
            // height of that level.
            grid.heights[grid.index(c, row)] = grid.waterHeights[level];
        }
    }
    return grid;
}
