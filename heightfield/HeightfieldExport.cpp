#include "HeightfieldExport.h"

#include "FileSystem.h"
#include "GdalSession.h"
#include "GdalWriteFailure.h"
#include "HeightfieldDataset.h"
#include "WorkingCopies.h"
#include "platform/FileOperations.h"
#include "platform/FilesAside.h"
#include "platform/SystemWriteError.h"
#include "terrain/ElevationRowsError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cpl_error.h>
#include <cpl_minixml.h>
#include <cpl_string.h>
#include <ogr_srs_api.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace {

QString Stopped()
{
    return QCoreApplication::translate("HeightfieldExport", "Stopped before it was written whole.");
}

// The rows' elevations as 16-bit samples over their range: 0 the lowest, 65535 the highest. Where
// points without data are kept, 0 marks them (the PNG's NoData) and the range takes 1 to 65535.
class SixteenBits
{
public:
    SixteenBits(const ElevationRows &rows, bool keepNoData)
        : m_lowest(rows.lowest())
        , m_first(keepNoData ? 1 : 0)
        , m_perMetre(rows.highest() > rows.lowest()
                  ? (65535 - m_first) / (rows.highest() - rows.lowest())
                  : 0)
    {
    }
    std::uint16_t operator()(double metres) const
    {
        if (std::isnan(metres))
            return NoData;
        const double sample = std::clamp(m_first + (metres - m_lowest) * m_perMetre, 0.0, 65535.0);
        return std::uint16_t(sample + 0.5);
    }
    // Metres = sample × scale + offset.
    double scale() const { return m_perMetre > 0 ? 1 / m_perMetre : 1; }
    double offset() const { return m_lowest - m_first * scale(); }
    static constexpr std::uint16_t NoData = 0;

private:
    double m_lowest;
    int m_first;
    double m_perMetre;
};

// How the rows are written: points without data kept as NaN, or at the lowest elevation.
struct Writing
{
    ElevationRows &rows;
    bool keepNoData;
    const RowProgress &progress;
    ExportResult &result;
};

// Reads the rows one by one into the callback, points without data NaN where they are kept and
// at the lowest elevation where not.
template <typename Row> bool EachRow(const Writing &writing, Row &&row)
{
    ElevationRows &rows = writing.rows;
    const RowProgress &progress = writing.progress;
    ExportResult &result = writing.result;
    std::vector<double> metres(static_cast<size_t>(rows.columns()));
    for (int y = 0; y < rows.rows(); ++y) {
        if (progress && !progress(y, rows.rows())) {
            result.stopped = true;
            result.error = Stopped();
            return false;
        }
        if (!rows.readRow(y, metres.data())) {
            result.error = ElevationRowsError(rows);
            return false;
        }
        for (double &value : metres) {
            if (std::isnan(value) && !writing.keepNoData)
                value = rows.lowest();
        }
        if (!row(y, metres))
            return false;
    }
    if (progress)
        progress(rows.rows(), rows.rows());
    return true;
}

// Closes the dataset, which writes what it still holds: false when that failed.
bool Closed(GdalDataset dataset)
{
    CPLErrorReset();
    dataset.reset();
    return CPLGetLastErrorType() < CE_Failure;
}

void Place(GDALDatasetH dataset, const ElevationRows &rows)
{
    if (!rows.placed())
        return;
    std::array<double, 6> transform = rows.geoTransform();
    GDALSetGeoTransform(dataset, transform.data());
    if (!rows.referenceWkt().empty())
        GDALSetProjection(dataset, rows.referenceWkt().c_str());
}

GdalDataset CreateGeoTiff(const QString &path, const ElevationRows &rows, GDALDataType type,
    std::initializer_list<const char *> options)
{
    char **creation = nullptr;
    for (const char *option : options)
        creation = CSLAddString(creation, option);
    GdalDataset dataset(GDALCreate(GDALGetDriverByName("GTiff"), GdalFileName(path).constData(),
        rows.columns(), rows.rows(), 1, type, creation));
    CSLDestroy(creation);
    if (dataset)
        Place(dataset.get(), rows);
    return dataset;
}

bool WriteGeoTiff(const QString &path, const Writing &writing)
{
    ElevationRows &rows = writing.rows;
    GdalDataset dataset = CreateGeoTiff(path, rows, GDT_Float32,
        { "COMPRESS=DEFLATE", "PREDICTOR=3", "TILED=YES", "BIGTIFF=IF_SAFER" });
    if (!dataset)
        return false;
    GDALRasterBandH band = GDALGetRasterBand(dataset.get(), 1);
    GDALSetRasterUnitType(band, "m");
    // NaN, as GDAL's own float grids mark points without data.
    if (writing.keepNoData)
        GDALSetRasterNoDataValue(band, std::numeric_limits<double>::quiet_NaN());
    if (!EachRow(writing, [&](int y, std::vector<double> &metres) {
            return GDALRasterIO(band, GF_Write, 0, y, rows.columns(), 1, metres.data(),
                       rows.columns(), 1, GDT_Float64, 0, 0)
                == CE_None;
        }))
        return false;
    return Closed(std::move(dataset));
}

