#include "HeightfieldFile.h"

#include "FileSystem.h"
#include "GdalFileGate.h"
#include "HeightfieldGround.h"
#include "HeightfieldName.h"
#include "pngchunks/PngChunks.h"

#include <QCoreApplication>
#include <QFile>

#include <cpl_error.h>
#include <cpl_string.h>

#include <cmath>
#include <cstring>

namespace {

// What one read may hold at once: a block of the band (GDAL reads whole blocks) and a row of it
// as doubles (the viewer reads rows whole). GDAL's block cache is as large; no heightfield needs
// more, and a file of a few bytes can claim gigabytes.
constexpr qint64 MostBytesAtOnce = qint64(64) << 20;

QString ClaimsMoreThanItHolds(const QString &what)
{
    //: "It" is the file; %1 says what it claims, as "blocks of 256 × 256 points"
    return QCoreApplication::translate("HeightfieldFile", "It claims more than it holds: %1.")
        .arg(what);
}

// Why reading the band would take more than MostBytesAtOnce, or nothing when it would not.
QString TooLargeToRead(GDALRasterBandH band)
{
    const qint64 sampleBytes = GDALGetDataTypeSizeBytes(GDALGetRasterDataType(band));
    int blockWidth = 0, blockHeight = 0;
    GDALGetBlockSize(band, &blockWidth, &blockHeight);
    if (qint64(blockWidth) * blockHeight * sampleBytes > MostBytesAtOnce)
        return ClaimsMoreThanItHolds(
            QCoreApplication::translate("HeightfieldFile", "blocks of %1 × %2 points")
                .arg(blockWidth)
                .arg(blockHeight));
    const qint64 width = GDALGetRasterBandXSize(band);
    if (width * qint64(sizeof(double)) > MostBytesAtOnce)
        return ClaimsMoreThanItHolds(QCoreApplication::translate(
            "HeightfieldFile", "rows of %n points", nullptr, int(width)));
    return {};
}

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

// The alpha band after the elevations (what gdalwarp -dstalpha writes), or null.
GDALRasterBandH AlphaBand(GDALDatasetH dataset)
{
    if (GDALGetRasterCount(dataset) != 2)
        return nullptr;
    GDALRasterBandH alpha = GDALGetRasterBand(dataset, 2);
    return GDALGetRasterColorInterpretation(alpha) == GCI_AlphaBand ? alpha : nullptr;
}

// An elevation band alone, or followed by an alpha band that marks where it has data.
bool HasElevationBands(GDALDatasetH dataset)
{
    return GDALGetRasterCount(dataset) == 1 || AlphaBand(dataset);
}

// A band of a picture's type holds elevations when it says so: a unit, or a scale or offset that
// turns its values into heights.
bool DeclaresElevations(GDALRasterBandH band)
{
    int hasScale = 0;
    int hasOffset = 0;
    const double scale = GDALGetRasterScale(band, &hasScale);
    const double offset = GDALGetRasterOffset(band, &hasOffset);
    const char *unit = GDALGetRasterUnitType(band);
    return (unit && *unit) || (hasScale && scale != 1) || (hasOffset && offset != 0);
}

// Whether one point of the band, the whole band decimated into it, reads: GDAL opens an overview
// that names other files (a VRT's sources) only when it is read, and fails if they are refused.
bool ReadsAPoint(GDALRasterBandH band)
{
    double point = 0;
    return GDALRasterIO(band, GF_Read, 0, 0, GDALGetRasterBandXSize(band),
               GDALGetRasterBandYSize(band), &point, 1, 1, GDT_Float64, 0, 0)
        == CE_None;
}

// Whether the band is the file's own or in a format GDAL writes overviews and masks in: a
// GeoTIFF (.ovr, .msk) or an Erdas Imagine file (.aux). Any other (a VRT saved as x.tif.ovr)
// names other files, which GDAL would open only as they are read.
bool IsOwnOrGdalWritten(GDALRasterBandH band, GDALDatasetH dataset)
{
    GDALDatasetH holder = GDALGetBandDataset(band);
    GDALDriverH driver = holder ? GDALGetDatasetDriver(holder) : nullptr;
    if (!driver || driver == GDALGetDatasetDriver(dataset))
        return true;
    const char *name = GDALGetDriverShortName(driver);
    return std::strcmp(name, "GTiff") == 0 || std::strcmp(name, "HFA") == 0;
}

// Whether the band's overviews are all GDAL's to read: none names a file the gate refused
// (an .aux.xml's OVERVIEW_FILE of a URL, a FIFO), none is of another kind or larger than the
// grid itself (a VRT claiming a huge size), and each reads.
bool OverviewsAreReadable(
    GDALRasterBandH band, GDALDatasetH dataset, const GdalRefusalLog &refusals)
{
    const size_t refusedBefore = refusals.refused().size();
    const int count = GDALGetOverviewCount(band);
    bool readable = true;
    for (int i = 0; i < count && readable; ++i) {
        GDALRasterBandH overview = GDALGetOverview(band, i);
        readable = overview && IsOwnOrGdalWritten(overview, dataset)
            && GDALGetRasterBandXSize(overview) <= GDALGetRasterBandXSize(band)
            && GDALGetRasterBandYSize(overview) <= GDALGetRasterBandYSize(band)
            && ReadsAPoint(overview);
    }
    return readable && refusals.refused().size() == refusedBefore;
}

} // namespace

