#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Points without data filled in as GDAL's GDALFillNodata fills them (inverse distance, no
// smoothing), in time that grows with the points rather than with the points times a row: each
// point without data takes the mean of the nearest point holding data in each of its four
// quadrants, weighed by one over their distance in points. The quadrants split the grid at the
// point: columns up to its own to the left, beyond it to the right; rows up to its own above,
// beyond it below. So a point with data anywhere in the grid fills every point.
//
// A sweep runs down the grid or up it, one row at a time, and keeps for each column the nearest
// point holding data in the rows it has passed. For a row, the nearest of those to each of its
// points is where the lower envelope of the parabolas (x - column)² + rows apart², one a column,
// lies lowest: found for the whole row in one pass from each side.

// What a point without data has gathered of its quadrants: the sum of their elevations, each
// times its weight, and the sum of their weights.
struct QuadrantWeights
{
    double weighted = 0;
    double weight = 0;
};

class QuadrantSweep
{
public:
    explicit QuadrantSweep(int columns);

    // Takes the row's points that hold data (elevations are NaN where they hold none) as their
    // columns' nearest from now on. Down the grid a row is taken before it is weighed (the
    // upper quadrants hold the row's own points), up the grid after.
    void take(int row, const double *elevations);

    // Adds to weights, one for each point of the row without data in order from the west, what
    // the nearest points taken so far in its two quadrants on the swept side give.
    void weigh(int row, const double *elevations, QuadrantWeights *weights);

private:
    // The lower envelope of parabolas whose vertices come in from one side, asked in the same
    // order where it lies lowest.
    class Envelope
    {
    public:
        void clear();
        bool empty() const { return m_parabolas.empty(); }
        // A parabola (x - at)² + lift, at beyond every vertex added before.
        void add(int at, std::int64_t lift);
        // The vertex lowest at x, x no nearer the start than the last asked; of two equally
        // low, the one GDAL's fill would take.
        int lowestAt(int x);

    private:
        struct Parabola
        {
            int at;
            std::int64_t lift;
            double from; // where it starts being the lowest
        };
        std::vector<Parabola> m_parabolas;
        std::size_t m_lowest = 0;
    };

    std::int64_t liftOf(int column, int row) const;
    void weighNearest(int column, int x, int row, QuadrantWeights &weights) const;

    int m_columns;
    // The row and elevation of each column's nearest point holding data; NoRow where none.
    std::vector<int> m_rows;
    std::vector<double> m_elevations;
    Envelope m_envelope;
};
