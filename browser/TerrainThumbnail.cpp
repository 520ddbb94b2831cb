/*
 * Draws a file's thumbnail by the kind its name tells: another format's heightfield in colour, a
 * terrain in grey. NewThumbnail supplies the white square that each picture starts from, so a
 * terrain that draws nothing stays white, while a heightfield that fails is swapped for the error
 * picture.
 */
#include "browser/TerrainThumbnail.h"

#include "browser/GridGeometry.h"
#include "heightfieldqt/OtherHeightfields.h"
#include "platform/SystemPaths.h"
#include "terrain/TerrainData.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

namespace {

QImage NewThumbnail(QImage::Format format, qreal ratio)
{
    // At a ratio of 1.5, 64 logical pixels take 96 device pixels. With the ratio set on the image,
    // painters still work in logical coordinates.
    const int side = DevicePixels(ThumbnailSize, ratio);
    QImage thumbnail(side, side, format);
    thumbnail.setDevicePixelRatio(ratio);
    thumbnail.fill(Qt::white);
    return thumbnail;
}

} // namespace

QImage ErrorThumbnail(qreal ratio)
{
    QImage thumbnail = NewThumbnail(QImage::Format_RGB32, ratio);
    QPainter painter(&thumbnail);
    QFont font = QGuiApplication::font();
    font.setPointSize(8);
    painter.setFont(font);
    painter.setPen(QGuiApplication::palette().color(QPalette::WindowText));
    // drawText places the baseline, so the ascent is added to each line's top.
    const int ascent = QFontMetrics(font, &thumbnail).ascent();
    // Each line placed by its top-left corner.
    painter.drawText(QPoint(2, 10 + ascent), QStringLiteral("Error reading"));
    painter.drawText(QPoint(2, 24 + ascent), QStringLiteral("terrain file"));
    return thumbnail;
}

QImage MakeTerrainThumbnail(const QString &path, bool flipVertical, qreal ratio)
{
    if (IsOtherHeightfieldName(path)) {
        // 32 bits, for the colour of the points without data.
        QImage thumbnail = NewThumbnail(QImage::Format_RGB32, ratio);
        return DrawOtherHeightfield(path, thumbnail, PointSource::OverviewsAllowed)
            ? thumbnail
            : ErrorThumbnail(ratio);
    }
    QImage thumbnail = NewThumbnail(QImage::Format_Grayscale8, ratio);
    TerrainHeader header {};
    // Any extension but .TER is drawn as raw, and flipVertical matters to raw files alone.
    if (UpperExtension(path) == QLatin1String(".TER"))
        DrawTerTerrain(path, header, thumbnail);
    else
        DrawRawTerrain(path, header, thumbnail, flipVertical);
    return thumbnail;
}
