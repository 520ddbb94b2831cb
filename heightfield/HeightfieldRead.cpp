#include "HeightfieldRead.h"

#include "HeightfieldDataset.h"
#include "HeightfieldElevations.h"
#include "RangeMemory.h"

#include <QCoreApplication>

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_string.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

namespace {

// A grid of more points than this (a 16384 × 16384 one) is not read whole for its range unless it
// stores exact statistics: GDAL estimates it. Reading it would take many seconds, and a sparse
// file can claim terabytes.
constexpr double MostPointsReadWhole = double(1 << 28);
// The rows read at once: whole blocks of at least this many rows (a compressed GeoTIFF's strips
// are often one row each, and a read per row costs more than the decompression), as long as their
// values fit in 32 MiB.
constexpr qint64 LeastStripRows = 64;
constexpr qint64 MostStripValues = qint64(1) << 22;

constexpr double NoElevation = std::numeric_limits<double>::quiet_NaN();

// The statistics the file stores, when they say they are exact: GDAL's own (band metadata from an
// .aux.xml or the file itself) unless marked approximate, or a format's own (a .bil's .stx).
bool StoredExactRange(GDALRasterBandH band, double &minimum, double &maximum)
{
    const char *low = GDALGetMetadataItem(band, "STATISTICS_MINIMUM", nullptr);
    const char *high = GDALGetMetadataItem(band, "STATISTICS_MAXIMUM", nullptr);
    const char *approximate = GDALGetMetadataItem(band, "STATISTICS_APPROXIMATE", nullptr);
    if (approximate && CPLTestBool(approximate))
        return false;
    if (low && high) {
        minimum = CPLAtof(low);
        maximum = CPLAtof(high);
    } else {
        // Not forced: nothing is computed, and nothing is written beside the file.
        double mean = 0, deviation = 0;
        if (GDALGetRasterStatistics(band, FALSE, FALSE, &minimum, &maximum, &mean, &deviation)
            != CE_None)
            return false;
    }
    return std::isfinite(minimum) && std::isfinite(maximum) && minimum <= maximum;
}

// The stored index of each north-up point.
std::vector<int> StoredIndices(std::vector<int> points, int count, bool flip)
{
    if (flip) {
        for (int &point : points)
            point = count - 1 - point;
    }
    return points;
}

// The picture's points from the rows that hold them, in the band's own sample type; with
// everyRow, every point of the band, strip by strip, for the range of stored values (more than
// the maximum when there were none).
template <typename T>
bool ReadRowsAs(const HeightfieldFile &file, const Elevations &elevations,
    HeightfieldPicture &picture, bool everyRow, double &minimum, double &maximum,
    const std::function<bool()> &stillWanted)
{
    GDALRasterBandH band = file.band();
    const int width = GDALGetRasterBandXSize(band);
    const int height = GDALGetRasterBandYSize(band);
    int blockWidth = 0, blockHeight = 0;
    GDALGetBlockSize(band, &blockWidth, &blockHeight);
    const qint64 blocks = (LeastStripRows + blockHeight - 1) / std::max(blockHeight, 1);
    const int strip = int(std::clamp<qint64>(
        std::min<qint64>(blocks * blockHeight, MostStripValues / width), 1, height));

    const std::vector<int> &columns = picture.fileColumns;
    const std::vector<int> &rows = picture.fileLines;
    // The picture's rows in the order the pass meets them: (stored row, picture row).
    std::vector<std::pair<int, int>> wanted;
    for (int t = 0; t < picture.height; ++t)
        wanted.emplace_back(rows[size_t(t)], t);
    std::sort(wanted.begin(), wanted.end());
    auto next = wanted.cbegin();
    // The rows read at once: (first, count).
    std::vector<std::pair<int, int>> spans;
    if (everyRow) {
        for (int top = 0; top < height; top += strip)
            spans.emplace_back(top, std::min(strip, height - top));
    } else {
        for (const auto &[row, t] : wanted) {
            if (spans.empty() || spans.back().first != row)
                spans.emplace_back(row, 1);
        }
    }

    // Only a range read whole, or a picture, needs rows.
    if (spans.empty())
        return true;
    const std::optional<T> noData = StoredNoData<T>(elevations);
    std::vector<T> values(size_t(strip) * size_t(width));
    GDALRasterBandH mask = elevations.mask();
    std::vector<GByte> masks(mask ? values.size() : 0);
    T low = std::numeric_limits<T>::max();
    T high = std::numeric_limits<T>::lowest();
    for (const auto &[top, count] : spans) {
        if (stillWanted && !stillWanted())
            return false;
        if (GDALRasterIO(band, GF_Read, 0, top, width, count, values.data(), width, count,
                SampleType<T>(), 0, 0)
            != CE_None)
            return false;
        if (mask
            && GDALRasterIO(
                   mask, GF_Read, 0, top, width, count, masks.data(), width, count, GDT_Byte, 0, 0)
                != CE_None)
            return false;
        for (int r = 0; r < count; ++r) {
            const size_t start = size_t(r) * size_t(width);
            const RowElevations<T> row(
                values.data() + start, mask ? masks.data() + start : nullptr, noData);
            if (everyRow)
                row.fold(width, low, high);
            for (; next != wanted.cend() && next->first == top + r; ++next) {
                double *out
                    = picture.elevations.data() + size_t(next->second) * size_t(picture.width);
                for (int u = 0; u < picture.width; ++u) {
                    const int x = columns[size_t(u)];
                    out[u] = row.at(x) ? elevations.metres(double(values[start + size_t(x)]))
                                       : NoElevation;
                }
            }
        }
    }
    minimum = double(low);
    maximum = double(high);
    return true;
}

// With stillWanted, the read gives up between strips once it answers false.
bool ReadRows(const HeightfieldFile &file, const Elevations &elevations,
    HeightfieldPicture &picture, bool everyRow, double &minimum, double &maximum,
    const std::function<bool()> &stillWanted = {})
{
    return WithSampleType(GDALGetRasterDataType(file.band()), [&](auto sample) {
        return ReadRowsAs<decltype(sample)>(
            file, elevations, picture, everyRow, minimum, maximum, stillWanted);
    });
}

// GDAL's own nearest-neighbour read at the picture's size: only the points it shows, or an
// overview's.
bool ReadSampled(
    const HeightfieldFile &file, const Elevations &elevations, HeightfieldPicture &picture)
{
    if (picture.width == 0 || picture.height == 0)
        return true;
    GDALRasterBandH band = file.band();
    const int width = GDALGetRasterBandXSize(band);
    const int height = GDALGetRasterBandYSize(band);
    GDALRasterIOExtraArg extra;
    INIT_RASTERIO_EXTRA_ARG(extra);
    extra.eResampleAlg = GRIORA_NearestNeighbour;
    std::vector<double> &values = picture.elevations;
    if (GDALRasterIOEx(band, GF_Read, 0, 0, width, height, values.data(), picture.width,
            picture.height, GDT_Float64, 0, 0, &extra)
        != CE_None)
        return false;
    std::vector<GByte> masks;
    if (GDALRasterBandH mask = elevations.mask()) {
        masks.resize(values.size());
        if (GDALRasterIOEx(mask, GF_Read, 0, 0, width, height, masks.data(), picture.width,
                picture.height, GDT_Byte, 0, 0, &extra)
            != CE_None)
            return false;
    }
    for (size_t i = 0; i < values.size(); ++i) {
        const bool isElevation = (masks.empty() || masks[i]) && elevations.isElevation(values[i]);
        values[i] = isElevation ? elevations.metres(values[i]) : NoElevation;
    }
    // Mirrored into north up: a thumbnail may show a point one off its centre's.
    for (int y = 0; y < picture.height; ++y) {
        double *row = values.data() + size_t(y) * size_t(picture.width);
        if (file.flipsColumns())
            std::reverse(row, row + picture.width);
    }
    if (file.flipsRows()) {
        for (int y = 0; y < picture.height / 2; ++y)
            std::swap_ranges(values.begin() + qsizetype(y) * picture.width,
                values.begin() + qsizetype(y + 1) * picture.width,
                values.begin() + qsizetype(picture.height - 1 - y) * picture.width);
    }
    return true;
}

} // namespace

