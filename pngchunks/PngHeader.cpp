/*
 * Tells elevations from pictures by bytes at fixed offsets, once the signature and IHDR are found
 * in place.
 */
#include "pngchunks/PngHeader.h"

#include "pngchunks/PngBytes.h"

#include <cstring>

namespace {

// Signature 8, chunk length and type 8, IHDR data 13, CRC 4.
constexpr int HeaderBytes = 33;

} // namespace

PngKind ClassifyPngHeader(const QByteArray &head)
{
    if (head.size() < HeaderBytes
        || std::memcmp(head.constData(), PngSignature, PngSignatureBytes) != 0)
        return PngKind::NotPng;
    // IHDR comes first: length 13, then width, height, bit depth, colour type.
    const char *chunk = head.constData() + PngSignatureBytes;
    if (PngBigEndian32(chunk) != 13 || std::memcmp(chunk + 4, "IHDR", 4) != 0)
        return PngKind::NotPng;
    if (PngBigEndian32(chunk + 8) == 0 || PngBigEndian32(chunk + 12) == 0)
        return PngKind::NotPng;
    // Width takes bytes 8 to 11 of the chunk and height 12 to 15, so the depth is at 16 and the
    // colour type at 17.
    const int bitDepth = uchar(chunk[16]);
    const int colourType = uchar(chunk[17]);
    const int greyscale = 0;
    const int greyscaleWithAlpha = 4;
    return bitDepth == 16 && (colourType == greyscale || colourType == greyscaleWithAlpha)
        ? PngKind::Elevations
        : PngKind::Picture;
}
