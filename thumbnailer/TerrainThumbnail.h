#pragma once

#include "terrain/TerrainFile.h"

#include <cstdint>
#include <string>
#include <vector>

// An 8-bit grey picture: one level per pixel, row by row from the top.
struct GreyPicture
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> levels;

    bool isNull() const { return width <= 0 || height <= 0; }
};

struct PictureSize
{
    int width, height;
    bool operator==(const PictureSize &) const = default;
};

// The size of a thumbnail `longer` pixels on its longer side for a terrain of xPts × yPts points:
// the shorter side in proportion, rounded to the nearest pixel, and at least one pixel.
PictureSize ThumbnailSize(int xPts, int yPts, int longer);

// The largest thumbnail drawn, on its longer side: its reads stay bounded however large the
// terrain is.
constexpr int LargestThumbnail = 4096;

// An 8-bit grey thumbnail, `longer` pixels on its longer side (1 to LargestThumbnail), of a
// Terragen terrain file (drawn as the browser draws it, its first row at the bottom) or of a
// 257 × 257 raw heightmap (its first row at the top, as the browser's default Flip Vertical shows
// it), read from a source of sourceSize bytes. Which of the two a file is, its content decides: a
// terrain file begins with "TERRAGENTERRAIN ", a raw heightmap is 66049 bytes long. The browser
// draws whatever it is given; a thumbnailer for file managers refuses what is not a whole terrain.
// A null picture, with error telling why, for a source that is neither kind, whose header lacks
// "ALTW" (so the grid cannot be found) or gives a point count of 0, or that ends before its grid
// does.
GreyPicture TerrainThumbnail(
    const PieceReader &source, std::int64_t sourceSize, int longer, std::string &error);
