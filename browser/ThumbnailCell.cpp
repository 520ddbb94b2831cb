/*
 * Paints a grid cell from its path and picture. The file's source supplies the caption and mark,
 * so a cell without a thumbnail yet still shows both. Drawing adds to what is already in the cell
 * and clears nothing.
 */
#include "browser/ThumbnailCell.h"

#include "browser/GridGeometry.h"

#include "sources/HeightfieldSource.h"

#include <QPainter>

QString ThumbnailCaption(const QString &path)
{
    return OpenHeightfieldSource(path)->caption();
}

void DrawThumbnailCell(
    QPainter &painter, const QRect &cell, const QString &path, const QImage &thumbnail)
{
    if (!thumbnail.isNull())
        painter.drawImage(
            QPoint(cell.left() + (ThumbColWidth - ThumbnailSize) / 2, cell.top() + 2), thumbnail);

    const auto source = OpenHeightfieldSource(path);
    const QString caption = source->caption();
    const QFontMetrics metrics = painter.fontMetrics();
    // Text is placed by its top-left corner.
    const auto write = [&](int left, int top, const QString &text) {
        painter.drawText(QPoint(left, top + metrics.ascent()), text);
    };
    if (const QString mark = source->mark(); !mark.isEmpty())
        write(cell.left() + 4, cell.top() + 2, mark);

    const int centre = cell.left() + ThumbColWidth / 2;
    const int bottom = cell.top() + cell.height(); // just below the cell
    const int width = metrics.horizontalAdvance(caption);
    // A caption 50 pixels wide starts 48 - 25 = 23 pixels from the cell's left; one of exactly 96
    // is split.
    if (width < ThumbColWidth) {
        write(centre - width / 2, bottom - 26, caption);
        return;
    }
    const int split = CaptionSplitPoint(caption);
    const QString line1 = caption.left(split);
    const QString line2 = caption.mid(split);
    // Each half is centred by its own width, so the two lines may start at different places.
    write(centre - metrics.horizontalAdvance(line2) / 2, bottom - 14, line2);
    write(centre - metrics.horizontalAdvance(line1) / 2, bottom - 26, line1);
}
