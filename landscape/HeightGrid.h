#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

// A terrain as the landscape view draws it: a grid of points north up (row 0 is the northern
// edge, column 0 the western), each with its height and the grey level the viewer shows it in.
// Heights and spacings share one unit (metres for a Terragen terrain), so that the terrain keeps
// its true proportions.
struct HeightGrid
{
    int columns = 0;
    int rows = 0;
    // columns × rows heights, row by row; NaN where the file has no data.
    std::vector<float> heights;
    // The viewer's grey level of each point (0 where there is no data).
    std::vector<std::uint8_t> levels;
    // The distances between neighbouring points of this grid, east–west and north–south.
    double spacingX = 1;
    double spacingY = 1;
    // The height of the water surface at each of the viewer's water levels; a point is under
    // water when its level is at most the water level, as in the viewer.
    std::array<float, 256> waterHeights {};

    bool empty() const { return columns <= 0 || rows <= 0; }
    std::size_t index(int column, int row) const
    {
        return std::size_t(row) * std::size_t(columns) + std::size_t(column);
    }
    bool hasData(int column, int row) const { return !std::isnan(heights[index(column, row)]); }
};

// The most points a sampled grid has on a side: more than a window's pixels across it.
constexpr int MostGridPoints = 1025;

// The number of points a side of `points` points is sampled at.
inline int SampledPoints(int points)
{
    return points < MostGridPoints ? points : MostGridPoints;
}

// The source point of sample i of `samples` spread evenly over `points` points, both ends
// included, so that the sampled terrain keeps its whole extent.
inline int SampleSource(int i, int samples, int points)
{
    if (samples <= 1)
        return 0;
    return int(
        (2 * std::int64_t(i) * (points - 1) + (samples - 1)) / (2 * std::int64_t(samples - 1)));
}
