#include "TerrainPlan.h"

#include "terrain/ElevationRowsError.h"
#include "terrain/TerrainWriter.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>
#include <limits>

namespace {

constexpr int MostTerrainPoints = std::numeric_limits<std::uint16_t>::max();

QString Metres(double metres)
{
    const QLocale locale;
    if (metres >= 10)
        return locale.toString(metres, 'f', 1) + QStringLiteral(" m");
    if (metres >= 1)
        return locale.toString(metres, 'f', 2) + QStringLiteral(" m");
    return locale.toString(metres, 'g', 3) + QStringLiteral(" m");
}

} // namespace

TerrainPlan PlanGrid(const ElevationRows &rows, int size)
{
    TerrainPlan plan;
    if (!rows.error().empty()) {
        plan.problem = ElevationRowsError(rows);
        return plan;
    }
    if (rows.columns() < 2 || rows.rows() < 2) {
        plan.problem = QCoreApplication::translate("TerrainPlan",
            "It has fewer than two points along a side: a terrain needs at least two each way.");
        return plan;
    }
    plan.columns = size > 0 ? size : rows.columns();
    plan.rows = size > 0 ? size : rows.rows();
    plan.spacingAssumed = !(rows.spacingX() > 0 && rows.spacingY() > 0);
    const double ownX = plan.spacingAssumed ? DefaultPointSpacing : rows.spacingX();
    const double ownY = plan.spacingAssumed ? DefaultPointSpacing : rows.spacingY();
    plan.spacingX = ownX * (rows.columns() - 1) / (plan.columns - 1);
    plan.spacingY = ownY * (rows.rows() - 1) / (plan.rows - 1);
    plan.lowest = rows.lowest();
    plan.highest = rows.highest();
    return plan;
}

TerrainPlan PlanTerrain(const ElevationRows &rows, int size)
{
    TerrainPlan plan = PlanGrid(rows, size);
    if (!plan.problem.isEmpty())
        return plan;
    if (plan.columns > MostTerrainPoints || plan.rows > MostTerrainPoints) {
        plan.problem = QCoreApplication::translate("TerrainPlan",
            "A terrain holds at most %n points a side; choose a smaller size.", nullptr,
            MostTerrainPoints);
        return plan;
    }
    // Terragen takes heights in units of the x spacing, as it writes its own terrains.
    const auto scaleZ = float(plan.spacingX);
    const std::optional<AltitudeScale> scale
        = FinestAltitudeScale(plan.lowest, plan.highest, scaleZ);
    if (!scale) {
        plan.problem = QCoreApplication::translate(
            "TerrainPlan", "Its elevations span too far for a terrain at this point spacing.");
        return plan;
    }
    plan.header = WrittenTerrainHeader(
        plan.columns, plan.rows, float(plan.spacingX), float(plan.spacingY), scaleZ, *scale);
    return plan;
}

QString DescribeTerrainPlan(const TerrainPlan &plan)
{
    const QLocale locale;
    const QString spacing = std::abs(plan.spacingX - plan.spacingY) <= 1e-6 * plan.spacingX
        ? Metres(plan.spacingX)
        : Metres(plan.spacingX) + QStringLiteral(" × ") + Metres(plan.spacingY);
    //: %1 × %2 points, %3 the distance between neighbouring points, from %4 m to %5 m high
    const QString known
        = QCoreApplication::translate("TerrainPlan", "%1 × %2 points, %3 apart, %4 m to %5 m");
    //: The heightfield does not say how far apart its points lie: %3 is taken for it
    const QString assumed = QCoreApplication::translate(
        "TerrainPlan", "%1 × %2 points, %3 apart (assumed), %4 m to %5 m");
    return (plan.spacingAssumed ? assumed : known)
        .arg(locale.toString(plan.columns), locale.toString(plan.rows), spacing,
            locale.toString(qRound64(plan.lowest)), locale.toString(qRound64(plan.highest)));
}
