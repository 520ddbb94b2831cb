#pragma once

#include <QImage>
#include <QString>

class QPainter;
class QRect;

// The name under a thumbnail: a terrain's name less its extension, a heightfield of another
// format's name with it.
QString ThumbnailCaption(const QString &path);

// Draws one entry's cell of the thumbnail grid over the cell's default painting, in the painter's
// font, pen and background: the thumbnail (none while it is not made yet) 16 pixels in and 2 down,
// its mark ("R" for a raw heightmap) at (4, 2), and its caption centred on a line 26
// pixels above the cell's bottom, or when it is 96 pixels wide or wider, broken into two lines 26
// and 14 pixels above it. cell is the cell's rectangle without its grid lines.
void DrawThumbnailCell(
    QPainter &painter, const QRect &cell, const QString &path, const QImage &thumbnail);
