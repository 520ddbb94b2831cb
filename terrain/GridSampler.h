#pragma once

#include "GreyRaster.h"

#include <cstdint>
#include <vector>

// Nearest-neighbour sampling: target coordinate t of tCount takes the source coordinate under
// the centre of t. Equal counts map every coordinate onto itself.
inline int NearestSource(int t, int tCount, int sCount)
{
    return int((2 * std::int64_t(t) + 1) * sCount / (2 * std::int64_t(tCount)));
}

// The distinct source coordinates that targets 0 .. tCount - 1 take, in increasing order.
std::vector<int> NearestSources(int tCount, int sCount);

// Writes one row of grey levels into the target.
void WriteGreyRow(const GreyRaster &target, int y, const unsigned char *levels);

// Fills the whole target with a grid of gridWidth × gridHeight grey levels, scaled by the
// nearest-neighbour rule. Only the grid rows and columns that the target shows are asked for:
// levelsOfRow(gridRow, columns, levels) stores into levels[i] the level of column columns[i] of
// that grid row. It is called once per distinct grid row, visiting the target from the bottom up
// when bottomUp is set and from the top down otherwise, so a caller can read a file forward.
template <typename LevelsOfRow>
void DrawNearest(
    const GreyRaster &target, int gridWidth, int gridHeight, bool bottomUp, LevelsOfRow levelsOfRow)
{
    const int width = target.width;
    const int height = target.height;
    if (width <= 0 || height <= 0 || gridWidth <= 0 || gridHeight <= 0)
        return;

    std::vector<int> columns(size_t(width), 0);
    for (int x = 0; x < width; ++x)
        columns[size_t(x)] = NearestSource(x, width, gridWidth);
    std::vector<unsigned char> levels(size_t(width), 0);

    int loadedRow = -1;
    for (int step = 0; step < height; ++step) {
        const int y = bottomUp ? height - 1 - step : step;
        const int gridRow = NearestSource(y, height, gridHeight);
        if (gridRow != loadedRow) {
            levelsOfRow(gridRow, columns, levels.data());
            loadedRow = gridRow;
        }
        WriteGreyRow(target, y, levels.data());
    }
}