bool ReadHeightfieldPicture(const HeightfieldFile &file, int width, int height, PointSource source,
    HeightfieldPicture &picture, HeightfieldRange &range, QString &error, StatedRange stated)
{
    picture = HeightfieldPicture();
    range = HeightfieldRange();
    if (!file.isHeightfield()) {
        error = file.info().readError;
        return false;
    }
    GDALRasterBandH band = file.band();
    const int points = GDALGetRasterBandXSize(band);
    const int rows = GDALGetRasterBandYSize(band);
    picture.width = std::max(width, 0);
    picture.height = std::max(height, 0);
    picture.elevations.assign(size_t(picture.width) * size_t(picture.height), NoElevation);
    picture.columns = PicturePoints(picture.width, points);
    picture.rows = PicturePoints(picture.height, rows);
    picture.fileColumns = StoredIndices(picture.columns, points, file.flipsColumns());
    picture.fileLines = StoredIndices(picture.rows, rows, file.flipsRows());

    const Elevations elevations(file);
    CPLErrorReset();
    bool read = false;
    double minimum = 0, maximum = 0;
    // A grid too large to read whole is better drawn over what it states than over an estimate.
    const bool large = double(points) * rows > MostPointsReadWhole;
    const bool rangeKnown = RecallRange(file.path(), minimum, maximum)
        || ((stated == StatedRange::Trusted || large) && StoredExactRange(band, minimum, maximum));
    const bool estimated = !rangeKnown && large;
    if (estimated) {
        double minMax[2] = { 0, 0 };
        read = GDALComputeRasterMinMax(band, TRUE, minMax) == CE_None;
        minimum = minMax[0];
        maximum = minMax[1];
    }
    if (rangeKnown || estimated) {
        // A thumbnail lets GDAL read the fewest points it can, from an overview where there is
        // one; the viewer reads the grid's own points from the rows that hold them.
        double unused = 0;
        read = (rangeKnown || read)
            && (source == PointSource::OverviewsAllowed
                    ? ReadSampled(file, elevations, picture)
                    : ReadRows(file, elevations, picture, false, unused, unused));
        range = elevations.range(minimum, maximum, !estimated);
    } else {
        read = ReadRows(file, elevations, picture, true, minimum, maximum);
        range = elevations.range(minimum, maximum, true);
        if (read)
            RememberRange(file.path(), minimum, maximum);
    }
    if (read)
        return true;
    error = LastGdalMessage(
        QCoreApplication::translate("HeightfieldRead", "GDAL could not read its elevations."));
    picture = HeightfieldPicture();
    range = HeightfieldRange();
    return false;
}

