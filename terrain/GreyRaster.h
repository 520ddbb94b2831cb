#pragma once

#include <cstddef>

// Pixels that grey levels are drawn into: width × height of them, rows bytesPerLine apart.
struct GreyRaster
{
    // One byte per pixel; three equal bytes; a 32-bit 0xffLLLLLL, as QImage's RGB32 holds it.
    enum class Layout { Grey8, Grey24, Rgb32 };

    unsigned char *bits = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t bytesPerLine = 0;
    Layout layout = Layout::Grey8;
};
