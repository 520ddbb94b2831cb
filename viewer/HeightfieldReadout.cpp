#include "viewer/HeightfieldReadout.h"

#include "dialogs/NumberText.h"
#include "heightfieldqt/OtherHeightfields.h"
#include "terrain/TerrainData.h"

#include <algorithm>
#include <cmath>

QString HeightfieldWaterText(int position, const HeightfieldInfo &info)
{
    return QStringLiteral("Water level: ")
        + AltitudeText(float(OtherHeightfieldLevelAltitude(std::abs(position), info)));
}

PointerReadout ReadHeightfieldPointer(
    QPoint pointer, const HeightfieldInfo &info, const std::vector<double> &elevations)
{
    const QPoint point = TerrainPoint(pointer, info.xPoints, info.yPoints);
    const int x = std::clamp(pointer.x(), 0, PreviewSide - 1);
    const int y = std::clamp(pointer.y(), 0, PreviewSide - 1);
    const size_t at = size_t(y) * PreviewSide + size_t(x);
    const double elevation = at < elevations.size() ? elevations[at] : std::nan("");
    return { QStringLiteral("X: %1").arg(point.x()), QStringLiteral("Y: %1").arg(point.y()),
        std::isnan(elevation) ? QStringLiteral("Z: \u2013")
                              : QStringLiteral("Z: ") + AltitudeText(float(elevation)) };
}
