#include "ResampledRows.h"

#include <cmath>

namespace {

// Where point i of `points` lies among the source's points, both ends kept.
double SourcePosition(int i, int points, int sourcePoints)
{
    return points > 1 ? double(i) * (sourcePoints - 1) / (points - 1) : 0;
}

} // namespace

ResampledRows::ResampledRows(ElevationRows &source, int columns, int rows)
    : m_source(source)
{
    takeShapeOf(source);
    m_columns = columns;
    m_rows = rows;
    const double across = double(source.columns() - 1) / std::max(columns - 1, 1);
    const double down = double(source.rows() - 1) / std::max(rows - 1, 1);
    m_spacingX = source.spacingX() * across;
    m_spacingY = source.spacingY() * down;
    // The corner points keep their places, so the centre of the first point stays where it was.
    std::array<double, 6> &place = m_geoTransform;
    const std::array<double, 6> &was = source.geoTransform();
    place[1] = was[1] * across;
    place[4] = was[4] * across;
    place[2] = was[2] * down;
    place[5] = was[5] * down;
    place[0] = was[0] + (was[1] - place[1] + was[2] - place[2]) / 2;
    place[3] = was[3] + (was[4] - place[4] + was[5] - place[5]) / 2;
    for (int x = 0; x < columns; ++x) {
        const double at = SourcePosition(x, columns, source.columns());
        const int left = std::min(int(at), source.columns() - 2);
        m_left.push_back(std::max(left, 0));
        m_across.push_back(at - m_left.back());
    }
    for (auto &kept : m_kept)
        kept.resize(std::size_t(source.columns()));
}

const double *ResampledRows::sourceRow(int row)
{
    for (int i = 0; i < 2; ++i) {
        if (m_keptRow[i] == row)
            return m_kept[i].data();
    }
    // The older of the two makes way: rows come in order, so it is the one above.
    const int slot = m_keptRow[0] < m_keptRow[1] ? 0 : 1;
    if (!m_source.readRow(row, m_kept[slot].data())) {
        m_error = m_source.error();
        m_keptRow[slot] = -1;
        return nullptr;
    }
    m_keptRow[slot] = row;
    return m_kept[slot].data();
}

bool ResampledRows::readRow(int row, double *metres)
{
    const double at = SourcePosition(row, m_rows, m_source.rows());
    const int top = std::max(std::min(int(at), m_source.rows() - 2), 0);
    const double down = at - top;
    const int bottom = std::min(top + 1, m_source.rows() - 1);
    const double *upper = sourceRow(top);
    const double *lower = upper ? sourceRow(bottom) : nullptr;
    // Reading the lower row may have put the upper one aside.
    upper = lower ? sourceRow(top) : nullptr;
    if (!upper || !lower)
        return false;
    const int last = m_source.columns() - 1;
    for (int x = 0; x < m_columns; ++x) {
        const int left = m_left[std::size_t(x)];
        const int right = std::min(left + 1, last);
        const double across = m_across[std::size_t(x)];
        const double values[4] { upper[left], upper[right], lower[left], lower[right] };
        const double weights[4] { (1 - across) * (1 - down), across * (1 - down),
            (1 - across) * down, across * down };
        double sum = 0, weight = 0;
        for (int i = 0; i < 4; ++i) {
            if (!std::isnan(values[i]) && weights[i] > 0) {
                sum += values[i] * weights[i];
                weight += weights[i];
            }
        }
        metres[x] = weight > 0 ? sum / weight : std::nan("");
    }
    return true;
}