bool RangeStated(const HeightfieldFile &file, HeightfieldRange &range)
{
    double minimum = 0, maximum = 0;
    if (!file.isHeightfield() || !StoredExactRange(file.band(), minimum, maximum))
        return false;
    range = Elevations(file).range(minimum, maximum, true);
    return true;
}

HeightfieldInfo InfoWithRange(
    const HeightfieldFile &file, bool read, const HeightfieldRange &range, const QString &error)
{
    HeightfieldInfo info = file.info();
    info.minimum = range.minimum;
    info.maximum = range.maximum;
    info.rangeExact = range.exact;
    if (!read && info.readable) {
        info.readable = false;
        info.readError = error;
    }
    return info;
}

bool MeasureHeightfieldRange(const QString &path, const std::function<bool()> &stillWanted)
{
    const GdalSession session;
    const HeightfieldFile file(path);
    if (!file.isHeightfield())
        return false;
    double minimum = 0, maximum = 0;
    if (StoredExactRange(file.band(), minimum, maximum)
        || RecallRange(file.path(), minimum, maximum))
        return true;
    HeightfieldPicture none;
    if (!ReadRows(file, Elevations(file), none, true, minimum, maximum, stillWanted))
        return false;
    RememberRange(file.path(), minimum, maximum);
    return true;
}

HeightfieldInfo ReadHeightfieldInfo(const QString &path)
{
    const GdalSession session;
    const HeightfieldFile file(path);
    HeightfieldPicture none;
    HeightfieldRange range;
    QString error;
    const bool read = ReadHeightfieldPicture(
        file, 0, 0, PointSource::Grid, none, range, error, StatedRange::Ignored);
    HeightfieldInfo info = InfoWithRange(file, read, range, error);
    HeightfieldRange stated;
    if (read && range.exact && RangeStated(file, stated)
        && (stated.minimum != range.minimum || stated.maximum != range.maximum)) {
        info.statedRangeDiffers = true;
        info.statedMinimum = stated.minimum;
        info.statedMaximum = stated.maximum;
    }
    info.files = HeightfieldDatasetParts(file).all();
    return info;
}