// GDAL's PNG driver marks NoData in the PNG's tRNS chunk alone, and keeps a NoData set on the
// written file to itself; its .png.aux.xml gets it here, as GDAL's PAM writes a band's NoData,
// for readers of the side file.
bool NoDataIntoAuxXml(const QString &png)
{
    const QByteArray aux = GdalFileName(png + QStringLiteral(".aux.xml"));
    CPLXMLNode *root = CPLParseXMLFile(aux.constData());
    CPLXMLNode *band = root ? CPLGetXMLNode(root, "=PAMDataset.PAMRasterBand") : nullptr;
    bool written = false;
    if (band) {
        CPLCreateXMLElementAndValue(
            band, "NoDataValue", QByteArray::number(SixteenBits::NoData).constData());
        written = CPLSerializeXMLTreeToFile(root, aux.constData());
    }
    CPLDestroyXMLNode(root);
    return written;
}

// Whether GDAL reads the PNG back with the scale, offset, place and NoData it was written with:
// GDAL writes its .png.aux.xml and .wld and closes them without a word when the disk fills.
bool ReadsBackAsWritten(
    const QString &path, const ElevationRows &rows, const SixteenBits &sixteen, bool keepNoData)
{
    const char *const drivers[] = { "PNG", nullptr };
    GdalDataset png(GDALOpenEx(GdalFileName(path).constData(), GDAL_OF_RASTER | GDAL_OF_READONLY,
        drivers, nullptr, nullptr));
    if (!png)
        return false;
    // The side files hold decimals (a world file ten places after the point).
    const auto near = [](double a, double b) {
        return std::abs(a - b) <= 1e-9 * std::max({ 1.0, std::abs(a), std::abs(b) });
    };
    GDALRasterBandH band = GDALGetRasterBand(png.get(), 1);
    int hasNoData = 0;
    GDALGetRasterNoDataValue(band, &hasNoData);
    if (!near(GDALGetRasterScale(band, nullptr), sixteen.scale())
        || !near(GDALGetRasterOffset(band, nullptr), sixteen.offset())
        || (hasNoData != 0) != keepNoData)
        return false;
    if (!rows.placed())
        return true;
    std::array<double, 6> place {};
    if (GDALGetGeoTransform(png.get(), place.data()) != CE_None
        || !std::equal(place.begin(), place.end(), rows.geoTransform().begin(), near))
        return false;
    return rows.referenceWkt().empty() || *GDALGetProjectionRef(png.get()) != '\0';
}

// GDAL writes a PNG only whole, from another dataset: a 16-bit GeoTIFF of the samples, beside it
// in the hidden folder, that goes with the folder. The PNG's driver keeps the NoData sample as
// the grey that its tRNS chunk makes transparent.
bool WriteGreyPng(const QString &path, const Writing &writing, QString &reason)
{
    ElevationRows &rows = writing.rows;
    const QString samplesPath = path + QStringLiteral(".samples.tif");
    const SixteenBits sixteen(rows, writing.keepNoData);
    {
        GdalDataset samples = CreateGeoTiff(samplesPath, rows, GDT_UInt16, { "COMPRESS=NONE" });
        if (!samples)
            return false;
        GDALRasterBandH band = GDALGetRasterBand(samples.get(), 1);
        GDALSetRasterScale(band, sixteen.scale());
        GDALSetRasterOffset(band, sixteen.offset());
        GDALSetRasterUnitType(band, "m");
        if (writing.keepNoData)
            GDALSetRasterNoDataValue(band, SixteenBits::NoData);
        std::vector<std::uint16_t> row(static_cast<size_t>(rows.columns()));
        if (!EachRow(writing, [&](int y, std::vector<double> &metres) {
                std::transform(metres.begin(), metres.end(), row.begin(), sixteen);
                return GDALRasterIO(band, GF_Write, 0, y, rows.columns(), 1, row.data(),
                           rows.columns(), 1, GDT_UInt16, 0, 0)
                    == CE_None;
            }))
            return false;
        const char *options[] = { "WORLDFILE=YES", nullptr };
        GdalDataset png(GDALCreateCopy(GDALGetDriverByName("PNG"), GdalFileName(path).constData(),
            samples.get(), FALSE, const_cast<char **>(options), nullptr, nullptr));
        if (!png || !Closed(std::move(png)))
            return false;
        if (writing.keepNoData && !NoDataIntoAuxXml(path))
            return false;
    }
    // Taken before the read back, whose looks for side files may leave another errno.
    const QString closing = SystemWriteError();
    if (!ReadsBackAsWritten(path, rows, sixteen, writing.keepNoData)) {
        reason = closing;
        return false;
    }
    return QFile::remove(samplesPath);
}

