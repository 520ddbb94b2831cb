#include "HeightfieldRows.h"

#include "ElevationUnit.h"
#include "FileSystem.h"
#include "HeightfieldElevations.h"
#include "HeightfieldFile.h"
#include "HeightfieldGround.h"
#include "HeightfieldRead.h"
#include "QuadrantFill.h"
#include "WorkingCopies.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThread>

#include <cpl_conv.h>
#include <ogr_srs_api.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace {

// The rows' messages are std::strings, in the user's language.
std::string StoppedFilling()
{
    return QCoreApplication::translate(
        "HeightfieldRows", "Stopped before the points without data were filled in.")
        .toStdString();
}

std::string NoRoomForCopy()
{
    return QCoreApplication::translate(
        "HeightfieldRows", "No room for a working copy in the temporary folder.")
        .toStdString();
}

QString CouldNotRead()
{
    return QCoreApplication::translate("HeightfieldRows", "GDAL could not read its elevations.");
}

// The stored lines read at once: whole blocks, as long as their samples fit in 8 MiB.
constexpr qint64 MostStripBytes = qint64(8) << 20;
// A grid whose samples fit in this is kept in memory for its second look; a larger one in a file.
constexpr qint64 MostSpoolBytesInMemory = qint64(40) << 20;

HeightfieldFile OpenInSession(const QString &path)
{
    const GdalSession session;
    return HeightfieldFile(path);
}

// How many threads copy a grid's lines side by side, each through a dataset of its own: a
// GeoTIFF's strips and tiles are decoded apart, where GDAL's own threads cost more than they give
// on a file of one row a strip. Other formats (an ASCII grid's text) are read from their start.
int CopyingThreads(const HeightfieldFile &file, int rows, int columns)
{
    GDALDriverH driver = GDALGetDatasetDriver(file.dataset());
    const bool geoTiff = driver && QByteArray(GDALGetDriverShortName(driver)) == "GTiff";
    if (!geoTiff || qint64(rows) * columns < (qint64(1) << 20))
        return 1;
    return std::max(1, std::min({ QThread::idealThreadCount(), 8, rows / 64 }));
}

// The band read line by line as it is stored, each line its samples in their own type followed
// by its mask's bytes where it has a mask: strip by strip from the file, or, once spooled, from a
// copy of every line taken in one pass (in memory when it fits, else in a file of the temporary
// folder), which finds the range on the way.
class HeightfieldRows : public ElevationRows
{
    // A stretch of the lines, copied by a thread of its own.
    struct SpoolPart
    {
        int top = 0;
        int count = 0;
        std::vector<std::byte> memory; // when the grid is kept in memory
        std::unique_ptr<QTemporaryFile> file; // otherwise
        double low = std::numeric_limits<double>::infinity();
        double high = -std::numeric_limits<double>::infinity();
        std::string error;
    };

public:
    explicit HeightfieldRows(const QString &path)
        : m_path(path)
        , m_file(OpenInSession(path))
    {
        const GdalSession session;
        if (!m_file.isHeightfield()) {
            m_error = m_file.info().readError.toStdString();
            return;
        }
        m_elevations.emplace(m_file);
        const HeightfieldInfo info = m_file.info();
        const std::optional<double> unit = ElevationUnitMetres(info.verticalUnit);
        m_unit = unit.value_or(1);
        if (!unit)
            m_unknownUnit = info.verticalUnit.toStdString();
        m_columns = info.xPoints;
        m_rows = info.yPoints;
        m_spacingX = info.pointSpacingX * m_unit;
        m_spacingY = info.pointSpacingY * m_unit;
        const GDALDataType type = GDALGetRasterDataType(m_file.band());
        m_mayLackData = m_elevations->hasNoData() || m_elevations->mask() || type == GDT_Float32
            || type == GDT_Float64;
        placeNorthUp(info);

        // In their own type, so that a line of them costs what the file holds.
        m_type = ReadSampleType(type);
        m_sampleBytes = GDALGetDataTypeSizeBytes(m_type);
        m_lineBytes = qint64(m_columns) * (m_sampleBytes + (m_elevations->mask() ? 1 : 0));
        int blockWidth = 0, blockHeight = 0;
        GDALGetBlockSize(m_file.band(), &blockWidth, &blockHeight);
        m_blockRows = std::max(blockHeight, 1);
        m_stripRows = stripRowsIn(MostStripBytes);
    }

