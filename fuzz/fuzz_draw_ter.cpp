// The terrain rasteriser on arbitrary file contents, onto a thumbnail and a viewer image.

#include "MemoryFile.h"
#include "terrain/TerrainData.h"

#include <QImage>

#include <cstdint>
#include <cstdlib>

namespace {

// A drawn terrain is grey everywhere: the three channels agree. The check itself is left
// uninstrumented, so that its comparisons neither slow the fuzzer nor count as coverage.
__attribute__((no_sanitize("coverage"))) void RequireGrey(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            if (qRed(line[x]) != qGreen(line[x]) || qGreen(line[x]) != qBlue(line[x]))
                std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static MemoryFile file;
    file.write(data, size);

    QImage thumbnail(64, 64, QImage::Format_BGR888);
    thumbnail.fill(Qt::white);
    TerrainHeader header {};
    DrawTerTerrain(file.path(), header, thumbnail);
    RequireGrey(thumbnail);

    QImage view(257, 257, QImage::Format_RGB32);
    view.fill(Qt::white);
    TerrainHeader again {};
    DrawTerTerrain(file.path(), again, view);
    if (again.XPts != header.XPts || again.YPts != header.YPts)
        std::abort();
    RequireGrey(view);
    return 0;
}
