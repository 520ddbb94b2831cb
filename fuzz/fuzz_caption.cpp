// The caption split on arbitrary UTF-16 captions.

#include "browser/GridGeometry.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString caption
        = QString::fromUtf16(reinterpret_cast<const char16_t *>(data), qsizetype(size / 2));
    const int length = int(caption.size());
    const int split = CaptionSplitPoint(caption);
    if (split < 0 || split > length)
        std::abort();
    // A split away from the middle always falls just after a space.
    if (length >= 2 && split != length / 2 && caption.at(split - 1) != QLatin1Char(' '))
        std::abort();
    return 0;
}
