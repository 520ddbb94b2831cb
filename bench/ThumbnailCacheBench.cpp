// A folder of other heightfields' thumbnails seen a second time, from the thumbnail cache, beside
// the first visit, which decodes every file and fills the cache.
#include "browser/ThumbnailWorkers.h"
#include "thumbcache/ThumbnailCache.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cpl_string.h>
#include <gdal.h>
#include <vector>

namespace {

constexpr int Files = 300;
constexpr int Points = 1024;

// Created at the first call and deleted with its contents when the process exits; it holds both
// the generated files and the cache folders.
QTemporaryDir &Folder()
{
    static QTemporaryDir folder;
    return folder;
}

// Files × a DEFLATE GeoTIFF of Points² hills, each its own file (the same grid shifted).
const QStringList &Heightfields()
{
    // The initialiser runs once, so later calls return the same list at no cost. A file that
    // cannot be made aborts the run, since the timings would otherwise cover fewer files.
    static const QStringList paths = [] {
        GDALAllRegister();
        QStringList written;
        GDALDatasetH memory
            = GDALCreate(GDALGetDriverByName("MEM"), "", Points, Points, 1, GDT_Int16, nullptr);
        std::vector<double> row(static_cast<size_t>(Points));
        for (int y = 0; y < Points; ++y) {
            // Heights stay between 400 and 2022 (1200 ± 800, plus 0 to 22), which fits the 16-bit
            // band that GDAL converts these doubles to.
            for (int x = 0; x < Points; ++x)
                row[size_t(x)] = 1200 + 800 * std::sin(x * 0.01) * std::cos(y * 0.008)
                    + (y * 31 + x * 17) % 23;
            if (GDALRasterIO(GDALGetRasterBand(memory, 1), GF_Write, 0, y, Points, 1, row.data(),
                    Points, 1, GDT_Float64, 0, 0)
                != CE_None)
                std::abort();
        }
        char **options = CSLAddString(nullptr, "COMPRESS=DEFLATE");
        for (int i = 0; i < Files; ++i) {
            // The number is padded to three digits, so i = 7 gives dem007.tif. Every file is a
            // copy of the one grid in memory.
            const QString path
                = Folder().filePath(QStringLiteral("dem%1.tif").arg(i, 3, 10, QChar('0')));
            GDALDatasetH file = GDALCreateCopy(GDALGetDriverByName("GTiff"),
                QFile::encodeName(path).constData(), memory, FALSE, options, nullptr, nullptr);
            if (!file)
                std::abort();
            // Closing the dataset flushes it, so the file is complete before its path is listed.
            GDALClose(file);
            written << path;
        }
        CSLDestroy(options);
        GDALClose(memory);
        return written;
    }();
    return paths;
}

void VisitAll(ThumbnailCache &cache)
{
    for (const QString &path : Heightfields())
        benchmark::DoNotOptimize(MakeOtherThumbnail(path, 1, &cache));
}

void FirstVisit(benchmark::State &state)
{
    // Builds the files ahead of the loop; otherwise the first timed visit would pay for making
    // them.
    Heightfields();
    const QString folder = Folder().filePath("cache-first");
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration starts from an empty cache folder, cleared off the clock. The cache
        // object is destroyed at the end of the loop body, after timing resumes, so its destructor
        // is part of the figure.
        QDir(folder).removeRecursively();
        ThumbnailCache cache(folder);
        state.ResumeTiming();
        VisitAll(cache);
    }
}

void SecondVisit(benchmark::State &state)
{
    Heightfields();
    ThumbnailCache cache(Folder().filePath("cache-second"));
    // This untimed visit fills the cache, so the timed ones find it populated.
    VisitAll(cache);
    for (auto _ : state)
        VisitAll(cache);
}

} // namespace

BENCHMARK(SecondVisit)
    ->Name("thumbnail cache/300 tif1024 deflate, second visit")
    ->Unit(benchmark::kMillisecond);
// The iteration count is fixed at 2, or 600 thumbnails in all, instead of being left to the
// library to choose.
BENCHMARK(FirstVisit)
    ->Name("thumbnail cache/300 tif1024 deflate, second visit/first visit")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

BENCHMARK_MAIN();
