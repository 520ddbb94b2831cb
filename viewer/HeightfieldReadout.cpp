#include "viewer/HeightfieldReadout.h"

#include "dialogs/NumberText.h"
#include "heightfield/OtherHeightfields.h"
#include "terrain/TerrainData.h"

#include <QImage>

#include <algorithm>
#include <cmath>

QString HeightfieldWaterText(int position, const HeightfieldInfo &info)
{
    return QStringLiteral("Water level: ")
        + AltitudeText(float(OtherHeightfieldLevelAltitude(std::abs(position), info)));
}

PointerReadout ReadHeightfieldPointer(
    QPoint pointer, const HeightfieldPicture &picture, const QImage &base)
{
    const QString none = QStringLiteral("\u2013");
    const QPoint pixel = DevicePixelAt(base, pointer);
    if (base.isNull() || pixel.x() >= picture.width || pixel.y() >= picture.height)
        return { QStringLiteral("X: ") + none, QStringLiteral("Y: ") + none,
            QStringLiteral("Z: ") + none };
    const double elevation
        = picture.elevations[size_t(pixel.y()) * size_t(picture.width) + size_t(pixel.x())];
    return { QStringLiteral("X: %1").arg(picture.columns[size_t(pixel.x())]),
        QStringLiteral("Y: %1").arg(picture.rows[size_t(pixel.y())]),
        QStringLiteral("Z: ") + (std::isnan(elevation) ? none : AltitudeText(float(elevation))) };
}

std::array<QStringList, 4> WidestHeightfieldTexts(const HeightfieldInfo &info)
{
    return { QStringList { QStringLiteral("X: %1").arg(info.xPoints - 1) },
        QStringList { QStringLiteral("Y: %1").arg(info.yPoints - 1) },
        QStringList { QStringLiteral("Z: ") + AltitudeText(float(info.minimum)),
            QStringLiteral("Z: ") + AltitudeText(float(info.maximum)) },
        QStringList { HeightfieldWaterText(0, info), HeightfieldWaterText(-255, info) } };
}
