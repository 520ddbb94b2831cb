// Heightfield thumbnails through GDAL beside GDAL reading the whole band, a heightfield saved as
// a Terragen terrain beside the same read, and a folder listing with other heightfields shown
// beside the same listing without them.
#include "PeakMemory.h"
#include "browser/FolderScan.h"
#include "convert/TerrainSave.h"
#include "heightfield/HeightfieldRaster.h"
#include "heightfield/OtherHeightfields.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cpl_string.h>
#include <fcntl.h>
#include <functional>
#include <gdal.h>
#include <sys/stat.h>
#include <vector>

namespace {

// A 16-bit band of this side holds 16,785,409 points, about 33.6 MB uncompressed.
constexpr int Points = 4097;
constexpr int ThumbnailSide = 64;
constexpr int Candidates = 1000;

// Made at the first call and removed with all fixtures when the static is destroyed at exit.
QTemporaryDir &Folder()
{
    static QTemporaryDir folder;
    return folder;
}

// Hills and noise, in metres.
double Elevation(int row, int column)
{
    // The waves stay within 400 to 2000 and the remainder adds 0 to 22, so values fit both signed
    // and unsigned 16-bit bands unchanged.
    return 1200 + 800 * std::sin(column * 0.004) * std::cos(row * 0.003)
        + (row * 31 + column * 17) % 23;
}

// A raster of width × height written with the driver and its creation options; internal
// overviews (2 to 64, nearest) with overviews.
QString Write(const QString &name, const char *driver, GDALDataType type, int width, int height,
    std::initializer_list<const char *> options, bool overviews = false)
{
    // Registering the drivers again on later calls does no harm, so each fixture can be the first
    // one written. The raster is built in memory and then copied, because drivers such as PNG and
    // AAIGrid can only create a file from a finished dataset.
    GDALAllRegister();
    const QString path = Folder().filePath(name);
    GDALDatasetH memory
        = GDALCreate(GDALGetDriverByName("MEM"), "", width, height, 1, type, nullptr);
    std::vector<double> row(static_cast<size_t>(width));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            row[size_t(x)] = Elevation(y, x);
        // The row is handed over as doubles and GDAL converts it to the band's type. In an 8-bit
        // band every elevation here is above 255 and is clamped to it, which leaves an even image.
        if (GDALRasterIO(GDALGetRasterBand(memory, 1), GF_Write, 0, y, width, 1, row.data(), width,
                1, GDT_Float64, 0, 0)
            != CE_None)
            std::abort();
    }
    if (overviews) {
        // The smallest overview of a 4097-point side is 65 points, just over the 64 pixels of a
        // thumbnail.
        const int factors[] = { 2, 4, 8, 16, 32, 64 };
        if (GDALBuildOverviews(memory, "NEAREST", 6, factors, 0, nullptr, nullptr, nullptr)
            != CE_None)
            std::abort();
    }
    char **creation = nullptr;
    // CSLAddString may move the list, so its result must replace the old pointer. A null pointer
    // counts as an empty list.
    for (const char *option : options)
        creation = CSLAddString(creation, option);
    // Without this option the GTiff driver would leave the overviews built in memory out of the
    // file. The option belongs to that driver, so overviews should be asked for only with it.
    if (overviews)
        creation = CSLAddString(creation, "COPY_SRC_OVERVIEWS=YES");
    GDALDatasetH file = GDALCreateCopy(GDALGetDriverByName(driver),
        QFile::encodeName(path).constData(), memory, FALSE, creation, nullptr, nullptr);
    CSLDestroy(creation);
    GDALClose(memory);
    if (!file)
        std::abort();
    // Closing flushes what is still buffered, so the file is complete before its path is given
    // out.
    GDALClose(file);
    return path;
}

