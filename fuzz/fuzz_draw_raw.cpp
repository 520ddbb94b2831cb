// The raw heightmap rasteriser on arbitrary file contents, both ways up.

#include "MemoryFile.h"
#include "terrain/TerrainData.h"

#include <QImage>

#include <cstdint>
#include <cstdlib>

namespace {

constexpr int Side = 257;

// At full size the picture is the file's bytes, missing bytes black. Left uninstrumented, so that
// its comparisons neither slow the fuzzer nor count as coverage.
__attribute__((no_sanitize("coverage"))) void RequireCopy(
    const QImage &view, const uint8_t *data, size_t size, bool flip)
{
    for (int y = 0; y < Side; ++y) {
        const size_t fileRow = size_t(flip ? y : Side - 1 - y);
        const auto *line = reinterpret_cast<const QRgb *>(view.constScanLine(y));
        for (int x = 0; x < Side; ++x) {
            const size_t at = fileRow * Side + size_t(x);
            const int expected = at < size ? data[at] : 0;
            if (line[x] != qRgb(expected, expected, expected))
                std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static MemoryFile file;
    file.write(data, size);

    for (const bool flip : { false, true }) {
        QImage view(Side, Side, QImage::Format_RGB32);
        TerrainHeader header {};
        DrawRawTerrain(file.path(), header, view, flip);
        if (header.XPts != Side || header.YPts != Side || header.HeightScale != 64)
            std::abort();
        RequireCopy(view, data, size, flip);
        QImage thumbnail(64, 64, QImage::Format_BGR888);
        DrawRawTerrain(file.path(), header, thumbnail, flip);
    }
    return 0;
}