    // Reads every line once into the spool, and the range with it: lowest() and highest() are
    // the points' own from then on, whatever the file states of itself.
    bool spool()
    {
        if (!m_error.empty())
            return false;
        const bool inMemory = m_lineBytes * m_rows <= MostSpoolBytesInMemory;
        const int threads = CopyingThreads(m_file, m_rows, m_columns);
        // The threads share what a strip may hold, and each part is a whole number of strips.
        const int stripRows = stripRowsIn(MostStripBytes / threads);
        const int partRows
            = int((m_rows + threads - 1) / threads + stripRows - 1) / stripRows * stripRows;
        if (!inMemory)
            RemoveLeftWorkingCopies(QDir::tempPath());
        for (int top = 0; top < m_rows; top += partRows) {
            SpoolPart &part = m_parts.emplace_back();
            part.top = top;
            part.count = std::min(partRows, m_rows - top);
        }
        std::vector<std::thread> copying;
        for (size_t i = 1; i < m_parts.size(); ++i)
            copying.emplace_back([this, i, stripRows, inMemory] {
                const GdalSession session;
                const HeightfieldFile own(m_path);
                copyPart(own, m_parts[i], stripRows, inMemory);
            });
        {
            const GdalSession session;
            copyPart(m_file, m_parts[0], stripRows, inMemory);
        }
        for (std::thread &thread : copying)
            thread.join();

        double low = std::numeric_limits<double>::infinity(), high = -low;
        for (const SpoolPart &part : m_parts) {
            if (!part.error.empty()) {
                m_error = part.error;
                return false;
            }
            low = std::min(low, part.low);
            high = std::max(high, part.high);
        }
        m_spooled = true;
        m_strip = {};
        m_stripCount = 0;
        const HeightfieldRange range
            = low <= high ? m_elevations->range(low, high, true) : m_elevations->range(1, 0, true);
        m_lowest = range.minimum * m_unit;
        m_highest = range.maximum * m_unit;
        return true;
    }

    // Spooled into memory, a row is read without a buffer of the object's own.
    bool readsSideBySide() const override
    {
        return m_spooled && !m_parts.empty() && !m_parts.front().memory.empty();
    }

    bool readRow(int row, double *metres) override
    {
        if (!m_error.empty() || row < 0 || row >= m_rows)
            return false;
        const std::byte *stored = line(m_file.flipsRows() ? m_rows - 1 - row : row);
        if (!stored)
            return false;
        WithSampleType(m_type, [&](auto sample) { toMetres<decltype(sample)>(stored, metres); });
        if (m_file.flipsColumns())
            std::reverse(metres, metres + m_columns);
        return true;
    }

private:
    // The geotransform of the rows as they are given, north up, and the reference system.
    void placeNorthUp(const HeightfieldInfo &info)
    {
        m_placed = info.hasGeotransform;
        if (!m_placed)
            return;
        std::copy(info.geoTransform.begin(), info.geoTransform.end(), m_geoTransform.begin());
        if (m_file.flipsColumns()) {
            m_geoTransform[0] += m_columns * m_geoTransform[1];
            m_geoTransform[1] = -m_geoTransform[1];
        }
        if (m_file.flipsRows()) {
            m_geoTransform[3] += m_rows * m_geoTransform[5];
            m_geoTransform[5] = -m_geoTransform[5];
        }
        if (OGRSpatialReferenceH stated = GDALGetSpatialRef(m_file.dataset())) {
            // The rows are in metres: a vertical system in another unit would have the written
            // file's heights read in it, so it is left out.
            const std::unique_ptr<void, decltype(&OSRDestroySpatialReference)> reference(
                OSRClone(stated), &OSRDestroySpatialReference);
            if (OSRIsCompound(reference.get())
                && OSRGetTargetLinearUnits(reference.get(), "VERT_CS", nullptr) != 1.0)
                OSRStripVertical(reference.get());
            char *wkt = nullptr;
            if (OSRExportToWkt(reference.get(), &wkt) == OGRERR_NONE && wkt)
                m_referenceWkt = wkt;
            CPLFree(wkt);
        }
    }

    // The lines of whole blocks that fit in bytes, at least one block's.
    int stripRowsIn(qint64 bytes) const
    {
        const qint64 blocks = std::max<qint64>(bytes / m_lineBytes / m_blockRows, 1);
        return int(std::min<qint64>(blocks * m_blockRows, std::max(m_rows, 1)));
    }