// The static makes the first caller write the file and later callers share it; the other fixtures
// work the same way. A side of 4097 needs 17 tiles of 256, the last of them covering a single row
// or column of points.
QString Tiled()
{
    static const QString path = Write("tiled.tif", "GTiff", GDT_Int16, Points, Points,
        { "TILED=YES", "BLOCKXSIZE=256", "BLOCKYSIZE=256" });
    return path;
}

QString TiledWithOverviews()
{
    static const QString path = Write("overviews.tif", "GTiff", GDT_Int16, Points, Points,
        { "TILED=YES", "BLOCKXSIZE=256", "BLOCKYSIZE=256" }, true);
    return path;
}

// The same file with the exact statistics that gdalinfo -stats leaves in its .aux.xml: its range
// is then known without reading every point.
QString WithExactStatistics(const QString &name, const QString &source)
{
    const QString path = Folder().filePath(name);
    // QFile::copy does not overwrite, so a file already under this name has to go first.
    QFile::remove(path);
    if (!QFile::copy(source, path))
        std::abort();
    GDALDatasetH dataset = GDALOpen(QFile::encodeName(path).constData(), GA_ReadOnly);
    double minimum, maximum, mean, deviation;
    // FALSE refuses approximate statistics, so every point is read here, once, outside the timed
    // loops.
    if (!dataset
        || GDALComputeRasterStatistics(GDALGetRasterBand(dataset, 1), FALSE, &minimum, &maximum,
               &mean, &deviation, nullptr, nullptr)
            != CE_None)
        std::abort();
    // The dataset is open read-only, so the statistics go to the .aux.xml beside it, which is
    // written by the time of the close.
    GDALClose(dataset);
    return path;
}

// Works on a copy under its own name, so that the plain tiled file keeps no statistics and its
// benchmark still has to find the range.
QString TiledWithStatistics()
{
    static const QString path = WithExactStatistics("tiled-stats.tif", Tiled());
    return path;
}

QString OverviewsWithStatistics()
{
    static const QString path = WithExactStatistics("overviews-stats.tif", TiledWithOverviews());
    return path;
}

// With no creation options GTiff stores strips, not tiles.
QString Striped()
{
    static const QString path = Write("striped.tif", "GTiff", GDT_Int16, Points, Points, {});
    return path;
}

QString StripedDeflate()
{
    static const QString path
        = Write("striped-deflate.tif", "GTiff", GDT_Int16, Points, Points, { "COMPRESS=DEFLATE" });
    return path;
}

// Text takes long to write and to read: a quarter of the points.
QString AsciiGrid()
{
    static const QString path = Write("grid.asc", "AAIGrid", GDT_Int16, 2049, 2049, {});
    return path;
}

// The same with decimals, which GDAL would read as floats and Orvanel reads as doubles.
QString AsciiGridDecimals()
{
    static const QString path
        = Write("decimals.asc", "AAIGrid", GDT_Float64, 2049, 2049, { "DECIMAL_PRECISION=3" });
    return path;
}

// PNG has no signed 16-bit type, hence GDT_UInt16. The elevations stay far below 32768, so
// WholeBandBench can still read them as qint16 without clamping.
QString Png()
{
    static const QString path = Write("grey16.png", "PNG", GDT_UInt16, Points, Points, {});
    return path;
}

// A new modification time for the file, a second later each time (file stamps count whole
// milliseconds): the range a round reads is not remembered for the next.
bool Touch(const QByteArray &name)
{
    static struct timespec times[2] = { { 0, UTIME_OMIT }, { 1, 0 } };
    ++times[1].tv_sec;
    return ::utimensat(AT_FDCWD, name.constData(), times, 0) == 0;
}

