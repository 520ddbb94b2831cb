#pragma once

#include "TerrainFile.h"

#include <vector>

// Reads the rows of a terrain file's grid that a drawing asks for, in increasing order, and of
// each only the bytes from the first to the last column drawn. Rows far apart are read one at a
// time; rows close together are read many at once, since one read of a few kilobytes costs about
// as much as the call itself.
class GridRows
{
public:
    // The grid starts at dataOffset and has rowCount rows of rowBytes bytes. A drawing takes the
    // spanBytes bytes that start spanOffset bytes into each row it asks for, and asks for about
    // one row in rowStep.
    GridRows(const TerrainFileReader &file, qint64 dataOffset, int rowCount, qint64 rowBytes,
        qint64 spanOffset, qint64 spanBytes, int rowStep);

    // The span of grid row `row`; valid until the next call. Bytes the file does not hold are
    // zero.
    const char *span(int row);

private:
    const TerrainFileReader &m_file;
    qint64 m_dataOffset, m_rowBytes, m_spanOffset, m_spanBytes;
    int m_rowCount;
    int m_rowsPerRead;
    int m_firstRow = 0, m_rowsHeld = 0;
    std::vector<char> m_buffer;
};
