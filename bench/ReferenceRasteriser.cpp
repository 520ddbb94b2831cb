/*
 * Draws a terrain or a raw heightmap the long way: each row of the file becomes a row of grey
 * pixels in a full-size working image, which ScaleOver then samples onto the target. Both entry
 * points read through ReadRow in file order, so a row's position in the file comes from the reads
 * before it. A file that cannot be opened, or a header with an empty grid, leaves the target as it
 * was.
 */
#include "ReferenceRasteriser.h"

#include "terrain/GridSampler.h"
#include "terrain/ImageRaster.h"
#include "terrain/TerrainData.h"

#include <QFile>
#include <QImage>

#include <cstring>
#include <vector>

namespace {

void ReadRow(QFile &file, char *row, qint64 size)
{
    qint64 filled = 0;
    // A read may return fewer bytes than asked for, so it is repeated until the row is full; the
    // end of the file or an error stops it, and the rest of the row becomes zeros.
    while (file.isOpen() && filled < size) {
        const qint64 got = file.read(row + filled, size - filled);
        if (got <= 0)
            break;
        filled += got;
    }
    std::memset(row + filled, 0, size_t(size - filled));
}

// Nearest-neighbour scaling of the whole working image over the whole target.
void ScaleOver(const QImage &working, QImage &target)
{
    std::vector<uchar> levels(size_t(target.width()));
    GreyRaster raster;
    if (!GreyRasterOf(target, raster))
        return;
    for (int y = 0; y < target.height(); ++y) {
        // The working image is 32-bit with equal red, green and blue, so the red channel alone
        // gives the grey level.
        const auto *source = reinterpret_cast<const QRgb *>(
            working.constScanLine(NearestSource(y, target.height(), working.height())));
        for (int x = 0; x < target.width(); ++x)
            levels[size_t(x)]
                = uchar(qRed(source[NearestSource(x, target.width(), working.width())]));
        WriteGreyRow(raster, y, levels.data());
    }
}

} // namespace

void ReferenceDrawTer(const QString &path, QImage &target)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    TerrainHeader header {};
    const qint64 dataOffset = ReadTerrainHeader(file, header);
    if (header.XPts == 0 || header.YPts == 0)
        return;
    QImage working(header.XPts, header.YPts, QImage::Format_RGB32);
    std::vector<char> row(size_t(header.XPts) * 2);
    file.seek(dataOffset);
    for (int r = 0; r < header.YPts; ++r) {
        ReadRow(file, row.data(), qint64(row.size()));
        auto *pixels = reinterpret_cast<QRgb *>(working.scanLine(header.YPts - 1 - r));
        for (int c = 0; c < header.XPts; ++c) {
            // Low byte first, the signed height is moved to 0..65535 and cut to its top 8 bits:
            // -32768 gives 0, 0 gives 128 and 32767 gives 255. Points missing from a short file
            // therefore come out as 128, not black.
            const int level = (qint16(quint16(uchar(row[size_t(c) * 2]))
                                   | quint16(uchar(row[size_t(c) * 2 + 1]) << 8))
                                  + 32768)
                / 256;
            pixels[c] = qRgb(level, level, level);
        }
    }
    ScaleOver(working, target);
}

void ReferenceDrawRaw(const QString &path, QImage &target, bool flip)
{
    constexpr int Side = 257;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QImage working(Side, Side, QImage::Format_RGB32);
    std::vector<char> row(Side);
    for (int r = 0; r < Side; ++r) {
        ReadRow(file, row.data(), Side);
        // With flip the file's first row is drawn at the top, without it at the bottom.
        auto *pixels = reinterpret_cast<QRgb *>(working.scanLine(flip ? r : Side - 1 - r));
        for (int c = 0; c < Side; ++c)
            pixels[c] = qRgb(uchar(row[size_t(c)]), uchar(row[size_t(c)]), uchar(row[size_t(c)]));
    }
    ScaleOver(working, target);
}
