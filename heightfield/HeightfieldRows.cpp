#include "HeightfieldRows.h"

#include "HeightfieldElevations.h"
#include "HeightfieldFile.h"
#include "HeightfieldGround.h"
#include "HeightfieldRead.h"

#include <algorithm>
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

} // namespace

std::unique_ptr<ElevationRows> OpenHeightfieldRows(const QString &path, NoDataPoints)
{
    return std::make_unique<HeightfieldRows>(path);
}