    std::byte *stripBuffer()
    {
        m_strip.resize(size_t(m_stripRows * m_lineBytes));
        return m_strip.data();
    }

    // The stored line's samples and mask, or null when they cannot be read.
    const std::byte *line(int line)
    {
        if (m_spooled) {
            const SpoolPart &part = m_parts[size_t(line / m_parts.front().count)];
            const qint64 at = qint64(line - part.top) * m_lineBytes;
            if (!part.memory.empty())
                return part.memory.data() + at;
            m_strip.resize(size_t(m_lineBytes));
            if (!part.file->seek(at)
                || part.file->read(reinterpret_cast<char *>(m_strip.data()), m_lineBytes)
                    != m_lineBytes) {
                m_error = QCoreApplication::translate("HeightfieldRows",
                    "The working copy in the temporary folder could not be read.")
                              .toStdString();
                return nullptr;
            }
            return m_strip.data();
        }
        if (line < m_stripTop || line >= m_stripTop + m_stripCount) {
            // Laid so that the lines read after it (further down a north-up file, further up
            // a south-up one) are in it too.
            const int top = m_file.flipsRows() ? std::max(line - m_stripRows + 1, 0) : line;
            const int count = std::min(m_stripRows, m_rows - top);
            const GdalSession session;
            std::string error;
            if (!readLines(m_file, top, count, stripBuffer(), error)) {
                m_error = error;
                m_stripCount = 0;
                return nullptr;
            }
            m_stripTop = top;
            m_stripCount = count;
        }
        return m_strip.data() + (line - m_stripTop) * m_lineBytes;
    }

    // Reads count lines from top into lines, laid out as the spool lays them.
    bool readLines(
        const HeightfieldFile &file, int top, int count, std::byte *lines, std::string &error) const
    {
        GDALRasterBandH band = file.band();
        GDALRasterBandH mask = file.maskBand();
        const bool read = GDALRasterIO(band, GF_Read, 0, top, m_columns, count, lines, m_columns,
                              count, m_type, 0, m_lineBytes)
                == CE_None
            && (!mask
                || GDALRasterIO(mask, GF_Read, 0, top, m_columns, count,
                       lines + qint64(m_columns) * m_sampleBytes, m_columns, count, GDT_Byte, 0,
                       m_lineBytes)
                    == CE_None);
        // Each line is read once: GDAL need not keep the blocks it decoded.
        GDALFlushRasterCache(band);
        if (mask)
            GDALFlushRasterCache(mask);
        if (!read)
            error = LastGdalMessage(CouldNotRead()).toStdString();
        return read;
    }

    // Copies the part's lines, strip by strip, into its memory or its file, and their range.
    void copyPart(const HeightfieldFile &file, SpoolPart &part, int stripRows, bool inMemory) const
    {
        if (!file.isHeightfield()) {
            part.error = file.info().readError.toStdString();
            return;
        }
        std::vector<std::byte> strip;
        if (inMemory) {
            part.memory.resize(size_t(part.count * m_lineBytes));
        } else {
            part.file
                = std::make_unique<QTemporaryFile>(WorkingCopyTemplate(QDir::tempPath(), WorkingCopy::Rows));
            strip.resize(size_t(stripRows * m_lineBytes));
            if (!part.file->open()) {
                part.error = NoRoomForCopy();
                return;
            }
        }
        for (int done = 0; done < part.count; done += stripRows) {
            const int count = std::min(stripRows, part.count - done);
            std::byte *lines
                = inMemory ? part.memory.data() + qint64(done) * m_lineBytes : strip.data();
            if (!readLines(file, part.top + done, count, lines, part.error))
                return;
            WithSampleType(m_type, [&](auto sample) {
                foldRange<decltype(sample)>(lines, count, part.low, part.high);
            });
            if (!inMemory
                && part.file->write(reinterpret_cast<const char *>(lines), count * m_lineBytes)
                    != count * m_lineBytes) {
                part.error = NoRoomForCopy();
                return;
            }
        }
    }

    template <typename T> RowElevations<T> elevationsOf(const std::byte *line) const
    {
        const GByte *mask = m_elevations->mask()
            ? reinterpret_cast<const GByte *>(line + qint64(m_columns) * m_sampleBytes)
            : nullptr;
        return RowElevations<T>(
            reinterpret_cast<const T *>(line), mask, StoredNoData<T>(*m_elevations));
    }

