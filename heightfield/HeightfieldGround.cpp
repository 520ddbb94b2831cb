#include "HeightfieldGround.h"

#include "ElevationUnit.h"

#include <cpl_conv.h>
#include <ogr_srs_api.h>

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

namespace {

// WGS 84's ellipsoid: degrees of a grid without reference system are taken on it.
constexpr double Wgs84SemiMajor = 6378137;
constexpr double Wgs84InverseFlattening = 298.257223563;

struct ReferenceDeleter
{
    void operator()(OGRSpatialReferenceH reference) const { OSRDestroySpatialReference(reference); }
};
using OwnedReference = std::unique_ptr<void, ReferenceDeleter>;

struct TransformDeleter
{
    void operator()(OGRCoordinateTransformationH transform) const
    {
        OCTDestroyCoordinateTransformation(transform);
    }
};
using OwnedTransform = std::unique_ptr<void, TransformDeleter>;

// A grid without reference system whose extent and pixels can only be degrees.
bool LooksLikeDegrees(const HeightfieldInfo &info)
{
    return info.hasGeotransform && !info.rotated && info.scaleX < 0.01 && info.scaleY < 0.01
        && info.west >= -180 && info.east <= 180 && info.south >= -90 && info.north <= 90;
}

int StoredEpsgCode(OGRSpatialReferenceH reference)
{
    const char *authority = OSRGetAuthorityName(reference, nullptr);
    const char *value = OSRGetAuthorityCode(reference, nullptr);
    return authority && value && QByteArray(authority).compare("EPSG", Qt::CaseInsensitive) == 0
        ? QByteArray(value).toInt()
        : 0;
}

// The code a GIS gives the system. A .prj in ESRI's words names no authority, nor does a
// GeoTIFF's compound system of a projection and a vertical datum; PROJ's database recognises
// them, as gdalsrsinfo -e does: its best match, when no other is as sure and it is sure enough.
int EpsgCode(OGRSpatialReferenceH reference)
{
    if (const int stored = StoredEpsgCode(reference))
        return stored;
    int count = 0;
    int *confidences = nullptr;
    OGRSpatialReferenceH *matches = OSRFindMatches(reference, nullptr, &count, &confidences);
    int code = 0;
    if (matches && count > 0 && confidences[0] >= 90
        && (count == 1 || confidences[1] < confidences[0]))
        code = StoredEpsgCode(matches[0]);
    OSRFreeSRSArray(matches);
    CPLFree(confidences);
    return code;
}

// An ellipsoid, and the length on it of a short step between two points given in radians: the
// meridian's and the parallel's radii of curvature at their mean latitude.
struct Ellipsoid
{
    double semiMajor = Wgs84SemiMajor;
    double inverseFlattening = Wgs84InverseFlattening;

    double stepLength(
        double longitude1, double latitude1, double longitude2, double latitude2) const
    {
        const double flattening = inverseFlattening > 0 ? 1 / inverseFlattening : 0;
        const double e2 = flattening * (2 - flattening);
        const double latitude = (latitude1 + latitude2) / 2;
        const double w = 1 - e2 * std::sin(latitude) * std::sin(latitude);
        const double alongParallel = semiMajor / std::sqrt(w) * std::cos(latitude);
        const double alongMeridian = semiMajor * (1 - e2) / (w * std::sqrt(w));
        const double longitudes = std::remainder(longitude2 - longitude1, 2 * M_PI);
        return std::hypot(alongMeridian * (latitude2 - latitude1), alongParallel * longitudes);
    }
};

// The grid's centre point and the four points half a pixel from it along its rows and columns,
// in the geotransform's coordinates: west, east, north and south of the centre for a north-up
// grid.
struct CentreSteps
{
    double x[4];
    double y[4];

