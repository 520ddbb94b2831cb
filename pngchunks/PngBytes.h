#pragma once

#include <QtGlobal>

// What every PNG file begins with, and how it stores its numbers.
inline constexpr char PngSignature[] = "\x89PNG\r\n\x1a\n";
inline constexpr int PngSignatureBytes = 8;

inline quint32 PngBigEndian32(const char *bytes)
{
    const auto *b = reinterpret_cast<const uchar *>(bytes);
    return quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | b[3];
}
