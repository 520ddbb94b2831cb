#include "viewer/HeightfieldReadout.h"

#include "dialogs/HeightfieldText.h"
#include "dialogs/NumberText.h"
#include "heightfield/OtherHeightfields.h"
#include "terrain/TerrainData.h"

#include <QImage>

#include <algorithm>
#include <cmath>

QString HeightfieldWaterText(int position, const HeightfieldInfo &info)
{
    return WaterLevelReadout(
        AltitudeText(float(OtherHeightfieldLevelAltitude(std::abs(position), info))));
}

namespace {

const QString None = QStringLiteral("\u2013");

} // namespace

PointerReadout NoHeightfieldPoint()
{
    return { XReadout(None), YReadout(None), ZReadout(None), QString() };
}

PointerReadout ReadHeightfieldPointer(QPoint pointer, const HeightfieldPicture &picture,
    const QImage &base, const HeightfieldInfo &info)
{
    const QPoint pixel = DevicePixelAt(base, pointer);
    if (base.isNull() || pixel.x() >= picture.width || pixel.y() >= picture.height)
        return NoHeightfieldPoint();
    const double elevation
        = picture.elevations[size_t(pixel.y()) * size_t(picture.width) + size_t(pixel.x())];
    const int column = picture.fileColumns[size_t(pixel.x())];
    const int line = picture.fileLines[size_t(pixel.y())];
    return { XReadout(QString::number(column)), YReadout(QString::number(line)),
        ZReadout(std::isnan(elevation) ? None : AltitudeText(float(elevation))),
        MapPositionText(column, line, info) };
}

std::array<QStringList, 4> WidestHeightfieldTexts(const HeightfieldInfo &info)
{
    return { QStringList { XReadout(QString::number(info.xPoints - 1)) },
        QStringList { YReadout(QString::number(info.yPoints - 1)) },
        QStringList { ZReadout(AltitudeText(float(info.minimum))),
            ZReadout(AltitudeText(float(info.maximum))) },
        QStringList { HeightfieldWaterText(0, info), HeightfieldWaterText(-255, info) } };
}
