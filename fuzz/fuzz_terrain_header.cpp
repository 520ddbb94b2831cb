// The header reader on arbitrary bytes, through an in-memory device.

#include "terrain/TerrainData.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes
        = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TerrainHeader header {};
    const int offset = ReadTerrainHeader(buffer, header);
    // The grid starts right after "ALTW" and its four bytes, or at 4 without it.
    if (offset != 4 && (offset < 17 || offset > 132))
        std::abort();
    // At most the 128-byte block is read.
    if (buffer.pos() > 128)
        std::abort();
    return 0;
}
