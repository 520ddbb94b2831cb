#pragma once

#include "HeightfieldFile.h"
#include "HeightfieldPicture.h"

#include <gdal.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>

// Which of a band's stored values are elevations, and the elevations they stand for: what the
// picture's read and the range's read both ask of every sample.

// Which stored values are elevations, and what they stand for.
class Elevations
{
public:
    explicit Elevations(const HeightfieldFile &file)
        : m_mask(file.maskBand())
        , m_hasNoData(file.hasNoData())
        , m_noData(file.noData())
        // A Float32 band's NoData value is matched as a float: -9999.9 in a header is not the
        // double -9999.9 once stored in 32 bits.
        , m_singlePrecision(GDALGetRasterDataType(file.band()) == GDT_Float32)
        , m_scale(file.scale())
        , m_offset(file.offset())
    {
    }

    GDALRasterBandH mask() const { return m_mask; }
    bool hasNoData() const { return m_hasNoData; }
    double noData() const { return m_noData; }

    bool isElevation(double stored) const
    {
        if (std::isnan(stored))
            return false;
        if (!m_hasNoData)
            return true;
        return m_singlePrecision ? float(stored) != float(m_noData) : stored != m_noData;
    }
    double metres(double stored) const { return stored * m_scale + m_offset; }
    double scale() const { return m_scale; }
    double offset() const { return m_offset; }

    // The range of stored values minimum..maximum, as elevations; 0..0 when there were none.
    HeightfieldRange range(double minimum, double maximum, bool exact) const
    {
        if (!(minimum <= maximum))
            return { 0, 0, exact };
        // A negative scale turns the stored range around.
        const double low = metres(minimum), high = metres(maximum);
        return { std::min(low, high), std::max(low, high), exact };
    }

private:
    // Read beside the elevations: a byte of 0 where the point has no data.
    GDALRasterBandH m_mask = nullptr;
    bool m_hasNoData = false;
    double m_noData = 0;
    bool m_singlePrecision = false;
    double m_scale = 1;
    double m_offset = 0;
};

template <typename T> constexpr GDALDataType SampleType()
{
    if constexpr (std::is_same_v<T, GInt16>)
        return GDT_Int16;
    else if constexpr (std::is_same_v<T, GUInt16>)
        return GDT_UInt16;
    else if constexpr (std::is_same_v<T, GInt32>)
        return GDT_Int32;
    else if constexpr (std::is_same_v<T, GUInt32>)
        return GDT_UInt32;
    else if constexpr (std::is_same_v<T, float>)
        return GDT_Float32;
    else
        return GDT_Float64;
}

// Calls f with a sample of the type a band's samples are read in: their own for the types of
// elevations, doubles for any other (bytes of an ASCII grid, 64-bit values), which hold them all.
template <typename F> decltype(auto) WithSampleType(GDALDataType type, F &&f)
{
    switch (type) {
    case GDT_Int16:
        return f(GInt16());
    case GDT_UInt16:
        return f(GUInt16());
    case GDT_Int32:
        return f(GInt32());
    case GDT_UInt32:
        return f(GUInt32());
    case GDT_Float32:
        return f(float());
    default:
        return f(double());
    }
}

// That type, as GDAL names it.
inline GDALDataType ReadSampleType(GDALDataType type)
{
    return WithSampleType(type, [](auto sample) { return SampleType<decltype(sample)>(); });
}

// The NoData value as a stored sample of type T; none where no sample can hold it (-9999.5 in an
// Int16 band), as then no point matches it.
template <typename T> std::optional<T> StoredNoData(const Elevations &elevations)
{
    if (!elevations.hasNoData())
        return std::nullopt;
    const double noData = elevations.noData();
    if constexpr (std::is_integral_v<T>) {
        if (!(noData >= double(std::numeric_limits<T>::min())
                && noData <= double(std::numeric_limits<T>::max()) && std::trunc(noData) == noData))
            return std::nullopt;
    }
    return T(noData);
}

// The samples of one row that are elevations: not NaN, not the NoData value, not masked out.
template <typename T> class RowElevations
{
public:
    RowElevations(const T *row, const GByte *mask, const std::optional<T> &noData)
        : m_row(row)
        , m_mask(mask)
        , m_noData(noData)
    {
    }

    bool at(int x) const
    {
        if constexpr (std::is_floating_point_v<T>) {
            if (std::isnan(m_row[x]))
                return false;
        }
        return (!m_mask || m_mask[x]) && !(m_noData && m_row[x] == *m_noData);
    }

    // Whether every sample is an elevation: integers without a mask or NoData value.
    bool allElevations() const { return !m_mask && !m_noData && !std::is_floating_point_v<T>; }

    // Folds the row's elevations into low..high.
    void fold(int width, T &low, T &high) const
    {
        if (allElevations()) {
            // The common integer grid: a loop the compiler turns into vector instructions.
            for (int x = 0; x < width; ++x) {
                low = std::min(low, m_row[x]);
                high = std::max(high, m_row[x]);
            }
            return;
        }
        for (int x = 0; x < width; ++x) {
            if (at(x)) {
                low = std::min(low, m_row[x]);
                high = std::max(high, m_row[x]);
            }
        }
    }

private:
    const T *m_row;
    const GByte *m_mask;
    std::optional<T> m_noData;
};
