#include "browser/ThumbnailCell.h"

#include "browser/GridGeometry.h"

#include "heightfield/TerrainKind.h"
#include "platform/SystemPaths.h"

#include <QPainter>

QString ThumbnailCaption(const QString &path)
{
    // shared.asc and shared.bil can only be told apart by their extensions.
    return KindOfTerrain(path) == TerrainKind::OtherHeightfield ? FileNamePart(path)
                                                                : BaseNamePart(path);
}

void DrawThumbnailCell(
    QPainter &painter, const QRect &cell, const QString &path, const QImage &thumbnail)
{
    if (!thumbnail.isNull())
        painter.drawImage(
            QPoint(cell.left() + (ThumbColWidth - ThumbnailSize) / 2, cell.top() + 2), thumbnail);

    const QString caption = ThumbnailCaption(path);
    const QFontMetrics metrics = painter.fontMetrics();
    // Text is placed by its top-left corner.
    const auto write = [&](int left, int top, const QString &text) {
        painter.drawText(QPoint(left, top + metrics.ascent()), text);
    };
    if (KindOfTerrain(path) == TerrainKind::Raw)
        write(cell.left() + 4, cell.top() + 2, QStringLiteral("R"));

    const int centre = cell.left() + ThumbColWidth / 2;
    const int bottom = cell.top() + cell.height(); // just below the cell
    const int width = metrics.horizontalAdvance(caption);
    if (width < ThumbColWidth) {
        write(centre - width / 2, bottom - 26, caption);
        return;
    }
    const int split = CaptionSplitPoint(caption);
    const QString line1 = caption.left(split);
    const QString line2 = caption.mid(split);
    write(centre - metrics.horizontalAdvance(line2) / 2, bottom - 14, line2);
    write(centre - metrics.horizontalAdvance(line1) / 2, bottom - 26, line1);
}
