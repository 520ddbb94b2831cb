#include "TerrainPlan.h"

#include "terrain/ElevationRowsError.h"
#include "terrain/TerrainWriter.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>
#include <limits>
#include <utility>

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

// Metres between the rows' own points along a row and down a column: Terragen's default where
// they do not say.
std::pair<double, double> OwnSpacing(const ElevationRows &rows)
{
    if (rows.spacingX() > 0 && rows.spacingY() > 0)
        return { rows.spacingX(), rows.spacingY() };
    return { DefaultPointSpacing, DefaultPointSpacing };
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
    const auto [ownX, ownY] = OwnSpacing(rows);
    plan.spacingX = ownX * (rows.columns() - 1) / (plan.columns - 1);
    plan.spacingY = ownY * (rows.rows() - 1) / (plan.rows - 1);
    plan.lowest = rows.lowest();
    plan.highest = rows.highest();
    plan.unknownUnit = QString::fromStdString(rows.unknownUnit());
    return plan;
}

namespace {

// Points along a side of length extent at spacing, both ends kept.
int PointsAlong(double extent, double spacing)
{
    return int(std::lround(extent / spacing)) + 1;
}

// Lays the plan's grid onto square points over the ground of the rows, as PlanTerrain says.
void SquarePoints(TerrainPlan &plan, const ElevationRows &rows, int size)
{
    const auto [ownX, ownY] = OwnSpacing(rows);
    const double extentX = ownX * (rows.columns() - 1);
    const double extentY = ownY * (rows.rows() - 1);
    plan.squaredPoints = std::abs(ownX - ownY) > 1e-6 * std::max(ownX, ownY);
    double spacing = 0;
    if (size > 0) {
        spacing = std::max(extentX, extentY) / (size - 1);
    } else if (plan.squaredPoints) {
        const int most = std::max({ TerragenSizes.back(), rows.columns(), rows.rows() });
        spacing = std::max(std::min(ownX, ownY), std::max(extentX, extentY) / (most - 1));
    } else {
        spacing = ownX;
    }
    plan.columns = std::max(PointsAlong(extentX, spacing), 2);
    plan.rows = std::max(PointsAlong(extentY, spacing), 2);
    // The side that keeps its own spacing, or the longer one, keeps the spacing exactly; the
    // other's differs by under half a point over its whole length.
    plan.spacingX = plan.spacingY = spacing;
}

} // namespace

TerrainPlan PlanTerrain(const ElevationRows &rows, int size)
{
    TerrainPlan plan = PlanGrid(rows, size);
    if (!plan.problem.isEmpty())
        return plan;
    SquarePoints(plan, rows, size);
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
    plan.header = WrittenTerrainHeader(plan.columns, plan.rows, scaleZ, scaleZ, scaleZ, *scale);
    return plan;
}

ElevationRows &RowsAsPlanned(
    ElevationRows &rows, const TerrainPlan &plan, std::optional<ResampledRows> &resampled)
{
    if (plan.columns == rows.columns() && plan.rows == rows.rows())
        return rows;
    resampled.emplace(rows, plan.columns, plan.rows);
    return *resampled;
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
    //: Its points lie further apart one way than the other: they are resampled so that they lie
    //: %3 apart both ways
    const QString squared = QCoreApplication::translate(
        "TerrainPlan", "%1 × %2 points, resampled to square points %3 apart, %4 m to %5 m");
    const QString line
        = (plan.spacingAssumed       ? assumed
                : plan.squaredPoints ? squared
                                     : known)
              .arg(locale.toString(plan.columns), locale.toString(plan.rows), spacing,
                  locale.toString(qRound64(plan.lowest)), locale.toString(qRound64(plan.highest)));
    if (plan.unknownUnit.isEmpty())
        return line;
    //: %1 says what will be written; %2 is the unit the file names for its elevations, which
    //: is no length Orvanel knows
    return QCoreApplication::translate(
        "TerrainPlan", "%1; its elevations are in “%2”, an unknown unit, taken as metres")
        .arg(line, plan.unknownUnit);
}
