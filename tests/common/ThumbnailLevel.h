#pragma once

#include <QImage>

// The grey level of a thumbnail that is one level throughout, else -1.
inline int ThumbnailLevel(const QImage &image)
{
    if (image.isNull())
        return -1;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const QRgb first = rgb.pixel(0, 0);
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x) {
            if (rgb.pixel(x, y) != first)
                return -1;
        }
    }
    return qRed(first) == qGreen(first) && qGreen(first) == qBlue(first) ? qRed(first) : -1;
}
