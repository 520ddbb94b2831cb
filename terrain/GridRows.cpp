#include "GridRows.h"

#include <algorithm>

namespace {

// Rows closer than this are read as one piece with the bytes between them: a read of a piece
// costs about as much as copying this many bytes more.
constexpr std::int64_t NearbyBytes = 16 * 1024;
// The most separate pieces one batch reads.
constexpr size_t BatchPieces = 64;

} // namespace

GridRows::GridRows(const PieceReader &file, std::int64_t dataOffset, std::int64_t rowBytes,
    std::int64_t spanOffset, std::int64_t spanBytes, std::vector<int> rows, std::int64_t batchBytes)
    : m_file(file)
    , m_dataOffset(dataOffset)
    , m_rowBytes(rowBytes)
    , m_spanOffset(spanOffset)
    , m_spanBytes(spanBytes)
    , m_batchBytes(batchBytes)
    , m_rows(std::move(rows))
{
}

std::int64_t GridRows::spanStart(size_t index) const
{
    return m_dataOffset + m_rows[index] * m_rowBytes + m_spanOffset;
}

const char *GridRows::span(int row)
{
    while (m_asked < m_rows.size() && m_rows[m_asked] < row)
        ++m_asked;
    if (m_asked >= m_batchEnd)
        readBatch(m_asked);
    return m_buffer.data() + m_spanAt[m_asked - m_batchFirst];
}

void GridRows::readBatch(size_t first)
{
    // Plan the pieces first, with offsets into the buffer, then size the buffer and read.
    m_pieces.clear();
    m_spanAt.clear();
    std::int64_t used = 0;
    size_t next = first;
    while (next < m_rows.size() && m_pieces.size() < BatchPieces) {
        const std::int64_t start = spanStart(next);
        size_t last = next;
        while (last + 1 < m_rows.size()
            && (m_rows[last + 1] - m_rows[last]) * m_rowBytes <= NearbyBytes
            && used + spanStart(last + 1) + m_spanBytes - start <= m_batchBytes)
            ++last;
        const std::int64_t size = spanStart(last) + m_spanBytes - start;
        if (used + size > m_batchBytes && !m_pieces.empty())
            break;
        m_pieces.push_back({ start, nullptr, size });
        for (size_t i = next; i <= last; ++i)
            m_spanAt.push_back(used + spanStart(i) - start);
        used += size;
        next = last + 1;
    }
    if (m_buffer.size() < size_t(used))
        m_buffer.resize(size_t(used));
    std::int64_t at = 0;
    for (FilePiece &piece : m_pieces) {
        piece.buffer = m_buffer.data() + at;
        at += piece.size;
    }
    m_file.readZeroFilled(m_pieces);
    m_batchFirst = first;
    m_batchEnd = next;
}