bool IsHeightfieldDataset(GDALDatasetH dataset, const QByteArray &path)
{
    if (!dataset || !HasElevationBands(dataset))
        return false;
    GDALRasterBandH band = GDALGetRasterBand(dataset, 1);
    if (GDALGetRasterColorTable(band))
        return false;
    return IsElevationFormat(path) || IsElevationType(GDALGetRasterDataType(band))
        || DeclaresElevations(band);
}

HeightfieldFile::HeightfieldFile(const QString &path)
    : m_path(GdalFileName(path))
{
    CPLErrorReset();
    const GdalRefusalLog refusals;
    open(path, refusals);
    m_refused = QList<RefusedFile>(refusals.refused().begin(), refusals.refused().end());
}

void HeightfieldFile::open(const QString &path, const GdalRefusalLog &refusals)
{
    // GDAL's PNG driver would allocate what a chunk claims before finding the file short.
    // Unbuffered, the walk reads the chunks' headers alone, not the pictures between them.
    if (HasPngExtension(m_path)) {
        QFile png(path);
        if (png.open(QIODevice::ReadOnly | QIODevice::Unbuffered) && !PngChunksFit(png)) {
            //: A PNG chunk
            m_openError = ClaimsMoreThanItHolds(
                QCoreApplication::translate("HeightfieldFile", "a chunk longer than the file"));
            return;
        }
    }
    m_dataset = OpenElevations(path, m_asciiGridType);
    m_isHeightfield = IsHeightfieldDataset(m_dataset.get(), m_path);
    if (!m_isHeightfield) {
        //: "It" is the file
        m_openError = m_dataset ? QCoreApplication::translate(
                          "HeightfieldFile", "It holds no elevation band GDAL can read.")
                                : LastGdalMessage(QCoreApplication::translate(
                                    "HeightfieldFile", "GDAL cannot read it as a heightfield."));
        return;
    }
    m_band = GDALGetRasterBand(m_dataset.get(), 1);
    m_openError = TooLargeToRead(m_band);
    if (!m_openError.isEmpty()) {
        m_isHeightfield = false;
        m_band = nullptr;
        return;
    }
    // Then the points come from the grid itself, which GDAL opens again without overviews; its
    // own are not told from those its side files name.
    if (!OverviewsAreReadable(m_band, m_dataset.get(), refusals)) {
        static const char *const NoOverviews[] = { "OVERVIEW_LEVEL=NONE", nullptr };
        m_overviewsIgnored = true;
        m_dataset = OpenElevations(path, m_asciiGridType, NoOverviews);
        if (!m_dataset) {
            m_isHeightfield = false;
            m_band = nullptr;
            m_openError = LastGdalMessage(QCoreApplication::translate(
                "HeightfieldFile", "GDAL cannot read it as a heightfield."));
            return;
        }
        m_band = GDALGetRasterBand(m_dataset.get(), 1);
    }
    int hasNoData = 0;
    m_noData = GDALGetRasterNoDataValue(m_band, &hasNoData);
    m_hasNoData = hasNoData != 0;
    int hasScale = 0, hasOffset = 0;
    const double scale = GDALGetRasterScale(m_band, &hasScale);
    const double offset = GDALGetRasterOffset(m_band, &hasOffset);
    // A scale of 0 would flatten every elevation: it is a file's way of saying none.
    m_scale = hasScale && scale != 0 && std::isfinite(scale) ? scale : 1;
    m_offset = hasOffset && std::isfinite(offset) ? offset : 0;
    // GDAL takes an alpha band for the mask only when it holds bytes or UInt16; a warped Int16
    // DEM's alpha band is Int16, as all bands of a TIFF share their type.
    m_mask = AlphaBand(m_dataset.get());
    m_alphaMask = m_mask || (GDALGetMaskFlags(m_band) & GMF_ALPHA);
    if (!m_mask && !(GDALGetMaskFlags(m_band) & (GMF_ALL_VALID | GMF_NODATA))) {
        // A mask of its side files' (a .msk that is a VRT of refused sources) that does not read
        // marks nothing; the NoData value still does.
        const size_t refusedBefore = refusals.refused().size();
        m_mask = GDALGetMaskBand(m_band);
        if (!IsOwnOrGdalWritten(m_mask, m_dataset.get()) || !ReadsAPoint(m_mask)
            || refusals.refused().size() != refusedBefore) {
            m_mask = nullptr;
            m_maskIgnored = true;
        }
    }
    double transform[6];
    if (GDALGetGeoTransform(m_dataset.get(), transform) == CE_None && transform[2] == 0
        && transform[4] == 0) {
        m_flipColumns = transform[1] < 0;
        m_flipRows = transform[5] > 0;
    }
}

