#pragma once

#include "landscape/HeightGrid.h"

#include <functional>

// Terrains built in memory for the landscape tests: one grid unit between points, each point
// as high as a quarter of its grey level, as a raw heightmap is.
namespace grids {

using Level = std::function<int(int column, int row)>;

inline HeightGrid Grid(int columns, int rows, const Level &level)
{
    HeightGrid grid;
    grid.columns = columns;
    grid.rows = rows;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const int l = level(c, r);
            grid.levels.push_back(std::uint8_t(l < 0 ? 0 : l));
            grid.heights.push_back(l < 0 ? std::nanf("") : l / 4.0f);
        }
    }
    for (int l = 0; l < 256; ++l)
        grid.waterHeights[std::size_t(l)] = l / 4.0f;
    return grid;
}

// Ground of level 100 with a square block of level 200 whose corner points span
// [left, left + side) × [top, top + side).
inline Level Block(
    int left, int top, int side, const Level &under = [](int, int) { return 100; })
{
    return [=](int c, int r) {
        return c >= left && c < left + side && r >= top && r < top + side ? 200 : under(c, r);
    };
}

} // namespace grids
