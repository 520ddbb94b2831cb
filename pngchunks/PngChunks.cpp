#include "pngchunks/PngChunks.h"

#include <QIODevice>

#include <cstring>

namespace {

constexpr char Signature[] = "\x89PNG\r\n\x1a\n";
constexpr qint64 SignatureBytes = 8;
// Length and type before a chunk's data, its CRC after it.
constexpr qint64 HeadBytes = 8;
constexpr qint64 CrcBytes = 4;
constexpr quint32 MostChunkBytes = 0x7fffffffu;

quint32 BigEndian32(const char *bytes)
{
    const auto *b = reinterpret_cast<const uchar *>(bytes);
    return quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | b[3];
}

} // namespace

bool PngChunksFit(QIODevice &file)
{
    const qint64 size = file.size();
    char head[HeadBytes];
    if (!file.seek(0) || file.read(head, SignatureBytes) != SignatureBytes
        || std::memcmp(head, Signature, SignatureBytes) != 0)
        return false;
    for (qint64 at = SignatureBytes; at + HeadBytes <= size;) {
        if (!file.seek(at) || file.read(head, HeadBytes) != HeadBytes)
            return true;
        const quint32 length = BigEndian32(head);
        if (length > MostChunkBytes)
            return false;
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