void ThumbnailBench(benchmark::State &state, QString (*fixture)())
{
    const QString path = fixture();
    std::vector<uchar> pixels(ThumbnailSide * ThumbnailSide);
    const GreyRaster target { pixels.data(), ThumbnailSide, ThumbnailSide, ThumbnailSide,
        GreyRaster::Layout::Grey8 };
    const QByteArray name = QFile::encodeName(path);
    for (auto _ : state) {
        // Every round costs what a first look at the file does.
        state.PauseTiming();
        if (!Touch(name))
            state.SkipWithError("cannot set the file's time");
        state.ResumeTiming();
        if (!DrawHeightfield(path, target, PointSource::OverviewsAllowed))
            state.SkipWithError("GDAL could not read the file");
        benchmark::DoNotOptimize(pixels.data());
    }
}

// The heightfield saved as a terrain at its own size, as orvanel-convert does: every point read
// once for the range on the way, then written. Records, from one extra round, the peak heap bytes
// it takes (GDAL's block cache among them).
void ConvertBench(benchmark::State &state, QString (*fixture)())
{
    const QString path = fixture();
    const QString target = Folder().filePath(QStringLiteral("converted.ter"));
    const QByteArray name = QFile::encodeName(path);
    const auto convert = [&] {
        const auto rows = OpenOtherHeightfieldRows(path, NoDataPoints::Lowest);
        if (!SaveTerrain(*rows, target, 0, true).saved)
            state.SkipWithError("the terrain was not saved");
    };
    for (auto _ : state) {
        state.PauseTiming();
        if (!Touch(name))
            state.SkipWithError("cannot set the file's time");
        state.ResumeTiming();
        convert();
    }
    Touch(name);
    state.counters["peak_extra_bytes"] = double(PeakExtraBytesOf(convert));
}

// What any program pays to see all of the band: open, read every point, close.
void WholeBandBench(benchmark::State &state, QString (*fixture)())
{
    const QByteArray path = QFile::encodeName(fixture());
    std::vector<qint16> band;
    for (auto _ : state) {
        GDALDatasetH dataset = GDALOpen(path.constData(), GA_ReadOnly);
        // A failed open gives sizes of 0, and the test below then stops at the null dataset before
        // asking it for a band.
        const int width = dataset ? GDALGetRasterXSize(dataset) : 0;
        const int height = dataset ? GDALGetRasterYSize(dataset) : 0;
        // Only the first round allocates; later rounds find the vector already at this size.
        band.resize(size_t(width) * size_t(height));
        if (!dataset
            || GDALRasterIO(GDALGetRasterBand(dataset, 1), GF_Read, 0, 0, width, height,
                   band.data(), width, height, GDT_Int16, 0, 0)
                != CE_None)
            state.SkipWithError("GDAL could not read the file");
        GDALClose(dataset);
        benchmark::DoNotOptimize(band.data());
    }
}

// A float grid of side × side points with nodata -9999, written strip by strip so that no grid is
// held whole; lacksData tells which points hold none.
QString WriteWithHoles(
    const QString &name, int side, const std::function<bool(int row, int column)> &lacksData)
{
    GDALAllRegister();
    const QString path = Folder().filePath(name);
    const char *options[] = { "BIGTIFF=IF_SAFER", nullptr };
    GDALDatasetH file
        = GDALCreate(GDALGetDriverByName("GTiff"), QFile::encodeName(path).constData(), side, side,
            1, GDT_Float32, const_cast<char **>(options));
    GDALRasterBandH band = file ? GDALGetRasterBand(file, 1) : nullptr;
    if (!band || GDALSetRasterNoDataValue(band, -9999) != CE_None)
        std::abort();
    constexpr int StripRows = 64;
    std::vector<float> strip(size_t(side) * StripRows);
    for (int top = 0; top < side; top += StripRows) {
        const int count = std::min(StripRows, side - top);
        for (int y = 0; y < count; ++y)
            for (int x = 0; x < side; ++x)
                strip[size_t(y) * size_t(side) + size_t(x)]
                    = lacksData(top + y, x) ? -9999.f : float(Elevation(top + y, x));
        if (GDALRasterIO(
                band, GF_Write, 0, top, side, count, strip.data(), side, count, GDT_Float32, 0, 0)
            != CE_None)
            std::abort();
    }
    GDALClose(file);
    return path;
}

