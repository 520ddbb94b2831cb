/*
 * Lists the source rows or columns that a scaled drawing needs, and stores finished grey rows in
 * the target's pixel layout.
 */
#include "GridSampler.h"

#include <algorithm>

std::vector<int> NearestSources(int tCount, int sCount)
{
    std::vector<int> sources;
    for (int t = 0; t < tCount; ++t) {
        const int s = NearestSource(t, tCount, sCount);
        // Sources never decrease as t grows, so comparing with the last one removes every
        // duplicate: 4 targets over 2 sources take 0, 0, 1, 1 and give {0, 1}.
        if (sources.empty() || sources.back() != s)
            sources.push_back(s);
    }
    return sources;
}

void WriteGreyRow(const GreyRaster &target, int y, const unsigned char *levels)
{
    unsigned char *line = target.bits + y * target.bytesPerLine;
    switch (target.layout) {
    case GreyRaster::Layout::Grey8:
        std::copy(levels, levels + target.width, line);
        break;
    case GreyRaster::Layout::Grey24:
        for (int x = 0; x < target.width; ++x, line += 3)
            line[0] = line[1] = line[2] = levels[x];
        break;
    case GreyRaster::Layout::Rgb32: {
        auto *pixels = reinterpret_cast<std::uint32_t *>(line);
        for (int x = 0; x < target.width; ++x)
            pixels[x] = 0xff000000u | levels[x] * 0x010101u;
        break;
    }
    }
}
