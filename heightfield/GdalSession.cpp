#include "GdalSession.h"

#include "FileSystem.h"
#include "GdalFileGate.h"
#include "HeightfieldName.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <ogr_srs_api.h>

#include <array>
#include <cstring>
#include <mutex>

namespace {

constexpr GIntBig BlockCacheBytes = 64 * 1024 * 1024;

void SetUpGdal()
{
    GDALAllRegister();
    CloseGdalToTheOutside();
    // Browsing thousands of large files must not grow memory without bound.
    GDALSetCacheMax64(BlockCacheBytes);
    // GDAL otherwise lists the whole folder at every open to find sidecars; in a folder of
    // thousands of files that makes a listing quadratic. Sidecars are then found by name.
    CPLSetConfigOption("GDAL_DISABLE_READDIR_ON_OPEN", "TRUE");
    // Reference systems named by EPSG code (a GeoTIFF's) are looked up in PROJ's database.
    const QByteArray projFolder = InstalledProjFolder();
    if (!projFolder.isEmpty() && qEnvironmentVariableIsEmpty("PROJ_DATA")
        && qEnvironmentVariableIsEmpty("PROJ_LIB")) {
        const char *const paths[] = { projFolder.constData(), nullptr };
        OSRSetPROJSearchPaths(paths);
    }
}

// A sidecar name that exists but is no regular file (a FIFO named x.hdr) would block GDAL's
// read of it, or make it read a device.
bool SidecarsAreFiles(const QByteArray &path)
{
    const QByteArray stem = path.left(path.lastIndexOf('.'));
    static const std::array<const char *, 14> suffixes { ".hdr", ".HDR", ".prj", ".PRJ", ".tfw",
        ".TFW", ".pgw", ".wld", ".aux.xml", ".aux", ".ovr", ".msk", ".stx", ".clr" };
    for (const char *suffix : suffixes) {
        for (const QByteArray &name : { stem + suffix, path + suffix }) {
            const EntryKind kind = KindOf(name);
            if (kind != EntryKind::Missing && kind != EntryKind::Regular)
                return false;
        }
    }
    return true;
}

// Sessions may nest; the outermost one sets and clears this thread's options.
thread_local int SessionDepth = 0;

// An ASCII grid is otherwise read to its end at open to choose between integers and floats;
// doubles hold both exactly.
constexpr const char *ForcedAsciiGridType = "Float64";

// Within a session: for its lifetime, ASCII grids opened on this thread take the sample type
// GDAL chooses for them (Int32 or Float32, from their text), read whole at open, instead of
// doubles.
class GdalChoosesAsciiGridType
{
public:
    GdalChoosesAsciiGridType() { CPLSetThreadLocalConfigOption("AAIGRID_DATATYPE", nullptr); }
    ~GdalChoosesAsciiGridType()
    {
        CPLSetThreadLocalConfigOption("AAIGRID_DATATYPE", ForcedAsciiGridType);
    }
    GdalChoosesAsciiGridType(const GdalChoosesAsciiGridType &) = delete;
    GdalChoosesAsciiGridType &operator=(const GdalChoosesAsciiGridType &) = delete;
};

} // namespace

GdalSession::GdalSession()
{
    static std::once_flag setUp;
    std::call_once(setUp, SetUpGdal);
    CPLPushErrorHandler(CPLQuietErrorHandler);
    // An uncompressed GeoTIFF read at a smaller size is then read point by point instead of
    // block by block: a thumbnail of a tiled file without overviews no longer reads every tile.
    // For this thread's reads alone, so that other GDAL users in the process keep GDAL's ways.
    if (SessionDepth++ == 0) {
        CPLSetThreadLocalConfigOption("GTIFF_DIRECT_IO", "YES");
        CPLSetThreadLocalConfigOption("AAIGRID_DATATYPE", ForcedAsciiGridType);
    }
}

GdalSession::~GdalSession()
{
    if (--SessionDepth == 0) {
        CPLSetThreadLocalConfigOption("GTIFF_DIRECT_IO", nullptr);
        CPLSetThreadLocalConfigOption("AAIGRID_DATATYPE", nullptr);
    }
    CPLPopErrorHandler();
}

QString LastGdalMessage(const QString &otherwise)
{
    const QString message = QString::fromUtf8(CPLGetLastErrorMsg()).trimmed();
    return message.isEmpty() ? otherwise : message;
}

GdalDataset OpenCandidate(const QString &path, const char *const *options)
{
    const QByteArray name = GdalFileName(path);
    if (KindOf(name) != EntryKind::Regular || !SidecarsAreFiles(name))
        return nullptr;
    return OpenCheckedCandidate(name, nullptr, options);
}

GdalDataset OpenAnyDataset(const QString &path)
{
    const QByteArray name = GdalFileName(path);
    if (KindOf(name) != EntryKind::Regular || !SidecarsAreFiles(name))
        return nullptr;
    return GdalDataset(GDALOpenEx(name.constData(),
        GDAL_OF_RASTER | GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr));
}

GdalDataset OpenElevations(const QString &path, QString &gdalType, const char *const *options)
{
    gdalType.clear();
    GdalDataset typed;
    {
        const GdalChoosesAsciiGridType asGdalChooses;
        typed = OpenCandidate(path, options);
    }
    GDALDriverH driver = typed ? GDALGetDatasetDriver(typed.get()) : nullptr;
    const char *name = driver ? GDALGetDriverShortName(driver) : "";
    if (std::strcmp(name, "AAIGrid") != 0 && std::strcmp(name, "GRASSASCIIGrid") != 0)
        return typed;
    const GDALDataType type = GDALGetRasterCount(typed.get()) > 0
        ? GDALGetRasterDataType(GDALGetRasterBand(typed.get(), 1))
        : GDT_Unknown;
    gdalType = QString::fromUtf8(GDALGetDataTypeName(type));
    if (type != GDT_Unknown && !GDALDataTypeIsFloating(type))
        return typed;
    typed.reset();
    return OpenCandidate(path, options);
}

GdalDataset OpenCheckedCandidate(
    const QByteArray &path, const char *const *siblings, const char *const *options)
{
    const char *const *drivers = HeightfieldDrivers(path);
    if (!drivers)
        return nullptr;
    return GdalDataset(GDALOpenEx(
        path.constData(), GDAL_OF_RASTER | GDAL_OF_READONLY, drivers, options, siblings));
}
