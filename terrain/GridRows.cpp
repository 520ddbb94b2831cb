#include "GridRows.h"

#include <algorithm>

namespace {

// Rows closer than this are read together rather than one by one: a read call costs about as
// much as copying this many bytes more (on a virtual machine, a good deal more).
constexpr qint64 NearbyBytes = 16 * 1024;
// The most bytes read at once, which bounds the buffer well under a megabyte.
constexpr qint64 ReadBytes = 256 * 1024;

} // namespace

GridRows::GridRows(const TerrainFileReader &file, qint64 dataOffset, int rowCount, qint64 rowBytes,
    qint64 spanOffset, qint64 spanBytes, int rowStep)
    : m_file(file)
    , m_dataOffset(dataOffset)
    , m_rowBytes(rowBytes)
    , m_spanOffset(spanOffset)
    , m_spanBytes(spanBytes)
    , m_rowCount(rowCount)
    , m_rowsPerRead(1)
{
    if (qint64(rowStep) * rowBytes <= NearbyBytes && spanBytes < ReadBytes)
        m_rowsPerRead = int(std::min<qint64>(rowCount, (ReadBytes - spanBytes) / rowBytes + 1));
    m_buffer.resize(size_t((m_rowsPerRead - 1) * rowBytes + spanBytes));
}

const char *GridRows::span(int row)
{
    if (row < m_firstRow || row >= m_firstRow + m_rowsHeld) {
        m_firstRow = row;
        m_rowsHeld = std::min(m_rowsPerRead, m_rowCount - row);
        m_file.readZeroFilled(m_dataOffset + row * m_rowBytes + m_spanOffset, m_buffer.data(),
            (m_rowsHeld - 1) * m_rowBytes + m_spanBytes);
    }
    return m_buffer.data() + (row - m_firstRow) * m_rowBytes;
}