QString WithoutAnyData()
{
    static const QString path
        = WriteWithHoles("nodata4000.tif", 4000, [](int, int) { return true; });
    return path;
}

// Every point but one lacks data: the most a fill has to fill, each point from afar.
QString OneDataPoint()
{
    static const QString path = WriteWithHoles(
        "onepoint4000.tif", 4000, [](int row, int column) { return row != 3100 || column != 700; });
    return path;
}

QString LargeHole()
{
    static const QString path = WriteWithHoles("hole12000.tif", 12000, [](int row, int column) {
        return row >= 4500 && row < 7500 && column >= 4500 && column < 7500;
    });
    return path;
}

// The heightfield's rows opened as a save opens them and every row read once: with points without
// data filled in, the copy and the fill; without, GDAL's read of the file and the copy that finds
// its range.
void FillBench(benchmark::State &state, QString (*fixture)(), NoDataPoints noData)
{
    const QString path = fixture();
    std::vector<double> row;
    for (auto _ : state) {
        const auto rows = OpenOtherHeightfieldRows(path, noData);
        row.resize(size_t(rows->columns()));
        for (int y = 0; y < rows->rows() && rows->error().empty(); ++y)
            rows->readRow(y, row.data());
        if (!rows->error().empty())
            state.SkipWithError(rows->error().c_str());
        benchmark::DoNotOptimize(row.data());
    }
}

// 1,000 files that a listing with other heightfields must look into: GeoTIFFs, 16-bit PNGs,
// .bil grids with their headers, and pictures and 8-bit images that it must leave out.
QString CandidateFolder()
{
    static const QString folder = [] {
        const QString sub = QStringLiteral("candidates/");
        Folder();
        // GDAL does not create missing folders, so this one must exist before the first Write.
        QDir(Folder().path()).mkdir(QStringLiteral("candidates"));
        for (int i = 0; i < Candidates; ++i) {
            const QString stem = sub + QStringLiteral("hf%1").arg(i, 4, 10, QLatin1Char('0'));
            // Of the 1,000 files, 400 are 16-bit GeoTIFFs, 200 are 16-bit PNGs, 200 are .bil grids
            // and 200 are 8-bit images. The EHdr driver adds a header beside each grid, so the
            // folder holds more than 1,000 files.
            switch (i % 5) {
            case 0:
            case 1:
                Write(stem + ".tif", "GTiff", GDT_Int16, 129, 129, {});
                break;
            case 2:
                Write(stem + ".png", "PNG", GDT_UInt16, 129, 129, {});
                break;
            case 3:
                Write(stem + ".bil", "EHdr", GDT_Int16, 129, 129, {});
                break;
            default:
                // Only numbers ending in 4 or 9 come here: 4 is even and becomes a .tif, 9 is odd
                // and becomes a .png, 100 of each.
                Write(stem + (i % 2 ? ".png" : ".tif"), i % 2 ? "PNG" : "GTiff", GDT_Byte, 129, 129,
                    {});
            }
        }
        return Folder().filePath(QStringLiteral("candidates"));
    }();
    return folder;
}

// Scans the same folder as ListingOffBench with one more argument set, so the difference between
// the two is the cost of that option. Whichever runs first writes the folder, before its timed
// loop.
void ListingOnBench(benchmark::State &state)
{
    const QString folder = CandidateFolder();
    for (auto _ : state)
        benchmark::DoNotOptimize(ScanTerrainFolder(folder, true, true));
}

void ListingOffBench(benchmark::State &state)
{
    const QString folder = CandidateFolder();
    for (auto _ : state)
        benchmark::DoNotOptimize(ScanTerrainFolder(folder, true));
}

} // namespace

