#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

// An 8-bit grey picture: one level per pixel, row by row from the top.
struct GreyPicture
{
    QSize size;
    QByteArray levels;

    bool isNull() const { return size.isEmpty(); }
};

// The size of a thumbnail `longer` pixels on its longer side for a terrain of xPts × yPts points:
// the shorter side in proportion, rounded to the nearest pixel, and at least one pixel.
QSize ThumbnailSize(int xPts, int yPts, int longer);

// An 8-bit grey thumbnail, `longer` pixels on its longer side, of a Terragen terrain file (drawn
// as the browser draws it, its first row at the bottom) or of a 257 × 257 raw heightmap (its
// first row at the top, as the browser's default Flip Vertical shows it). Which of the two a file
// is, its content decides: a terrain file begins with "TERRAGENTERRAIN ", a raw heightmap is
// 66049 bytes long. The browser draws whatever it is given; a thumbnailer for file managers
// refuses what is not a whole terrain. A null picture, with error telling why, for a file that is
// missing or cannot be opened, that is neither kind, whose header lacks "ALTW" (so the grid
// cannot be found) or gives a point count of 0, or that ends before its grid does.
GreyPicture TerrainThumbnail(const QString &path, int longer, QString &error);
