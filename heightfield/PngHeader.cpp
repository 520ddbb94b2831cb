/*
 * Tells from a file's first 33 bytes whether it is a PNG and whether its samples can serve as
 * elevations. The signature, the first chunk and the sizes are checked before bit depth and colour
 * type decide.
 */
#include "PngHeader.h"

#include <cstring>

namespace {

// 8 bytes of signature, 4 of length, 4 of type, 13 of IHDR data and 4 of checksum.
constexpr int HeaderBytes = 33;

quint32 BigEndian32(const char *bytes)
{
    // Read as unsigned, since a negative char would spread its sign over the higher bytes.
    const auto *b = reinterpret_cast<const uchar *>(bytes);
    return quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | b[3];
}

} // namespace

PngKind ClassifyPngHeader(const QByteArray &head)
{
    static const char signature[] = "\x89PNG\r\n\x1a\n";
    if (head.size() < HeaderBytes || std::memcmp(head.constData(), signature, 8) != 0)
        return PngKind::NotPng;
    // IHDR comes first: length 13, then width, height, bit depth, colour type.
    const char *chunk = head.constData() + 8;
    if (BigEndian32(chunk) != 13 || std::memcmp(chunk + 4, "IHDR", 4) != 0)
        return PngKind::NotPng;
    if (BigEndian32(chunk + 8) == 0 || BigEndian32(chunk + 12) == 0)
        return PngKind::NotPng;
    const int bitDepth = uchar(chunk[16]);
    const int colourType = uchar(chunk[17]);
    const int greyscale = 0;
    const int greyscaleWithAlpha = 4;
    return bitDepth == 16 && (colourType == greyscale || colourType == greyscaleWithAlpha)
        ? PngKind::Elevations
        : PngKind::Picture;
}
