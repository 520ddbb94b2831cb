#include "TerrainRaster.h"

#include "GridRows.h"
#include "GridSampler.h"
#include "TerrainFile.h"
#include "TerrainFormat.h"

#include <algorithm>
#include <vector>

namespace {

// Draws a grid of gridWidth × gridHeight points of bytesPerPoint bytes each, which starts at
// dataOffset in the file. levelOf turns a point's last byte into its grey level. The grid rows
// are read forward through the file, in batches of at most batchBytes, so its first row is drawn
// at the bottom when firstRowAtBottom.
template <typename LevelOf>
void DrawSampledGrid(const PieceReader &file, std::int64_t dataOffset, int gridWidth,
    int gridHeight, int bytesPerPoint, bool firstRowAtBottom, std::int64_t batchBytes,
    const GreyRaster &target, LevelOf levelOf)
{
    if (target.width <= 0 || target.height <= 0)
        return;
    const int firstColumn = NearestSource(0, target.width, gridWidth);
    const int lastColumn = NearestSource(target.width - 1, target.width, gridWidth);
    // The picture's rows are drawn in the order the file holds them.
    std::vector<int> fileRows = NearestSources(target.height, gridHeight);
    if (firstRowAtBottom) {
        std::reverse(fileRows.begin(), fileRows.end());
        for (int &row : fileRows)
            row = gridHeight - 1 - row;
    }
    GridRows rows(file, dataOffset, std::int64_t(gridWidth) * bytesPerPoint,
        std::int64_t(firstColumn) * bytesPerPoint,
        std::int64_t(lastColumn - firstColumn + 1) * bytesPerPoint, std::move(fileRows),
        batchBytes);
    const int lastByte = bytesPerPoint - 1;
    DrawNearest(target, gridWidth, gridHeight, firstRowAtBottom,
        [&](int imageRow, const std::vector<int> &columns, unsigned char *levels) {
            const int fileRow = firstRowAtBottom ? gridHeight - 1 - imageRow : imageRow;
            const char *span = rows.span(fileRow) + lastByte;
            for (size_t i = 0; i < columns.size(); ++i)
                levels[i] = levelOf(std::uint8_t(span[(columns[i] - firstColumn) * bytesPerPoint]));
        });
}

} // namespace

void DrawTerGrid(const PieceReader &file, const TerrainHeader &header, std::int64_t dataOffset,
    const GreyRaster &target, std::int64_t readBatchBytes)
{
    if (header.XPts == 0 || header.YPts == 0)
        return;
    // The file's first row is the bottom row of the picture.
    DrawSampledGrid(file, dataOffset, header.XPts, header.YPts, 2, true, readBatchBytes, target,
        LevelOfHighByte);
}

void DrawRawGrid(
    const PieceReader &file, const GreyRaster &target, bool flip, std::int64_t readBatchBytes)
{
    // Flip puts the file's first row at the top; otherwise at the bottom.
    DrawSampledGrid(file, 0, RawSide, RawSide, 1, !flip, readBatchBytes, target,
        [](unsigned char level) { return level; });
}

void DrawTerRaster(const std::filesystem::path &path, TerrainHeader &header,
    const GreyRaster &target, std::int64_t readBatchBytes)
{
    const TerrainFileReader file(path);
    unsigned char block[HeaderBlockSize];
    file.readZeroFilled(0, reinterpret_cast<char *>(block), HeaderBlockSize);
    const std::int64_t dataOffset = ParseHeaderBlock(block, header);
    DrawTerGrid(file, header, dataOffset, target, readBatchBytes);
}

void DrawRawRaster(const std::filesystem::path &path, TerrainHeader &header,
    const GreyRaster &target, bool flip, std::int64_t readBatchBytes)
{
    DrawRawGrid(TerrainFileReader(path), target, flip, readBatchBytes);
    header.HeightScale = RawHeightScale;
    header.BaseHeight = RawBaseHeight;
    header.XPts = RawSide;
    header.YPts = RawSide;
}
