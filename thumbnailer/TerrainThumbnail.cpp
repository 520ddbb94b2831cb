/*
 * Draws a grey thumbnail of a terrain source, recognising the format first by its leading bytes
 * and then by its size. The header block is read once, serving both the identification check and
 * the header parsing. A black picture of the final size is then allocated, and the grid is drawn
 * into it through a raster pointing at its levels. A refusal returns an empty picture and sets
 * error.
 */
#include "TerrainThumbnail.h"

#include "terrain/TerrainFile.h"
#include "terrain/TerrainRaster.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char TerrainIdentification[] = "TERRAGENTERRAIN ";
constexpr int IdentificationSize = sizeof TerrainIdentification - 1;
// The grid offset that a header without "ALTW" gives.
constexpr std::int64_t OffsetWithoutAltw = 4;

GreyPicture BlackPicture(PictureSize size)
{
    return { size.width, size.height,
        std::vector<unsigned char>(size_t(size.width) * size.height) };
}

GreyRaster RasterOf(GreyPicture &picture)
{
    // The raster borrows the picture's levels, so the picture must outlive it and keep its vector
    // unresized.
    return { picture.levels.data(), picture.width, picture.height, picture.width,
        GreyRaster::Layout::Grey8 };
}

GreyPicture TerThumbnail(const PieceReader &file, const unsigned char *block, std::int64_t fileSize,
    int longer, std::string &error)
{
    TerrainHeader header {};
    const std::int64_t dataOffset = ParseHeaderBlock(block, header);
    if (dataOffset == OffsetWithoutAltw) {
        error = "the terrain header has no ALTW chunk, so its grid cannot be found";
        return {};
    }
    const auto xPts = std::to_string(header.XPts);
    const auto yPts = std::to_string(header.YPts);
    if (header.XPts == 0 || header.YPts == 0) {
        error = "the terrain has " + xPts + " × " + yPts + " points";
        return {};
    }
    // Two bytes per point, widened before multiplying: 513 × 513 points need 526338 bytes after
    // dataOffset. Checked before drawing, since zero-filled reads would hide a short file.
    const std::int64_t needed = dataOffset + std::int64_t(header.XPts) * header.YPts * 2;
    if (fileSize < needed) {
        error = "the file ends before its " + xPts + " × " + yPts + " grid does ("
            + std::to_string(fileSize) + " of " + std::to_string(needed) + " bytes)";
        return {};
    }
    GreyPicture picture = BlackPicture(ThumbnailSize(header.XPts, header.YPts, longer));
    DrawTerGrid(file, header, dataOffset, RasterOf(picture), SmallReadBatch);
    return picture;
}

} // namespace

PictureSize ThumbnailSize(int xPts, int yPts, int longer)
{
    const auto shorter = [longer](std::int64_t shortSide, std::int64_t longSide) {
        // Rounds to nearest in integers: 1000 × 300 at longer 256 gives 154600 / 2000 = 77. Very
        // thin grids would round to 0, hence the minimum of 1.
        return int(std::max<std::int64_t>(1, (2 * shortSide * longer + longSide) / (2 * longSide)));
    };
    if (xPts >= yPts)
        return { longer, shorter(yPts, xPts) };
    return { shorter(xPts, yPts), longer };
}

GreyPicture TerrainThumbnail(
    const PieceReader &source, std::int64_t sourceSize, int longer, std::string &error)
{
    unsigned char block[HeaderBlockSize];
    source.readZeroFilled(0, reinterpret_cast<char *>(block), HeaderBlockSize);
    if (std::memcmp(block, TerrainIdentification, IdentificationSize) == 0)
        return TerThumbnail(source, block, sourceSize, longer, error);
    // Without the identification, only the exact size marks a raw grid.
    if (sourceSize == RawFileSize) {
        GreyPicture picture = BlackPicture({ longer, longer });
        DrawRawGrid(source, RasterOf(picture), true, SmallReadBatch);
        return picture;
    }
    error = "neither a Terragen terrain file nor a 257 × 257 raw heightmap";
    return {};
}