    template <typename T> std::optional<T> m_noData() const
    {
        return StoredNoData<T>(*m_elevations);
    }

    template <typename T>
    void foldRange(const std::byte *lines, int count, double &low, double &high) const
    {
        T lowest = std::numeric_limits<T>::max(), highest = std::numeric_limits<T>::lowest();
        for (int i = 0; i < count; ++i)
            elevationsOf<T>(lines + i * m_lineBytes).fold(m_columns, lowest, highest);
        if (lowest <= highest) {
            low = std::min(low, double(lowest));
            high = std::max(high, double(highest));
        }
    }

    template <typename T> void toMetres(const std::byte *line, double *metres) const
    {
        const RowElevations<T> row = elevationsOf<T>(line);
        const T *samples = reinterpret_cast<const T *>(line);
        if (row.allElevations()) {
            // The common integer grid: a loop the compiler turns into vector instructions.
            const double scale = m_elevations->scale(), offset = m_elevations->offset();
            for (int x = 0; x < m_columns; ++x)
                metres[x] = (double(samples[x]) * scale + offset) * m_unit;
            return;
        }
        for (int x = 0; x < m_columns; ++x)
            metres[x] = row.at(x) ? m_elevations->metres(double(samples[x])) * m_unit
                                  : std::numeric_limits<double>::quiet_NaN();
    }

    QString m_path;
    HeightfieldFile m_file;
    std::optional<Elevations> m_elevations;
    double m_unit = 1;
    GDALDataType m_type = GDT_Float64;
    int m_sampleBytes = 8;
    qint64 m_lineBytes = 0;
    int m_blockRows = 1;
    int m_stripRows = 1;
    int m_stripTop = 0;
    int m_stripCount = 0;
    std::vector<std::byte> m_strip;
    bool m_spooled = false;
    std::vector<SpoolPart> m_parts;
};

// The rows with their points without data filled in as GDAL's own fill would fill them
// (QuadrantFill.h), from a working copy of them north up in metres as doubles (so that no
// elevation moves by a hair from what the file says) in a folder of the system's temporary folder
// that goes with this object: no grid is held in memory whole. The copy, from the north, finds the
// range on the way and what the nearest points above give each point without data, which it keeps
// in a second file; the fill, from the south, adds what those below give and writes the points in.
// Points stay without data only where the grid holds none at all.
class FilledRows : public ElevationRows
{
public:
    // Told of the copy and the fill as they go, preparing answers false to stop them.
    FilledRows(ElevationRows &plain, const RowProgress &preparing)
        : m_preparing(preparing)
        , m_folder(WorkingCopyTemplate(QDir::tempPath(), WorkingCopy::Fill))
    {
        takeShapeOf(plain);
        if (!m_error.empty())
            return;
        RemoveLeftWorkingCopies(QDir::tempPath());
        m_copy.setFileName(m_folder.filePath(QStringLiteral("elevations")));
        m_above.setFileName(m_folder.filePath(QStringLiteral("above")));
        const QIODevice::OpenMode mode = QIODevice::ReadWrite | QIODevice::Unbuffered;
        if (!m_folder.isValid() || !m_copy.open(mode) || !m_above.open(mode)) {
            m_error = NoRoomForCopy();
            m_copy.close();
            return;
        }
        m_rowBytes = qint64(m_columns) * qint64(sizeof(double));
        if (!copy(plain) || (m_firstHoleRow >= 0 && m_dataPoints > 0 && !fill()))
            m_copy.close();
        m_above.remove();
        // Filled in, every point holds data, unless none did.
        m_mayLackData = m_firstHoleRow >= 0 && m_dataPoints == 0;
    }

