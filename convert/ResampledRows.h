#pragma once

#include "terrain/ElevationRows.h"

#include <memory>
#include <optional>
#include <vector>

// Rows resampled bilinearly onto columns × rows points that span the same ground: the corner
// points stay where they are, and the spacing stretches with the points. A point takes the
// weighted mean of those of its four neighbours that hold data, and holds none only where none of
// them does. Reads each source row once when asked for from north to south.
class ResampledRows : public ElevationRows
{
public:
    ResampledRows(ElevationRows &source, int columns, int rows);

    bool readRow(int row, double *metres) override;

private:
    // The source row, from the two kept.
    const double *sourceRow(int row);

    ElevationRows &m_source;
    std::vector<int> m_left;
    std::vector<double> m_across;
    std::vector<double> m_kept[2];
    int m_keptRow[2] { -1, -1 };
};
