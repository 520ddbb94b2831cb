// The listing's own reading of a PNG file's first chunk, on arbitrary first bytes.

#include "pngchunks/PngHeader.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray head(reinterpret_cast<const char *>(data), qsizetype(size));
    const PngKind kind = ClassifyPngHeader(head);
    // Only a file with the signature and an IHDR chunk is a PNG at all.
    if (kind != PngKind::NotPng
        && (size < 33 || std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) != 0
            || std::memcmp(data + 12, "IHDR", 4) != 0))
        std::abort();
    // Elevations are 16-bit greyscale: bit depth 16, colour type 0, or 4 with an alpha channel
    // that marks where there is data.
    if (kind == PngKind::Elevations && (data[24] != 16 || (data[25] != 0 && data[25] != 4)))
        std::abort();
    return 0;
}