HeightfieldInfo HeightfieldFile::info() const
{
    HeightfieldInfo info;
    info.refusedFiles = m_refused;
    if (!m_isHeightfield) {
        info.readError = m_openError;
        return info;
    }
    info.readable = true;
    GDALDatasetH dataset = m_dataset.get();
    if (GDALDriverH driver = GDALGetDatasetDriver(dataset)) {
        info.driver = QString::fromUtf8(GDALGetDriverShortName(driver));
        info.driverName = QString::fromUtf8(GDALGetDriverLongName(driver));
    }
    // An ASCII grid's type as gdalinfo gives it, whatever the type it is read in.
    info.dataType = !m_asciiGridType.isEmpty()
        ? m_asciiGridType
        : QString::fromUtf8(GDALGetDataTypeName(GDALGetRasterDataType(m_band)));
    info.xPoints = GDALGetRasterXSize(dataset);
    info.yPoints = GDALGetRasterYSize(dataset);
    ReadGround(dataset, m_band, info);
    info.hasNoData = m_hasNoData;
    info.noData = m_noData;
    info.alphaMask = m_alphaMask;
    info.scale = m_scale;
    info.offset = m_offset;
    info.refusedFiles = m_refused;
    info.overviewsIgnored = m_overviewsIgnored;
    info.maskIgnored = m_maskIgnored;
    return info;
}

QStringList HeightfieldFile::files() const
{
    QStringList paths;
    if (!m_dataset)
        return paths;
    char **list = GDALGetFileList(m_dataset.get());
    for (char **name = list; name && *name; ++name)
        paths.append(FromGdalFileName(*name));
    CSLDestroy(list);
    return paths;
}
