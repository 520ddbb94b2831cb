#include "HeightfieldRows.h"

#include "HeightfieldElevations.h"
#include "HeightfieldFile.h"
#include "HeightfieldGround.h"
#include "FileSystem.h"
#include "HeightfieldRead.h"

#include <QDir>
#include <QTemporaryFile>

#include <cpl_conv.h>
#include <gdal_alg.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace {

// The stored rows read at once: whole blocks, as long as their values fit in 8 MiB.
constexpr qint64 MostStripValues = qint64(1) << 20;

HeightfieldFile OpenInSession(const QString &path)
{
    const GdalSession session;
    return HeightfieldFile(path);
}

class HeightfieldRows : public ElevationRows
{
public:
    explicit HeightfieldRows(const QString &path)
        : m_file(OpenInSession(path))
    {
        const GdalSession session;
        if (!m_file.isHeightfield()) {
            m_error = m_file.info().readError.toStdString();
            return;
        }
        m_elevations.emplace(m_file);
        HeightfieldPicture none;
        HeightfieldRange range;
        QString error;
        bool read = ReadHeightfieldPicture(m_file, 0, 0, PointSource::Grid, none, range, error);
        // A grid too large to read whole at once is measured strip by strip.
        if (read && !range.exact) {
            read = MeasureHeightfieldRange(path)
                && ReadHeightfieldPicture(m_file, 0, 0, PointSource::Grid, none, range, error);
        }
        if (!read) {
            m_error = error.toStdString();
            return;
        }
        const HeightfieldInfo info = m_file.info();
        m_unit = ElevationUnitMetres(info.verticalUnit);
        m_columns = info.xPoints;
        m_rows = info.yPoints;
        m_lowest = range.minimum * m_unit;
        m_highest = range.maximum * m_unit;
        m_spacingX = info.pointSpacingX * m_unit;
        m_spacingY = info.pointSpacingY * m_unit;
        const GDALDataType type = GDALGetRasterDataType(m_file.band());
        m_mayLackData = m_elevations->hasNoData() || m_elevations->mask() || type == GDT_Float32
            || type == GDT_Float64;

        int blockWidth = 0, blockHeight = 0;
        GDALGetBlockSize(m_file.band(), &blockWidth, &blockHeight);
        const qint64 blockRows = std::max(blockHeight, 1);
        const qint64 fitting = std::max<qint64>(MostStripValues / m_columns / blockRows, 1);
        m_stripRows = int(std::min<qint64>(fitting * blockRows, m_rows));
        m_values.resize(size_t(m_stripRows) * size_t(m_columns));
        if (m_elevations->mask())
            m_masks.resize(m_values.size());
    }

    bool readRow(int row, double *metres) override
    {
        if (!m_error.empty() || row < 0 || row >= m_rows)
            return false;
        const GdalSession session;
        const int line = m_file.flipsRows() ? m_rows - 1 - row : row;
        if (line < m_stripTop || line >= m_stripTop + m_stripCount) {
            if (!readStrip(line))
                return false;
        }
        const size_t start = size_t(line - m_stripTop) * size_t(m_columns);
        const double *values = m_values.data() + start;
        const GByte *masks = m_masks.empty() ? nullptr : m_masks.data() + start;
        for (int x = 0; x < m_columns; ++x) {
            const double stored = values[x];
            const bool elevation = (!masks || masks[x]) && m_elevations->isElevation(stored);
            metres[x] = elevation ? m_elevations->metres(stored) * m_unit
                                  : std::numeric_limits<double>::quiet_NaN();
        }
        if (m_file.flipsColumns())
            std::reverse(metres, metres + m_columns);
        return true;
    }

private:
    // The strip that holds the line, laid so that the lines read after it (further down a
    // north-up file, further up a south-up one) are in it too.
    bool readStrip(int line)
    {
        const int top = m_file.flipsRows() ? std::max(line - m_stripRows + 1, 0) : line;
        const int count = std::min(m_stripRows, m_rows - top);
        GDALRasterBandH band = m_file.band();
        if (GDALRasterIO(band, GF_Read, 0, top, m_columns, count, m_values.data(), m_columns,
                count, GDT_Float64, 0, 0)
                != CE_None
            || (m_elevations->mask()
                && GDALRasterIO(m_elevations->mask(), GF_Read, 0, top, m_columns, count,
                       m_masks.data(), m_columns, count, GDT_Byte, 0, 0)
                    != CE_None)) {
            m_error = LastGdalMessage(QStringLiteral("GDAL could not read its elevations."))
                          .toStdString();
            m_stripCount = 0;
            return false;
        }
        m_stripTop = top;
        m_stripCount = count;
        return true;
    }