bool WriteRaw16(const QString &path, const Writing &writing, QString &reason)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        reason = file.errorString();
        return false;
    }
    const SixteenBits sixteen(writing.rows, false);
    std::vector<unsigned char> bytes(static_cast<size_t>(writing.rows.columns()) * 2);
    const bool written = EachRow(writing, [&](int, std::vector<double> &metres) {
        for (size_t x = 0; x < metres.size(); ++x) {
            const std::uint16_t sample = sixteen(metres[x]);
            bytes[2 * x] = std::uint8_t(sample);
            bytes[2 * x + 1] = std::uint8_t(sample >> 8);
        }
        return file.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size()))
            == qint64(bytes.size());
    });
    if (written && file.flush())
        return true;
    // Qt says "Unknown error" after a short write; errno says why.
    reason = SystemWriteError();
    if (reason.isEmpty())
        reason = file.errorString();
    return false;
}

// Moves every file of the hidden folder into the target's folder, in place of the files it
// replaces, which are set aside into `aside` first and put back when a move fails: all or none.
bool MoveIntoPlace(const QDir &from, const QDir &to, const QStringList &replaced,
    const QString &aside, QString &error)
{
    FilesAside old(aside);
    if (!old.setAside(replaced)) {
        error = old.error();
        return false;
    }
    QStringList moved;
    for (const QString &name : from.entryList(QDir::Files | QDir::Hidden)) {
        const QString target = to.filePath(name);
        if (!MoveFileNoReplace(from.filePath(name), target)) {
            //: %1 is a file's path
            error = QFileInfo::exists(target)
                ? QCoreApplication::translate("HeightfieldExport", "%1 already exists.").arg(target)
                : QCoreApplication::translate("HeightfieldExport", "%1 could not be written.")
                      .arg(target);
            for (const QString &back : moved)
                QFile::remove(back);
            return false;
        }
        moved << target;
    }
    old.replaced();
    return true;
}

// What an export killed part way left in the folder goes: the files it had set aside of the
// dataset it was replacing come back where their names are free, and the rest, its own new
// files half written, is removed.
void RecoverLeftExports(const QString &folder)
{
    for (const QFileInfo &left : LeftWorkingCopies(folder)) {
        if (!left.fileName().startsWith(QLatin1String(".orvanel-export-")) || !left.isDir()
            || left.isSymLink())
            continue;
        const QDir aside(QDir(left.filePath()).filePath(QStringLiteral("replaced")));
        for (const QString &name : aside.entryList(QDir::Files | QDir::Hidden | QDir::System))
            MoveFileNoReplace(aside.filePath(name), QDir(folder).filePath(name));
        QDir(left.filePath()).removeRecursively();
    }
}

} // namespace

ExportResult ExportHeightfield(ElevationRows &rows, const QString &target, ExportFormat format,
    bool replace, NoDataPoints noData, const RowProgress &progress)
{
    ExportResult result;
    if (!rows.error().empty()) {
        result.error = ElevationRowsError(rows);
        return result;
    }
    const GdalSession session;
    const QFileInfo where(target);
    RecoverLeftExports(where.absolutePath());
    QTemporaryDir hidden(WorkingCopyTemplate(where.absolutePath(), WorkingCopy::Export));
    const QString aside = hidden.filePath(QStringLiteral("replaced"));
    if (!hidden.isValid() || !QDir().mkdir(aside)) {
        //: %1 is a folder's path, %2 the system's reason
        result.error = QCoreApplication::translate("HeightfieldExport", "%1 cannot be written: %2")
                           .arg(where.absolutePath(),
                               hidden.isValid() ? qt_error_string() : hidden.errorString());
        return result;
    }
    const QString staged = hidden.filePath(where.fileName());
    const bool keepNoData
        = noData == NoDataPoints::Keep && rows.mayLackData() && format != ExportFormat::Raw16;
    const Writing writing { rows, keepNoData, progress, result };
    bool written = false;
    QString reason;
    {
        const GdalWriteFailure failure;
        switch (format) {
        case ExportFormat::GreyPng:
            written = WriteGreyPng(staged, writing, reason);
            break;
        case ExportFormat::FloatGeoTiff:
            written = WriteGeoTiff(staged, writing);
            break;
        case ExportFormat::Raw16:
            written = WriteRaw16(staged, writing, reason);
            break;
        }
        if (!written && reason.isEmpty())
            reason = failure.reason(
                QCoreApplication::translate("HeightfieldExport", "GDAL could not write it."));
    }
    if (!written) {
        // A stop or a row that cannot be read has said why; the target's failure says it here.
        if (result.error.isEmpty())
            //: %1 is a file's path, %2 the system's reason
            result.error
                = QCoreApplication::translate("HeightfieldExport", "%1 could not be written: %2")
                      .arg(target, reason);
        return result;
    }
    result.saved = MoveIntoPlace(QDir(hidden.path()), where.dir(),
        replace ? ReplacedDatasetFiles(where.absoluteFilePath()) : QStringList(), aside,
        result.error);
    return result;
}
