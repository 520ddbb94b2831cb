#include "HeightfieldFile.h"

#include "HeightfieldName.h"

#include <cpl_string.h>
#include <ogr_srs_api.h>

#include <QFile>

#include <cmath>
#include <limits>

namespace {

bool IsElevationType(GDALDataType type)
{
    switch (type) {
    case GDT_Int16:
    case GDT_UInt16:
    case GDT_Int32:
    case GDT_UInt32:
    case GDT_Float32:
    case GDT_Float64:
        return true;
    default:
        return false;
    }
}

// Metres per unit of an elevation unit name as GDAL reports it; 1 for metres or no name.
double ElevationUnitMetres(const char *unit)
{
    const QByteArray name = QByteArray(unit ? unit : "").toLower();
    if (name == "ft" || name == "foot" || name == "feet" || name == "international foot")
        return 0.3048;
    if (name == "us-ft" || name == "us survey foot")
        return 1200.0 / 3937.0;
    return 1;
}

// The mean distance between neighbouring points in metres, from the geotransform and the
// reference system: degrees of a geographic grid become metres at the grid's middle latitude.
// 0 when the file has no geotransform.
double PointSpacingMetres(GDALDatasetH dataset)
{
    double transform[6];
    if (GDALGetGeoTransform(dataset, transform) != CE_None)
        return 0;
    double x = std::hypot(transform[1], transform[4]);
    double y = std::hypot(transform[2], transform[5]);
    if (OGRSpatialReferenceH reference = GDALGetSpatialRef(dataset)) {
        if (OSRIsGeographic(reference)) {
            const double metresPerDegree = OSRGetSemiMajor(reference, nullptr) * M_PI / 180;
            const double middleRow = GDALGetRasterYSize(dataset) / 2.0;
            const double latitude = transform[3] + middleRow * transform[5];
            x *= metresPerDegree * std::cos(latitude * M_PI / 180);
            y *= metresPerDegree;
        } else if (OSRIsProjected(reference)) {
            const double metresPerUnit = OSRGetLinearUnits(reference, nullptr);
            x *= metresPerUnit;
            y *= metresPerUnit;
        }
    }
    const double spacing = (x + y) / 2;
    return std::isfinite(spacing) && spacing > 0 ? spacing : 0;
}

} // namespace

bool IsHeightfieldDataset(GDALDatasetH dataset, const QByteArray &path)
{
    if (!dataset || GDALGetRasterCount(dataset) != 1)
        return false;
    GDALRasterBandH band = GDALGetRasterBand(dataset, 1);
    if (GDALGetRasterColorTable(band))
        return false;
    return IsElevationFormat(path) || IsElevationType(GDALGetRasterDataType(band));
}

HeightfieldFile::HeightfieldFile(const QString &path)
    : m_dataset(OpenCandidate(path))
{
    m_isHeightfield = IsHeightfieldDataset(m_dataset.get(), QFile::encodeName(path));
    if (m_isHeightfield)
        m_band = GDALGetRasterBand(m_dataset.get(), 1);
}

HeightfieldInfo HeightfieldFile::info(bool statistics) const
{
    HeightfieldInfo info;
    if (!m_isHeightfield)
        return info;
    GDALDatasetH dataset = m_dataset.get();
    info.xPoints = GDALGetRasterXSize(dataset);
    info.yPoints = GDALGetRasterYSize(dataset);
    double transform[6];
    if (GDALGetGeoTransform(dataset, transform) == CE_None) {
        info.scaleX = std::abs(transform[1]);
        info.scaleY = std::abs(transform[5]);
    }
    const double spacing = PointSpacingMetres(dataset);
    info.pointSpacing = spacing / ElevationUnitMetres(GDALGetRasterUnitType(m_band));
    int hasNoData = 0;
    info.noData = GDALGetRasterNoDataValue(m_band, &hasNoData);
    info.hasNoData = hasNoData != 0;

    if (!statistics)
        return info;
    // Statistics the file carries are used as they are; otherwise GDAL samples the band (an
    // overview where there is one). Computing them through GDALGetRasterStatistics would store
    // them in a new .aux.xml beside the file, and Orvanel never writes into the user's folders.
    double minimum = 0, maximum = 0, mean, deviation;
    if (GDALGetRasterStatistics(m_band, TRUE, FALSE, &minimum, &maximum, &mean, &deviation)
        != CE_None) {
        double minMax[2] = { 0, 0 };
        if (GDALComputeRasterMinMax(m_band, TRUE, minMax) == CE_None) {
            minimum = minMax[0];
            maximum = minMax[1];
        }
    }
    info.minimum = minimum;
    info.maximum = maximum;
    return info;
}

bool HeightfieldFile::readElevations(int width, int height, std::vector<double> &elevations) const
{
    if (!m_isHeightfield || width <= 0 || height <= 0)
        return false;
    elevations.resize(size_t(width) * size_t(height));
    GDALRasterIOExtraArg extra;
    INIT_RASTERIO_EXTRA_ARG(extra);
    extra.eResampleAlg = GRIORA_NearestNeighbour;
    const GDALDatasetH dataset = m_dataset.get();
    if (GDALRasterIOEx(m_band, GF_Read, 0, 0, GDALGetRasterXSize(dataset),
            GDALGetRasterYSize(dataset), elevations.data(), width, height, GDT_Float64, 0, 0,
            &extra)
        != CE_None)
        return false;

    int hasNoData = 0;
    const double noData = GDALGetRasterNoDataValue(m_band, &hasNoData);
    // A Float32 band's NoData value is matched as a float: -9999.9 in the header is not the
    // double -9999.9 once stored in 32 bits.
    const bool singlePrecision = GDALGetRasterDataType(m_band) == GDT_Float32;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double &value : elevations) {
        if (hasNoData && (singlePrecision ? float(value) == float(noData) : value == noData))
            value = nan;
    }
    return true;
}

QStringList HeightfieldFile::files() const
{
    QStringList paths;
    if (!m_dataset)
        return paths;
    char **list = GDALGetFileList(m_dataset.get());
    for (char **name = list; name && *name; ++name)
        paths.append(QFile::decodeName(*name));
    CSLDestroy(list);
    return paths;
}