    HeightfieldFile m_file;
    std::optional<Elevations> m_elevations;
    double m_unit = 1;
    int m_stripRows = 1;
    int m_stripTop = 0;
    int m_stripCount = 0;
    std::vector<double> m_values;
    std::vector<GByte> m_masks;
};

// The rows with their points without data filled in by GDAL's own fill, which weighs the
// nearest points that hold data in four directions by their distance. It works on a copy of the
// grid north up in metres, in a file of the system's temporary folder that goes with this
// object, so that no grid is held in memory whole. Points stay without data only where the grid
// holds none at all.
class FilledRows : public ElevationRows
{
public:
    explicit FilledRows(ElevationRows &plain)
    {
        m_columns = plain.columns();
        m_rows = plain.rows();
        m_lowest = plain.lowest();
        m_highest = plain.highest();
        m_spacingX = plain.spacingX();
        m_spacingY = plain.spacingY();
        m_error = plain.error();
        if (!m_error.empty())
            return;
        const GdalSession session;
        m_copy.setFileTemplate(QDir::tempPath() + QStringLiteral("/orvanel-fill-XXXXXX.tif"));
        if (!m_copy.open()) {
            m_error = "No room for a working copy in the temporary folder.";
            return;
        }
        m_copy.close();
        const QByteArray copyName = GdalFileName(m_copy.fileName());
        const char *options[] = { "COMPRESS=NONE", "BIGTIFF=IF_SAFER", nullptr };
        m_dataset.reset(GDALCreate(GDALGetDriverByName("GTiff"), copyName.constData(), m_columns,
            m_rows, 1, GDT_Float32, const_cast<char **>(options)));
        GDALRasterBandH band = m_dataset ? GDALGetRasterBand(m_dataset.get(), 1) : nullptr;
        if (!band || !copy(plain, band) || (m_holes && !fill(band))) {
            m_error = m_error.empty()
                ? LastGdalMessage(QStringLiteral("GDAL could not fill in the points without data."))
                      .toStdString()
                : m_error;
            m_dataset.reset();
        }
    }

    bool readRow(int row, double *metres) override
    {
        if (!m_dataset || row < 0 || row >= m_rows)
            return false;
        const GdalSession session;
        if (GDALRasterIO(GDALGetRasterBand(m_dataset.get(), 1), GF_Read, 0, row, m_columns, 1,
                metres, m_columns, 1, GDT_Float64, 0, 0)
            == CE_None)
            return true;
        m_error = LastGdalMessage(QStringLiteral("GDAL could not read its elevations."))
                      .toStdString();
        return false;
    }

private:
    bool copy(ElevationRows &plain, GDALRasterBandH band)
    {
        if (GDALSetRasterNoDataValue(band, std::numeric_limits<double>::quiet_NaN()) != CE_None)
            return false;
        std::vector<double> row(static_cast<size_t>(m_columns));
        for (int y = 0; y < m_rows; ++y) {
            if (!plain.readRow(y, row.data())) {
                m_error = plain.error();
                return false;
            }
            m_holes += std::count_if(
                row.begin(), row.end(), [](double value) { return std::isnan(value); });
            if (GDALRasterIO(band, GF_Write, 0, y, m_columns, 1, row.data(), m_columns, 1,
                    GDT_Float64, 0, 0)
                != CE_None)
                return false;
        }
        return true;
    }

    bool fill(GDALRasterBandH band)
    {
        // The fill's own work files go to the temporary folder, not the current one.
        const QByteArray temporary = GdalFileName(QDir::tempPath());
        CPLSetThreadLocalConfigOption("CPL_TMPDIR", temporary.constData());
        // As far as the grid reaches, so that every hole is filled.
        const double reach = std::max(m_columns, m_rows);
        const CPLErr filled = GDALFillNodata(band, nullptr, reach, 0, 0, nullptr, nullptr, nullptr);
        CPLSetThreadLocalConfigOption("CPL_TMPDIR", nullptr);
        return filled == CE_None;
    }

    QTemporaryFile m_copy;
    GdalDataset m_dataset;
    qint64 m_holes = 0;
};

} // namespace

std::unique_ptr<ElevationRows> OpenHeightfieldRows(const QString &path, NoDataPoints noData)
{
    auto plain = std::make_unique<HeightfieldRows>(path);
    if (noData == NoDataPoints::Lowest || !plain->mayLackData())
        return plain;
    return std::make_unique<FilledRows>(*plain);
}
