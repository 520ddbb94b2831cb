#pragma once

#include "heightfield/GdalSession.h"

#include <gdal.h>

#include <QFile>
#include <QString>
#include <QTest>

#include <cpl_string.h>
#include <ogr_srs_api.h>

#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

// Heightfield files that the tests write through GDAL's own drivers.
namespace gdalfixtures {

// A path as GDAL takes it: UTF-8 on Windows, the system's encoding elsewhere.
inline QByteArray GdalName(const QString &path)
{
#ifdef Q_OS_WIN
    return path.toUtf8();
#else
    return QFile::encodeName(path);
#endif
}

using Elevation = std::function<double(int row, int column)>;

struct Raster
{
    int width = 33;
    int height = 29;
    int bands = 1;
    GDALDataType type = GDT_Int16;
    Elevation elevation = [](int row, int column) { return row * 37 - column * 11; };
    bool hasNoData = false;
    double noData = 0;
    bool palette = false;
    // Pixel size of the geotransform; 0 writes none.
    double pixelSize = 0;
    // The pixel's height where it differs from its width (pixelSize); 0 for square pixels.
    double pixelHeight = 0;
    // Text of a reference system the geotransform is in ("EPSG:4326"), or empty.
    const char *reference = "";
    double originX = 0;
    double originY = 0;
    // When set, a last band of these values marked as alpha (0 where there is no data).
    Elevation alpha {};
    // Band 1's scale and offset (metres = stored × scale + offset).
    double scale = 1;
    double offset = 0;
    // Band 1's unit ("m"), or empty.
    const char *unit = "";
    // The geotransform's row step is +pixelSize (the southern row stored first), its column step
    // -pixelSize (the eastern column first).
    bool southUp = false;
    bool eastToWest = false;
};

// GDAL set up as the program sets it up, so that the fixtures find PROJ's database where the
// program does.
inline void SetUp()
{
    const GdalSession settingUp;
    CPLPushErrorHandler(CPLQuietErrorHandler);
}

// Writes the raster with the driver and its creation options ("TILED=YES"); false on failure.
inline bool Write(
    const QString &path, const char *driver, const Raster &raster, const QStringList &options = {})
{
    const int bands = raster.bands + (raster.alpha ? 1 : 0);
    GDALDatasetH memory = GDALCreate(
        GDALGetDriverByName("MEM"), "", raster.width, raster.height, bands, raster.type, nullptr);
    if (!memory)
        return false;
    std::vector<double> row(size_t(raster.width));
    for (int band = 1; band <= bands; ++band) {
        GDALRasterBandH handle = GDALGetRasterBand(memory, band);
        const bool isAlpha = raster.alpha && band == bands;
        if (isAlpha)
            GDALSetRasterColorInterpretation(handle, GCI_AlphaBand);
        if (band == 1 && (raster.scale != 1 || raster.offset != 0)) {
            GDALSetRasterScale(handle, raster.scale);
            GDALSetRasterOffset(handle, raster.offset);
        }
        if (band == 1 && *raster.unit)
            GDALSetRasterUnitType(handle, raster.unit);
        if (raster.hasNoData && !isAlpha)
            GDALSetRasterNoDataValue(handle, raster.noData);
        if (raster.palette) {
            GDALColorTableH table = GDALCreateColorTable(GPI_RGB);
            const GDALColorEntry entry { 10, 20, 30, 255 };
            GDALSetColorEntry(table, 0, &entry);
            GDALSetRasterColorTable(handle, table);
            GDALDestroyColorTable(table);
        }
        for (int y = 0; y < raster.height; ++y) {
            for (int x = 0; x < raster.width; ++x)
                row[size_t(x)] = isAlpha ? raster.alpha(y, x) : raster.elevation(y, x) + (band - 1);
            if (GDALRasterIO(handle, GF_Write, 0, y, raster.width, 1, row.data(), raster.width, 1,
                    GDT_Float64, 0, 0)
                != CE_None)
                return false;
        }
    }
    if (raster.pixelSize > 0) {
        const double height = raster.pixelHeight > 0 ? raster.pixelHeight : raster.pixelSize;
        double transform[6]
            = { raster.originX, raster.eastToWest ? -raster.pixelSize : raster.pixelSize, 0,
                  raster.originY, 0, raster.southUp ? height : -height };
        GDALSetGeoTransform(memory, transform);
    }
    if (*raster.reference) {
        OGRSpatialReferenceH reference = OSRNewSpatialReference(nullptr);
        OSRSetFromUserInput(reference, raster.reference);
        GDALSetSpatialRef(memory, reference);
        OSRDestroySpatialReference(reference);
    }
    char **creation = nullptr;
    for (const QString &option : options)
        creation = CSLAddString(creation, option.toUtf8().constData());
    GDALDatasetH file = GDALCreateCopy(GDALGetDriverByName(driver), GdalName(path).constData(),
        memory, FALSE, creation, nullptr, nullptr);
    CSLDestroy(creation);
    GDALClose(memory);
    if (!file)
        return false;
    GDALClose(file);
    return true;
}

// GDAL's own nearest-neighbour read of band 1 of a file at width × height, as doubles.
inline std::vector<double> NearestRead(const QString &path, int width, int height)
{
    std::vector<double> values(size_t(width) * size_t(height));
    GDALDatasetH dataset = GDALOpen(GdalName(path).constData(), GA_ReadOnly);
    if (!dataset)
        return {};
    GDALRasterIOExtraArg extra;
    INIT_RASTERIO_EXTRA_ARG(extra);
    extra.eResampleAlg = GRIORA_NearestNeighbour;
    const CPLErr read
        = GDALRasterIOEx(GDALGetRasterBand(dataset, 1), GF_Read, 0, 0, GDALGetRasterXSize(dataset),
            GDALGetRasterYSize(dataset), values.data(), width, height, GDT_Float64, 0, 0, &extra);
    GDALClose(dataset);
    return read == CE_None ? values : std::vector<double>();
}

// Where SlopeWithHole holds no data: a round hole of 69 points.
inline bool InSlopeHole(int row, int column)
{
    return (row - 14) * (row - 14) + (column - 16) * (column - 16) < 25;
}

// A Float32 slope, placed in UTM, of 1000 m + 10 m a row + 0.37 m a column, with a round hole of
// points without data (NoData -9999) in it.
inline Raster SlopeWithHole()
{
    Raster slope;
    slope.type = GDT_Float32;
    slope.hasNoData = true;
    slope.noData = -9999;
    slope.pixelSize = 30;
    slope.reference = "EPSG:32632";
    slope.originX = 500000;
    slope.originY = 5100000;
    // As the file holds them.
    slope.elevation = [](int row, int column) {
        return InSlopeHole(row, column) ? -9999 : double(float(1000.0 + row * 10 + column * 0.37));
    };
    return slope;
}

// Band 1 of a file as GDAL reads it (a Terragen terrain north up, though its geotransform's row
// step is positive): metres after the band's scale and offset, NaN
// where GDAL says a point holds no data.
struct GdalGrid
{
    bool opened = false;
    int width = 0;
    int height = 0;
    std::array<double, 6> geoTransform {};
    bool hasNoData = false;
    double scale = 1;
    int overviews = 0;
    QStringList files;
    std::vector<double> metres;
    double at(int row, int column) const { return metres[size_t(row) * size_t(width) + column]; }
};

// Opens name (a path, or a VRT's XML) with GDAL's own drivers and reads band 1 whole.
inline GdalGrid ReadThroughGdal(const QByteArray &name)
{
    GdalGrid grid;
    GDALDatasetH dataset = GDALOpen(name.constData(), GA_ReadOnly);
    if (!dataset)
        return grid;
    GDALRasterBandH band = GDALGetRasterBand(dataset, 1);
    grid.width = GDALGetRasterXSize(dataset);
    grid.height = GDALGetRasterYSize(dataset);
    GDALGetGeoTransform(dataset, grid.geoTransform.data());
    int hasNoData = 0;
    const double noData = GDALGetRasterNoDataValue(band, &hasNoData);
    grid.hasNoData = hasNoData != 0;
    grid.scale = GDALGetRasterScale(band, nullptr);
    const double offset = GDALGetRasterOffset(band, nullptr);
    grid.overviews = GDALGetOverviewCount(band);
    char **files = GDALGetFileList(dataset);
    for (char **file = files; file && *file; ++file)
        grid.files << QFile::decodeName(*file).section(QLatin1Char('/'), -1);
    CSLDestroy(files);
    grid.metres.resize(size_t(grid.width) * size_t(grid.height));
    grid.opened = GDALRasterIO(band, GF_Read, 0, 0, grid.width, grid.height, grid.metres.data(),
                      grid.width, grid.height, GDT_Float64, 0, 0)
        == CE_None;
    GDALClose(dataset);
    for (double &value : grid.metres) {
        const bool missing
            = grid.hasNoData && (std::isnan(noData) ? std::isnan(value) : value == noData);
        value = missing ? std::nan("") : value * grid.scale + offset;
    }
    return grid;
}

// A headerless raw heightmap of little-endian 16-bit samples, as GDAL reads it through a VRT.
inline QByteArray RawSixteenBitVrt(const QString &path, int width, int height)
{
    return QStringLiteral("<VRTDataset rasterXSize=\"%1\" rasterYSize=\"%2\">"
                          "<VRTRasterBand dataType=\"UInt16\" band=\"1\" "
                          "subClass=\"VRTRawRasterBand\">"
                          "<SourceFilename relativeToVRT=\"0\">%3</SourceFilename>"
                          "<ByteOrder>LSB</ByteOrder><ImageOffset>0</ImageOffset>"
                          "<PixelOffset>2</PixelOffset><LineOffset>%4</LineOffset>"
                          "</VRTRasterBand></VRTDataset>")
        .arg(width)
        .arg(height)
        .arg(QString::fromUtf8(GdalName(path)).toHtmlEscaped())
        .arg(width * 2)
        .toUtf8();
}

// A grid of 16400 × 16400 points, more than is read whole for its range, that holds almost
// nothing on disk: zeros but for one point of -300 and one of 5000, far apart, which GDAL's
// estimate of its range misses.
inline bool WriteHugeSparseGrid(const QString &path)
{
    constexpr int Side = 16400;
    char **options = nullptr;
    for (const char *option : { "SPARSE_OK=TRUE", "TILED=YES", "BLOCKXSIZE=256", "BLOCKYSIZE=256" })
        options = CSLAddString(options, option);
    GDALDatasetH dataset = GDALCreate(GDALGetDriverByName("GTiff"), GdalName(path).constData(),
        Side, Side, 1, GDT_Int16, options);
    CSLDestroy(options);
    if (!dataset)
        return false;
    GDALRasterBandH band = GDALGetRasterBand(dataset, 1);
    GInt16 low = -300, high = 5000;
    const bool written
        = GDALRasterIO(band, GF_Write, 9001, 9003, 1, 1, &high, 1, 1, GDT_Int16, 0, 0) == CE_None
        && GDALRasterIO(band, GF_Write, 101, 15007, 1, 1, &low, 1, 1, GDT_Int16, 0, 0) == CE_None;
    GDALClose(dataset);
    return written;
}

} // namespace gdalfixtures

Q_DECLARE_METATYPE(GDALDataType)
