#include "HeightfieldExport.h"

#include "FileSystem.h"
#include "GdalSession.h"
#include "platform/FileOperations.h"
#include "terrain/ElevationRowsError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cpl_error.h>
#include <cpl_string.h>
#include <ogr_srs_api.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

QString Stopped()
{
    return QCoreApplication::translate("HeightfieldExport", "Stopped before it was written whole.");
}

// The rows' elevations as 16-bit samples over their range: 0 the lowest, 65535 the highest.
class SixteenBits
{
public:
    explicit SixteenBits(const ElevationRows &rows)
        : m_lowest(rows.lowest())
        , m_perMetre(rows.highest() > rows.lowest() ? 65535 / (rows.highest() - rows.lowest()) : 0)
    {
    }
    std::uint16_t operator()(double metres) const
    {
        const double sample = std::clamp((metres - m_lowest) * m_perMetre, 0.0, 65535.0);
        return std::isnan(sample) ? 0 : std::uint16_t(sample + 0.5);
    }
    double scale() const { return m_perMetre > 0 ? 1 / m_perMetre : 1; }
    double offset() const { return m_lowest; }

private:
    double m_lowest;
    double m_perMetre;
};

// Reads the rows one by one into the callback, points without data at the lowest elevation.
template <typename Row>
bool EachRow(ElevationRows &rows, const RowProgress &progress, ExportResult &result, Row &&row)
{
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
            if (std::isnan(value))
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

bool WriteGeoTiff(
    const QString &path, ElevationRows &rows, const RowProgress &progress, ExportResult &result)
{
    GdalDataset dataset = CreateGeoTiff(path, rows, GDT_Float32,
        { "COMPRESS=DEFLATE", "PREDICTOR=3", "TILED=YES", "BIGTIFF=IF_SAFER" });
    if (!dataset)
        return false;
    GDALRasterBandH band = GDALGetRasterBand(dataset.get(), 1);
    GDALSetRasterUnitType(band, "m");
    if (!EachRow(rows, progress, result, [&](int y, std::vector<double> &metres) {
            return GDALRasterIO(band, GF_Write, 0, y, rows.columns(), 1, metres.data(),
                       rows.columns(), 1, GDT_Float64, 0, 0)
                == CE_None;
        }))
        return false;
    return Closed(std::move(dataset));
}

// GDAL writes a PNG only whole, from another dataset: a 16-bit GeoTIFF of the samples, beside it
// in the hidden folder, that goes with the folder.
bool WriteGreyPng(
    const QString &path, ElevationRows &rows, const RowProgress &progress, ExportResult &result)
{
    const QString samplesPath = path + QStringLiteral(".samples.tif");
    const SixteenBits sixteen(rows);
    {
        GdalDataset samples = CreateGeoTiff(samplesPath, rows, GDT_UInt16, { "COMPRESS=NONE" });
        if (!samples)
            return false;
        GDALRasterBandH band = GDALGetRasterBand(samples.get(), 1);
        GDALSetRasterScale(band, sixteen.scale());
        GDALSetRasterOffset(band, sixteen.offset());
        GDALSetRasterUnitType(band, "m");
        std::vector<std::uint16_t> row(static_cast<size_t>(rows.columns()));
        if (!EachRow(rows, progress, result, [&](int y, std::vector<double> &metres) {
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
    }
    return QFile::remove(samplesPath);
}

bool WriteRaw16(
    const QString &path, ElevationRows &rows, const RowProgress &progress, ExportResult &result)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        result.error = file.errorString();
        return false;
    }
    const SixteenBits sixteen(rows);
    std::vector<unsigned char> bytes(static_cast<size_t>(rows.columns()) * 2);
    const bool written = EachRow(rows, progress, result, [&](int, std::vector<double> &metres) {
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
    if (result.error.isEmpty())
        result.error = file.errorString();
    return false;
}

// Moves every file of the hidden folder into the target's folder; all or none.
bool MoveIntoPlace(const QDir &from, const QDir &to, bool replace, QString &error)
{
    QStringList moved;
    for (const QString &name : from.entryList(QDir::Files | QDir::Hidden)) {
        const QString target = to.filePath(name);
        bool done = false;
        if (replace) {
            std::error_code failure;
            std::filesystem::rename(std::filesystem::path(from.filePath(name).toStdU16String()),
                std::filesystem::path(target.toStdU16String()), failure);
            done = !failure;
        } else {
            done = MoveFileNoReplace(from.filePath(name), target);
        }
        if (!done) {
            //: %1 is a file's path
            error = !replace && QFileInfo::exists(target)
                ? QCoreApplication::translate("HeightfieldExport", "%1 already exists.").arg(target)
                : QCoreApplication::translate("HeightfieldExport", "%1 could not be written.")
                      .arg(target);
            for (const QString &back : moved)
                QFile::remove(back);
            return false;
        }
        moved << target;
    }
    return true;
}

} // namespace

ExportResult ExportHeightfield(ElevationRows &rows, const QString &target, ExportFormat format,
    bool replace, const RowProgress &progress)
{
    ExportResult result;
    if (!rows.error().empty()) {
        result.error = ElevationRowsError(rows);
        return result;
    }
    const GdalSession session;
    const QFileInfo where(target);
    QTemporaryDir hidden(where.absolutePath() + QStringLiteral("/.orvanel-XXXXXX"));
    if (!hidden.isValid()) {
        //: %1 is a folder's path
        result.error = QCoreApplication::translate("HeightfieldExport", "%1 cannot be written.")
                           .arg(where.absolutePath());
        return result;
    }
    const QString staged = hidden.filePath(where.fileName());
    bool written = false;
    switch (format) {
    case ExportFormat::GreyPng:
        written = WriteGreyPng(staged, rows, progress, result);
        break;
    case ExportFormat::FloatGeoTiff:
        written = WriteGeoTiff(staged, rows, progress, result);
        break;
    case ExportFormat::Raw16:
        written = WriteRaw16(staged, rows, progress, result);
        break;
    }
    if (!written) {
        if (result.error.isEmpty())
            result.error = LastGdalMessage(
                QCoreApplication::translate("HeightfieldExport", "GDAL could not write it."));
        return result;
    }
    result.saved = MoveIntoPlace(QDir(hidden.path()), where.dir(), replace, result.error);
    return result;
}
