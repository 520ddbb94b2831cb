#include "QuadrantFill.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int NoRow = -1;

} // namespace

QuadrantSweep::QuadrantSweep(int columns)
    : m_columns(columns)
    , m_rows(size_t(columns), NoRow)
    , m_elevations(size_t(columns))
{
}

void QuadrantSweep::take(int row, const double *elevations)
{
    for (int x = 0; x < m_columns; ++x) {
        if (!std::isnan(elevations[x])) {
            m_rows[size_t(x)] = row;
            m_elevations[size_t(x)] = elevations[x];
        }
    }
}

void QuadrantSweep::weigh(int row, const double *elevations, QuadrantWeights *weights)
{
    int first = -1, last = -1;
    for (int x = 0; x < m_columns; ++x) {
        if (std::isnan(elevations[x])) {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    if (first < 0)
        return;

    // The left quadrant holds the point's own column: its parabola comes in before it is asked.
    QuadrantWeights *hole = weights;
    m_envelope.clear();
    for (int x = 0; x <= last; ++x) {
        if (m_rows[size_t(x)] != NoRow)
            m_envelope.add(x, liftOf(x, row));
        if (std::isnan(elevations[x])) {
            if (!m_envelope.empty())
                weighNearest(m_envelope.lowestAt(x), x, row, *hole);
            ++hole;
        }
    }
    // The right one from the east, as the mirror image of a left one. GDAL's search along the
    // row stops at the eastern edge and looks at its last column again: for a point of the
    // eastern column, the right quadrants hold that column.
    const int east = m_columns - 1;
    m_envelope.clear();
    for (int x = east; x >= first; --x) {
        if (x == east && m_rows[size_t(x)] != NoRow)
            m_envelope.add(0, liftOf(x, row));
        if (std::isnan(elevations[x])) {
            --hole;
            if (!m_envelope.empty())
                weighNearest(east - m_envelope.lowestAt(east - x), x, row, *hole);
        }
        if (x < east && m_rows[size_t(x)] != NoRow)
            m_envelope.add(east - x, liftOf(x, row));
    }
}

std::int64_t QuadrantSweep::liftOf(int column, int row) const
{
    const std::int64_t apart = row - m_rows[size_t(column)];
    return apart * apart;
}

void QuadrantSweep::weighNearest(int column, int x, int row, QuadrantWeights &weights) const
{
    const std::int64_t across = x - column;
    const double distance = std::sqrt(double(across * across + liftOf(column, row)));
    weights.weighted += m_elevations[size_t(column)] / distance;
    weights.weight += 1 / distance;
}

void QuadrantSweep::Envelope::clear()
{
    m_parabolas.clear();
    m_lowest = 0;
}

void QuadrantSweep::Envelope::add(int at, std::int64_t lift)
{
    // Where the new parabola comes below the last one: exact where it is a whole number of
    // points (a tie at a point, which goes to the new one), and never wrong by as much as the
    // distance to the nearest whole number for rows and columns below 2^25.
    const std::int64_t height = lift + std::int64_t(at) * at;
    while (!m_parabolas.empty()) {
        const Parabola &last = m_parabolas.back();
        const double from = double(height - (last.lift + std::int64_t(last.at) * last.at))
            / double(2 * (std::int64_t(at) - last.at));
        if (from > last.from) {
            m_parabolas.push_back({ at, lift, from });
            m_lowest = std::min(m_lowest, m_parabolas.size() - 1);
            return;
        }
        m_parabolas.pop_back();
    }
    m_parabolas.push_back({ at, lift, -std::numeric_limits<double>::infinity() });
    m_lowest = 0;
}

int QuadrantSweep::Envelope::lowestAt(int x)
{
    while (m_lowest + 1 < m_parabolas.size()) {
        const Parabola &next = m_parabolas[m_lowest + 1];
        if (next.from > x)
            break;
        if (next.from == x) {
            // A tie. GDAL's search, going out from x, keeps what it found first unless the
            // square of the distance's square root comes out above the squared distance in
            // doubles: then each as near that it finds after replaces it, the farthest last.
            const std::int64_t across = x - next.at;
            const double squared = double(across * across + next.lift);
            const double distance = std::sqrt(squared);
            if (distance * distance > squared)
                break;
        }
        ++m_lowest;
    }
    return m_parabolas[m_lowest].at;
}
