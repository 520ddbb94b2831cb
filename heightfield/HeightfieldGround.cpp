#include "HeightfieldGround.h"

#include <ogr_srs_api.h>

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

namespace {

// WGS 84's equatorial radius: degrees of a grid without reference system are taken on it.
constexpr double EarthRadius = 6378137;

struct ReferenceDeleter
{
    void operator()(OGRSpatialReferenceH reference) const { OSRDestroySpatialReference(reference); }
};
using OwnedReference = std::unique_ptr<void, ReferenceDeleter>;

// Metres per unit of an elevation unit name as GDAL reports it; 1 for metres or no name.
double ElevationUnitMetres(const QString &unit)
{
    const QString name = unit.toLower();
    if (name == "ft" || name == "foot" || name == "feet" || name == "international foot")
        return 0.3048;
    if (name == "us-ft" || name == "us survey foot" || name == "us_survey_foot")
        return 1200.0 / 3937.0;
    return 1;
}

// A grid without reference system whose extent and pixels can only be degrees.
bool LooksLikeDegrees(const HeightfieldInfo &info)
{
    return info.hasGeotransform && !info.rotated && info.scaleX < 0.01 && info.scaleY < 0.01
        && info.west >= -180 && info.east <= 180 && info.south >= -90 && info.north <= 90;
}

int EpsgCode(OGRSpatialReferenceH reference)
{
    const auto code = [](OGRSpatialReferenceH from) {
        const char *authority = OSRGetAuthorityName(from, nullptr);
        const char *value = OSRGetAuthorityCode(from, nullptr);
        return authority && value && QByteArray(authority).compare("EPSG", Qt::CaseInsensitive) == 0
            ? QByteArray(value).toInt()
            : 0;
    };
    if (const int stored = code(reference))
        return stored;
    // A .prj in ESRI's words names no authority; the common systems are still recognised.
    const OwnedReference copy(OSRClone(reference));
    return copy && OSRAutoIdentifyEPSG(copy.get()) == OGRERR_NONE ? code(copy.get()) : 0;
}

} // namespace

void ReadGround(GDALDatasetH dataset, GDALRasterBandH band, HeightfieldInfo &info)
{
    info.verticalUnit = QString::fromUtf8(GDALGetRasterUnitType(band)).trimmed();
    double transform[6];
    info.hasGeotransform = GDALGetGeoTransform(dataset, transform) == CE_None;
    if (!info.hasGeotransform)
        return;
    info.rotated = transform[2] != 0 || transform[4] != 0;
    info.scaleX = std::hypot(transform[1], transform[4]);
    info.scaleY = std::hypot(transform[2], transform[5]);
    // The four corners' bounds; for a grid without rotation, its edges.
    const double width = info.xPoints, height = info.yPoints;
    const double xs[]
        = { transform[0], transform[0] + width * transform[1], transform[0] + height * transform[2],
              transform[0] + width * transform[1] + height * transform[2] };
    const double ys[]
        = { transform[3], transform[3] + width * transform[4], transform[3] + height * transform[5],
              transform[3] + width * transform[4] + height * transform[5] };
    info.west = *std::min_element(std::begin(xs), std::end(xs));
    info.east = *std::max_element(std::begin(xs), std::end(xs));
    info.south = *std::min_element(std::begin(ys), std::end(ys));
    info.north = *std::max_element(std::begin(ys), std::end(ys));

    double metresPerUnit = 1;
    double radius = EarthRadius;
    OGRSpatialReferenceH reference = GDALGetSpatialRef(dataset);
    if (reference) {
        info.referenceName = QString::fromUtf8(OSRGetName(reference));
        info.epsgCode = EpsgCode(reference);
        if (OSRIsGeographic(reference)) {
            info.degrees = true;
            radius = OSRGetSemiMajor(reference, nullptr);
        } else if (OSRIsProjected(reference)) {
            char *unit = nullptr;
            metresPerUnit = OSRGetLinearUnits(reference, &unit);
            info.horizontalUnit = QString::fromUtf8(unit ? unit : "");
        }
    } else {
        info.degrees = LooksLikeDegrees(info);
    }

    double groundX = info.scaleX * metresPerUnit;
    double groundY = info.scaleY * metresPerUnit;
    if (info.degrees) {
        const double metresPerDegree = radius * M_PI / 180;
        const double latitude = (info.north + info.south) / 2;
        groundX = info.scaleX * metresPerDegree * std::cos(latitude * M_PI / 180);
        groundY = info.scaleY * metresPerDegree;
        info.groundScaleX = groundX;
        info.groundScaleY = groundY;
    }
    const double spacing = (groundX + groundY) / 2 / ElevationUnitMetres(info.verticalUnit);
    info.pointSpacing = std::isfinite(spacing) && spacing > 0 ? spacing : 0;
}