BENCHMARK_CAPTURE(ThumbnailBench, tiled, Tiled)
    ->Name("heightfield/tif4097 tiled")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WholeBandBench, tiled, Tiled)
    ->Name("heightfield/tif4097 tiled/whole band")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ThumbnailBench, overviews, TiledWithOverviews)
    ->Name("heightfield/tif4097 tiled, overviews")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WholeBandBench, overviews, TiledWithOverviews)
    ->Name("heightfield/tif4097 tiled, overviews/whole band")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ThumbnailBench, tiledStatistics, TiledWithStatistics)
    ->Name("heightfield/tif4097 tiled, exact statistics")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WholeBandBench, tiledStatistics, TiledWithStatistics)
    ->Name("heightfield/tif4097 tiled, exact statistics/whole band")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ThumbnailBench, overviewsStatistics, OverviewsWithStatistics)
    ->Name("heightfield/tif4097 tiled, overviews, exact statistics")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WholeBandBench, overviewsStatistics, OverviewsWithStatistics)
    ->Name("heightfield/tif4097 tiled, overviews, exact statistics/whole band")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ThumbnailBench, striped, Striped)
    ->Name("heightfield/tif4097 striped")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WholeBandBench, striped, Striped)
    ->Name("heightfield/tif4097 striped/whole band")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ThumbnailBench, stripedDeflate, StripedDeflate)
    ->Name("heightfield/tif4097 striped, DEFLATE")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WholeBandBench, stripedDeflate, StripedDeflate)
    ->Name("heightfield/tif4097 striped, DEFLATE/whole band")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ThumbnailBench, asciiGrid, AsciiGrid)
    ->Name("heightfield/asc2049")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WholeBandBench, asciiGrid, AsciiGrid)
    ->Name("heightfield/asc2049/whole band")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ThumbnailBench, asciiGridDecimals, AsciiGridDecimals)
    ->Name("heightfield/asc2049 decimals")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WholeBandBench, asciiGridDecimals, AsciiGridDecimals)
    ->Name("heightfield/asc2049 decimals/whole band")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ThumbnailBench, png, Png)
    ->Name("heightfield/png4097")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WholeBandBench, png, Png)
    ->Name("heightfield/png4097/whole band")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ConvertBench, stripedDeflate, StripedDeflate)
    ->Name("convert/tif4097 striped, DEFLATE to ter")
    ->Unit(benchmark::kMillisecond);
// Statistics the file states are not taken for its range: the points are read for it all the same.
BENCHMARK_CAPTURE(ConvertBench, tiledStatistics, TiledWithStatistics)
    ->Name("convert/tif4097 tiled, exact statistics to ter")
    ->Unit(benchmark::kMillisecond);
// Goals on two cores: taskset -c 0,1 bench-heightfield --benchmark_filter=fill/
BENCHMARK_CAPTURE(FillBench, withoutAnyData, WithoutAnyData, NoDataPoints::FillFromNearest)
    ->Name("fill/tif4000 without any data")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(FillBench, withoutAnyDataUnfilled, WithoutAnyData, NoDataPoints::Lowest)
    ->Name("fill/tif4000 without any data/unfilled")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(FillBench, oneDataPoint, OneDataPoint, NoDataPoints::FillFromNearest)
    ->Name("fill/tif4000 with one data point")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(FillBench, oneDataPointUnfilled, OneDataPoint, NoDataPoints::Lowest)
    ->Name("fill/tif4000 with one data point/unfilled")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(FillBench, largeHole, LargeHole, NoDataPoints::FillFromNearest)
    ->Name("fill/tif12000 with a 3000x3000 hole")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(FillBench, largeHoleUnfilled, LargeHole, NoDataPoints::Lowest)
    ->Name("fill/tif12000 with a 3000x3000 hole/unfilled")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(ListingOnBench)
    ->Name("heightfield/listing of 1000 candidates")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ListingOffBench)
    ->Name("heightfield/listing of 1000 candidates/option off")
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