    bool readRow(int row, double *metres) override
    {
        if (!m_copy.isOpen() || row < 0 || row >= m_rows)
            return false;
        return readCopy(row, metres);
    }

private:
    // Copies every row, and takes the range of the values as the copy holds them and what the
    // points above give each point without data.
    bool copy(ElevationRows &plain)
    {
        std::vector<double> row(static_cast<size_t>(m_columns));
        std::vector<QuadrantWeights> weights;
        QuadrantSweep down(m_columns);
        m_holes.assign(size_t(m_rows), 0);
        m_aboveAt.assign(size_t(m_rows), -1);
        double low = std::numeric_limits<double>::infinity();
        double high = -low;
        for (int y = 0; y < m_rows; ++y) {
            if (!stillWanted(y))
                return false;
            if (!plain.readRow(y, row.data())) {
                m_error = plain.error();
                return false;
            }
            int holes = 0;
            for (const double value : row) {
                if (std::isnan(value)) {
                    ++holes;
                    continue;
                }
                low = std::min(low, value);
                high = std::max(high, value);
            }
            m_dataPoints += m_columns - holes;
            m_holes[size_t(y)] = holes;
            if (holes > 0 && m_firstHoleRow < 0)
                m_firstHoleRow = y;
            down.take(y, row.data());
            // Until a point holding data is found, the points above give nothing.
            if (holes > 0 && m_dataPoints > 0) {
                weights.assign(size_t(holes), {});
                down.weigh(y, row.data(), weights.data());
                m_aboveAt[size_t(y)] = m_above.pos();
                if (!writeAll(m_above, weights.data(), qint64(holes) * qint64(sizeof weights[0])))
                    return false;
            }
            if (!writeAll(m_copy, row.data(), m_rowBytes))
                return false;
        }
        if (low <= high) {
            m_lowest = low;
            m_highest = high;
        }
        return true;
    }

    // Adds what the points below give each point without data, row by row from the south, and
    // writes the rows that had any filled in. Those north of the first never change.
    bool fill()
    {
        std::vector<double> row(static_cast<size_t>(m_columns));
        std::vector<QuadrantWeights> weights;
        QuadrantSweep up(m_columns);
        for (int y = m_rows - 1; y >= m_firstHoleRow; --y) {
            if (!stillWanted(2 * m_rows - 1 - y) || !readCopy(y, row.data()))
                return false;
            const int holes = m_holes[size_t(y)];
            if (holes > 0) {
                weights.assign(size_t(holes), {});
                const qint64 at = m_aboveAt[size_t(y)];
                const qint64 bytes = qint64(holes) * qint64(sizeof weights[0]);
                if (at >= 0
                    && (!m_above.seek(at)
                        || m_above.read(reinterpret_cast<char *>(weights.data()), bytes) != bytes))
                    return failedToRead();
                up.weigh(y, row.data(), weights.data());
            }
            up.take(y, row.data());
            if (holes == 0)
                continue;
            const QuadrantWeights *hole = weights.data();
            for (double &value : row) {
                if (std::isnan(value)) {
                    value = hole->weighted / hole->weight;
                    ++hole;
                }
            }
            if (!m_copy.seek(y * m_rowBytes) || !writeAll(m_copy, row.data(), m_rowBytes))
                return false;
        }
        return stillWanted(2 * m_rows);
    }

    bool readCopy(int row, double *metres)
    {
        if (m_copy.seek(row * m_rowBytes)
            && m_copy.read(reinterpret_cast<char *>(metres), m_rowBytes) == m_rowBytes)
            return true;
        return failedToRead();
    }

    bool failedToRead()
    {
        m_error = QCoreApplication::translate(
            "HeightfieldRows", "The working copy in the temporary folder could not be read.")
                      .toStdString();
        return false;
    }

    bool writeAll(QFile &file, const void *data, qint64 bytes)
    {
        if (file.write(static_cast<const char *>(data), bytes) == bytes)
            return true;
        m_error = NoRoomForCopy();
        return false;
    }

    // The copy counts the first half of the way, the fill the second.
    bool stillWanted(int done)
    {
        if (m_preparing && !m_preparing(done, 2 * m_rows)) {
            m_error = StoppedFilling();
            return false;
        }
        return true;
    }

    RowProgress m_preparing;
    QTemporaryDir m_folder;
    QFile m_copy;
    // What the points above give each point without data, row after row; where each row's
    // begin, or -1 for a row north of every point holding data.
    QFile m_above;
    std::vector<qint64> m_aboveAt;
    std::vector<int> m_holes;
    qint64 m_rowBytes = 0;
    qint64 m_dataPoints = 0;
    int m_firstHoleRow = -1;
};

} // namespace

std::unique_ptr<ElevationRows> OpenHeightfieldRows(
    const QString &path, NoDataPoints noData, const RowProgress &preparing)
{
    auto plain = std::make_unique<HeightfieldRows>(path);
    if (noData == NoDataPoints::FillFromNearest && plain->mayLackData() && plain->error().empty())
        return std::make_unique<FilledRows>(*plain, preparing);
    plain->spool();
    return plain;
}
