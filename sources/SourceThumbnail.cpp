#include "sources/SourceThumbnail.h"

#include "terrain/TerrainData.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include <algorithm>

QImage BlankThumbnail(QImage::Format format, qreal ratio)
{
    const int side = DevicePixels(ThumbnailSize, ratio);
    QImage thumbnail(side, side, format);
    thumbnail.setDevicePixelRatio(ratio);
    thumbnail.fill(Qt::white);
    return thumbnail;
}

QImage ErrorThumbnail(qreal ratio)
{
    QImage thumbnail = BlankThumbnail(QImage::Format_RGB32, ratio);
    QPainter painter(&thumbnail);
    // The browser's 8-point font, a little smaller where the system's font is too wide for the
    // thumbnail (DejaVu Sans is wider than the 8-point fonts this layout was made for).
    QFont font = QGuiApplication::font();
    font.setPointSizeF(8);
    // Drawn on the workers' threads too: translate() may be called from any thread.
    //: Two lines of a thumbnail 64 pixels wide, for a file that cannot be read
    const QString lines[] = { QCoreApplication::translate("SourceThumbnail", "Error reading"),
        //: The second line, under "Error reading"
        QCoreApplication::translate("SourceThumbnail", "terrain file") };
    const auto widest = [&] {
        const QFontMetrics metrics(font, &thumbnail);
        return std::max(metrics.horizontalAdvance(lines[0]), metrics.horizontalAdvance(lines[1]));
    };
    while (widest() > ThumbnailSize - 4 && font.pointSizeF() > 5)
        font.setPointSizeF(font.pointSizeF() - 0.25);
    painter.setFont(font);
    painter.setPen(QGuiApplication::palette().color(QPalette::WindowText));
    const int ascent = QFontMetrics(font, &thumbnail).ascent();
    // Each line placed by its top-left corner.
    painter.drawText(QPoint(2, 10 + ascent), lines[0]);
    painter.drawText(QPoint(2, 24 + ascent), lines[1]);
    return thumbnail;
}
