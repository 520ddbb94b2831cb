// Thumbnails are small and grey, so a PNG of them is one header, one block of zlib data with
// no row filtering, and the end; written here, it keeps the thumbnailer free of QtGui.
#include "GreyPng.h"

#include <zlib.h>

namespace {

void AppendBigEndian(QByteArray &bytes, quint32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(char((value >> shift) & 0xff));
}

// A chunk: its data's length, its type, its data and the CRC-32 of type and data.
void AppendChunk(QByteArray &png, const char *type, const QByteArray &data)
{
    AppendBigEndian(png, quint32(data.size()));
    const qsizetype typeAt = png.size();
    png.append(type, 4);
    png.append(data);
    const auto *typeAndData = reinterpret_cast<const Bytef *>(png.constData() + typeAt);
    AppendBigEndian(
        png, quint32(crc32_z(crc32_z(0, nullptr, 0), typeAndData, size_t(4 + data.size()))));
}

} // namespace

QByteArray GreyPng(const uchar *levels, int width, int height, qsizetype bytesPerLine)
{
    QByteArray header;
    AppendBigEndian(header, quint32(width));
    AppendBigEndian(header, quint32(height));
    // Bit depth 8, colour type 0 (grey), deflate, standard filtering, no interlacing.
    header.append("\x08\x00\x00\x00\x00", 5);

    // Each row starts with its filter type, 0 (none).
    QByteArray rows;
    rows.reserve(qsizetype(height) * (width + 1));
    for (int y = 0; y < height; ++y) {
        rows.append('\0');
        rows.append(reinterpret_cast<const char *>(levels + y * bytesPerLine), width);
    }
    QByteArray compressed(qsizetype(compressBound(uLong(rows.size()))), Qt::Uninitialized);
    auto compressedSize = uLongf(compressed.size());
    if (compress2(reinterpret_cast<Bytef *>(compressed.data()), &compressedSize,
            reinterpret_cast<const Bytef *>(rows.constData()), uLong(rows.size()),
            Z_DEFAULT_COMPRESSION)
        != Z_OK)
        return {};
    compressed.truncate(qsizetype(compressedSize));

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", compressed);
    AppendChunk(png, "IEND", {});
    return png;
}
