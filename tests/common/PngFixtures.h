#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <cstring>

// PNG files for the tests of what reads them: real ones from Qt's writer, and damaged ones made
// from them.
namespace pngfixtures {

// A whole 16-bit greyscale PNG of side × side points, as elevation PNGs are stored.
inline QByteArray ElevationPng(int side = 8)
{
    QImage image(side, side, QImage::Format_Grayscale16);
    image.fill(Qt::gray);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A chunk's length and type as they stand before its data.
inline QByteArray ChunkHead(quint32 length, const char type[4])
{
    const char bytes[]
        = { char(length >> 24), char(length >> 16), char(length >> 8), char(length) };
    return QByteArray(bytes, 4) + QByteArray(type, 4);
}

// The signature and the IHDR chunk of a PNG (its first 33 bytes), then a text chunk that claims
// length bytes and holds five: 46 bytes that a decoder would allocate 2 GiB for.
inline QByteArray ClaimingPng(const QByteArray &png = ElevationPng(), quint32 length = 0x7fffffff)
{
    return png.left(33) + ChunkHead(length, "tEXt") + "Title";
}

} // namespace pngfixtures
