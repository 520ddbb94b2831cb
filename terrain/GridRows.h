#pragma once

#include "TerrainFile.h"

#include <cstdint>
#include <vector>

// Reads the rows of a terrain file's grid that a drawing asks for, and of each only the bytes from
// the first to the last column drawn. The rows are read ahead in batches: rows close together as
// one piece of the file, rows far apart as separate pieces, and all the pieces of a batch at once,
// since a read call costs about as much as copying several kilobytes.
class GridRows
{
public:
    // The grid starts at dataOffset and has rows of rowBytes bytes. The drawing takes the
    // spanBytes bytes that start spanOffset bytes into each row it asks for; rows lists those rows
    // in increasing order, the order in which it asks for them. A batch reads at most batchBytes
    // bytes, or one row's span where that is more.
    GridRows(const PieceReader &file, std::int64_t dataOffset, std::int64_t rowBytes,
        std::int64_t spanOffset, std::int64_t spanBytes, std::vector<int> rows,
        std::int64_t batchBytes);

    // The span of grid row `row`, the next of the rows given; valid until the next call. Bytes the
    // file does not hold are zero.
    const char *span(int row);

private:
    // Reads the rows from m_rows[first] on that one batch holds.
    void readBatch(size_t first);
    std::int64_t spanStart(size_t index) const;

    const PieceReader &m_file;
    std::int64_t m_dataOffset, m_rowBytes, m_spanOffset, m_spanBytes, m_batchBytes;
    std::vector<int> m_rows;
    size_t m_asked = 0; // index in m_rows of the row asked for last
    size_t m_batchFirst = 0, m_batchEnd = 0; // the rows the buffer holds
    std::vector<std::int64_t> m_spanAt; // where in the buffer each row of the batch starts
    std::vector<FilePiece> m_pieces;
    std::vector<char> m_buffer;
};
