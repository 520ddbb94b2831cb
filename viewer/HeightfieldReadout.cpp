#include "viewer/HeightfieldReadout.h"

#include "dialogs/NumberText.h"
#include "heightfieldqt/OtherHeightfields.h"
#include "terrain/TerrainData.h"

#include <QImage>

#include <algorithm>
#include <cmath>

QString HeightfieldWaterText(int position, const HeightfieldInfo &info)
{
    return QStringLiteral("Water level: ")
        + AltitudeText(float(OtherHeightfieldLevelAltitude(std::abs(position), info)));
}

PointerReadout ReadHeightfieldPointer(QPoint pointer, const HeightfieldInfo &info,
    const std::vector<double> &elevations, const QImage &base)
{
    const QPoint point = TerrainPoint(pointer, info.xPoints, info.yPoints);
    const QPoint pixel = DevicePixelAt(base, pointer);
    const size_t at = size_t(pixel.y()) * size_t(base.width()) + size_t(pixel.x());
    const double elevation = at < elevations.size() ? elevations[at] : std::nan("");
    return { QStringLiteral("X: %1").arg(point.x()), QStringLiteral("Y: %1").arg(point.y()),
        std::isnan(elevation) ? QStringLiteral("Z: \u2013")
                              : QStringLiteral("Z: ") + AltitudeText(float(elevation)) };
}