    CentreSteps(const double transform[6], const HeightfieldInfo &info)
    {
        const double column = info.xPoints / 2.0, row = info.yPoints / 2.0;
        const double columns[4] = { column - 0.5, column + 0.5, column, column };
        const double rows[4] = { row, row, row - 0.5, row + 0.5 };
        for (int i = 0; i < 4; ++i) {
            x[i] = transform[0] + columns[i] * transform[1] + rows[i] * transform[2];
            y[i] = transform[3] + columns[i] * transform[4] + rows[i] * transform[5];
        }
    }
};

struct Spacing
{
    double x = 0;
    double y = 0;
};

// Metres on the ground between neighbouring points at the grid's centre, along its rows and its
// columns, for points given in longitude and latitude (radians).
Spacing GroundSpacing(const CentreSteps &lonLat, const Ellipsoid &ellipsoid)
{
    return { ellipsoid.stepLength(lonLat.x[0], lonLat.y[0], lonLat.x[1], lonLat.y[1]),
        ellipsoid.stepLength(lonLat.x[2], lonLat.y[2], lonLat.x[3], lonLat.y[3]) };
}

// The same through the reference system's own longitudes and latitudes: a projection's scale
// at the centre is in it (Web Mercator's metres are half a metre on the ground at 60° N). Zero
// where the system has no geographic base or PROJ cannot reach it.
Spacing GroundSpacing(const CentreSteps &steps, OGRSpatialReferenceH reference)
{
    const OwnedReference source(OSRClone(reference));
    const OwnedReference geographic(OSRCloneGeogCS(reference));
    if (!source || !geographic)
        return {};
    OSRSetAxisMappingStrategy(source.get(), OAMS_TRADITIONAL_GIS_ORDER);
    OSRSetAxisMappingStrategy(geographic.get(), OAMS_TRADITIONAL_GIS_ORDER);
    const OwnedTransform transform(OCTNewCoordinateTransformation(source.get(), geographic.get()));
    CentreSteps lonLat = steps;
    if (!transform || !OCTTransform(transform.get(), 4, lonLat.x, lonLat.y, nullptr))
        return {};
    const double radians = OSRGetAngularUnits(geographic.get(), nullptr);
    for (int i = 0; i < 4; ++i) {
        lonLat.x[i] *= radians;
        lonLat.y[i] *= radians;
    }
    OGRErr error = OGRERR_NONE;
    const Ellipsoid ellipsoid { OSRGetSemiMajor(geographic.get(), &error),
        OSRGetInvFlattening(geographic.get(), &error) };
    return error == OGRERR_NONE ? GroundSpacing(lonLat, ellipsoid) : Spacing {};
}

bool Usable(Spacing spacing)
{
    return std::isfinite(spacing.x) && std::isfinite(spacing.y) && spacing.x > 0 && spacing.y > 0;
}

} // namespace

void ReadGround(GDALDatasetH dataset, GDALRasterBandH band, HeightfieldInfo &info)
{
    info.verticalUnit = QString::fromUtf8(GDALGetRasterUnitType(band)).trimmed();
    double transform[6];
    info.hasGeotransform = GDALGetGeoTransform(dataset, transform) == CE_None;
    if (!info.hasGeotransform)
        return;
    std::copy(std::begin(transform), std::end(transform), info.geoTransform.begin());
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

    // Without a way to the ground, a grid's own units are taken as metres.
    double metresPerUnit = 1;
    const CentreSteps steps(transform, info);
    Spacing ground;
    OGRSpatialReferenceH reference = GDALGetSpatialRef(dataset);
    if (reference) {
        info.referenceName = QString::fromUtf8(OSRGetName(reference));
        info.epsgCode = EpsgCode(reference);
        info.verticalDatum = QString::fromUtf8(OSRGetAttrValue(reference, "VERT_DATUM", 0));
        info.degrees = OSRIsGeographic(reference);
        if (OSRIsProjected(reference)) {
            char *unit = nullptr;
            metresPerUnit = OSRGetLinearUnits(reference, &unit);
            info.horizontalUnit = QString::fromUtf8(unit ? unit : "");
        }
        ground = GroundSpacing(steps, reference);
    } else {
        info.degrees = LooksLikeDegrees(info);
    }
    if (!Usable(ground) && info.degrees) {
        CentreSteps radians = steps;
        for (int i = 0; i < 4; ++i) {
            radians.x[i] *= M_PI / 180;
            radians.y[i] *= M_PI / 180;
        }
        ground = GroundSpacing(radians, Ellipsoid {});
    }
    if (!Usable(ground))
        ground = { info.scaleX * metresPerUnit, info.scaleY * metresPerUnit };
    if (info.degrees) {
        info.groundScaleX = ground.x;
        info.groundScaleY = ground.y;
    }
    const double elevationUnit = ElevationUnitMetres(info.verticalUnit).value_or(1);
    const Spacing spacing { ground.x / elevationUnit, ground.y / elevationUnit };
    if (Usable(spacing)) {
        info.pointSpacingX = spacing.x;
        info.pointSpacingY = spacing.y;
    }
}
