/*
 * Walks a PNG from chunk header to chunk header, seeking past the data, and holds each claimed
 * length against the file's size.
 */
#include "pngchunks/PngChunks.h"

#include "pngchunks/PngBytes.h"

#include <QIODevice>

#include <cstring>

namespace {

// Length and type before a chunk's data, its CRC after it.
constexpr qint64 HeadBytes = 8;
constexpr qint64 CrcBytes = 4;
constexpr quint32 MostChunkBytes = 0x7fffffffu;

} // namespace

bool PngChunksFit(QIODevice &file)
{
    const qint64 size = file.size();
    char head[HeadBytes];
    if (!file.seek(0) || file.read(head, PngSignatureBytes) != PngSignatureBytes
        || std::memcmp(head, PngSignature, PngSignatureBytes) != 0)
        return false;
    // Fewer than 8 bytes left over make no chunk header and are let pass.
    for (qint64 at = PngSignatureBytes; at + HeadBytes <= size;) {
        if (!file.seek(at) || file.read(head, HeadBytes) != HeadBytes)
            return true;
        const quint32 length = PngBigEndian32(head);
        if (length > MostChunkBytes)
            return false;
        // Summed in 64 bits, as a length near 2^31 would overflow 32; an IHDR at 8 ends at 8 + 8 +
        // 13 + 4 = 33.
        const qint64 end = at + HeadBytes + qint64(length) + CrcBytes;
        const bool imageData = std::memcmp(head + 4, "IDAT", 4) == 0;
        if (end > size)
            return imageData;
        if (std::memcmp(head + 4, "IEND", 4) == 0)
            return true;
        at = end;
    }
    return true;
}
