#pragma once

#include "terrain/ElevationRows.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

// Rows made by a test: a grid of elevations given by a function of the north-up row and column,
// NaN for no data.
class TableRows : public ElevationRows
{
public:
    using Elevation = std::function<double(int row, int column)>;

    TableRows(int columns, int rows, double spacingX, double spacingY, Elevation elevation)
        : m_elevation(std::move(elevation))
    {
        m_columns = columns;
        m_rows = rows;
        m_spacingX = spacingX;
        m_spacingY = spacingY;
        bool any = false;
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < columns; ++x) {
                const double value = m_elevation(y, x);
                if (std::isnan(value)) {
                    m_mayLackData = true;
                    continue;
                }
                m_lowest = any ? std::min(m_lowest, value) : value;
                m_highest = any ? std::max(m_highest, value) : value;
                any = true;
            }
        }
    }

    bool readRow(int row, double *metres) override
    {
        ++rowsRead;
        if (row == failingRow) {
            m_error = "The disk went away.";
            return false;
        }
        for (int x = 0; x < m_columns; ++x)
            metres[x] = m_elevation(row, x);
        return true;
    }

    int failingRow = -1;
    int rowsRead = 0;

private:
    Elevation m_elevation;
};
