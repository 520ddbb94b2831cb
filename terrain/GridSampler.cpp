#include "GridSampler.h"

std::vector<int> NearestSources(int tCount, int sCount)
{
    std::vector<int> sources;
    for (int t = 0; t < tCount; ++t) {
        const int s = NearestSource(t, tCount, sCount);
        if (sources.empty() || sources.back() != s)
            sources.push_back(s);
    }
    return sources;
}

void WriteGreyRow(QImage &target, int y, const uchar *levels)
{
    const int width = target.width();
    uchar *line = target.scanLine(y);
    switch (target.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied: {
        auto *pixels = reinterpret_cast<QRgb *>(line);
        for (int x = 0; x < width; ++x)
            pixels[x] = qRgb(levels[x], levels[x], levels[x]);
        break;
    }
    case QImage::Format_BGR888:
    case QImage::Format_RGB888:
        for (int x = 0; x < width; ++x, line += 3)
            line[0] = line[1] = line[2] = levels[x];
        break;
    case QImage::Format_Grayscale8:
        std::copy(levels, levels + width, line);
        break;
    default:
        for (int x = 0; x < width; ++x)
            target.setPixel(x, y, qRgb(levels[x], levels[x], levels[x]));
        break;
    }
}
