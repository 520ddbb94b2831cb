// A whole listing in the browser window, offscreen, beside the thumbnail draws alone; and how soon
// the grid answers a key while workers draw the thumbnails of large heightfields.
#include "Fixtures.h"
#include "RunBenchmarks.h"

#include "browser/MainForm.h"
#include "controls/DrawGrid.h"
#include "controls/ShellTree.h"
#include "terrain/TerrainData.h"
#include "tests/common/MessageBoxAnswerer.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cpl_string.h>
#include <cstdio>
#include <cstdlib>
#include <gdal.h>
#include <vector>

namespace {

constexpr int Terrains = 200;
constexpr int Points = 1025;
constexpr int ThumbnailSide = 64;

// The browser window on a folder of 200 terrains, its first listing done.
class Browser
{
public:
    Browser()
    {
        form.show();
        auto *tree = form.findChild<ShellTree *>(QStringLiteral("tvwFolders"));
        tree->setSelectedPath(benchfixtures::TerrainFolder(Terrains, Points));
        QElapsedTimer waited;
        waited.start();
        while (form.Thumbnails().count() < Terrains && waited.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    // Closing writes the settings whole, as the program does, for the next window to read.
    ~Browser() { form.close(); }
    Browser(const Browser &) = delete;
    Browser &operator=(const Browser &) = delete;

    TfrmMain form;
};

// The time from the listing's start to its last thumbnail: Refresh List makes the same listing
// as a change of folder, without the folder tree's 50 ms pause.
void ListingBench(benchmark::State &state)
{
    Browser browser;
    auto *refresh = browser.form.findChild<QAction *>(QStringLiteral("pmiRefresh"));
    if (browser.form.Thumbnails().count() != Terrains || !refresh) {
        state.SkipWithError("the browser never listed the folder");
        return;
    }
    for (auto _ : state) {
        refresh->trigger();
        if (browser.form.Thumbnails().count() != Terrains) {
            state.SkipWithError("the listing stopped early");
            return;
        }
    }
}

// The same thumbnails as the browser makes them, without the window.
void DrawsBench(benchmark::State &state)
{
    QStringList paths;
    const QString folder = benchfixtures::TerrainFolder(Terrains, Points);
    for (int i = 0; i < Terrains; ++i)
        paths.append(folder + QStringLiteral("/t%1.ter").arg(i, 3, 10, QLatin1Char('0')));
    for (auto _ : state) {
        for (const QString &path : std::as_const(paths)) {
            QImage thumbnail(ThumbnailSide, ThumbnailSide, QImage::Format_Grayscale8);
            thumbnail.fill(Qt::white);
            TerrainHeader header {};
            DrawTerTerrain(path, header, thumbnail);
            benchmark::DoNotOptimize(thumbnail.constBits());
        }
    }
}

constexpr int LargeHeightfields = 24;
constexpr int LargePoints = 4097;

// 24 DEFLATE GeoTIFFs of 4097² without overviews or statistics: each thumbnail decodes its file
// whole.
QString LargeHeightfieldFolder()
{
    static QTemporaryDir folder;
    static const bool written = [] {
        GDALAllRegister();
        GDALDatasetH memory = GDALCreate(
            GDALGetDriverByName("MEM"), "", LargePoints, LargePoints, 1, GDT_Int16, nullptr);
        std::vector<double> row(static_cast<size_t>(LargePoints));
        for (int y = 0; y < LargePoints; ++y) {
            for (int x = 0; x < LargePoints; ++x)
                row[size_t(x)] = 1200 + 800 * std::sin(x * 0.004) * std::cos(y * 0.003)
                    + (y * 31 + x * 17) % 23;
            if (GDALRasterIO(GDALGetRasterBand(memory, 1), GF_Write, 0, y, LargePoints, 1,
                    row.data(), LargePoints, 1, GDT_Float64, 0, 0)
                != CE_None)
                return false;
        }
        char **options = CSLAddString(nullptr, "COMPRESS=DEFLATE");
        bool all = true;
        for (int i = 0; i < LargeHeightfields && all; ++i) {
            const QString path
                = folder.filePath(QStringLiteral("dem%1.tif").arg(i, 2, 10, QChar('0')));
            GDALDatasetH file = GDALCreateCopy(GDALGetDriverByName("GTiff"),
                QFile::encodeName(path).constData(), memory, FALSE, options, nullptr, nullptr);
            all = file != nullptr;
            GDALClose(file);
        }
        CSLDestroy(options);
        GDALClose(memory);
        return all;
    }();
    return written ? folder.path() : QString();
}

// The time from a key press on the grid to the selection it moves, the grid listing the large
// heightfields with other heightfields shown. Under load, each press comes right after Refresh
// List, with the thumbnail cache emptied, so that workers decode every file meanwhile.
void KeyBench(benchmark::State &state, bool underLoad)
{
    const QString folder = LargeHeightfieldFolder();
    TfrmMain form;
    form.show();
    form.findChild<QAction *>(QStringLiteral("pmiShowOther"))->trigger();
    form.findChild<ShellTree *>(QStringLiteral("tvwFolders"))->setSelectedPath(folder);
    QElapsedTimer waited;
    waited.start();
    while ((form.Files().size() != LargeHeightfields || form.ThumbnailsToCome() > 0)
        && waited.elapsed() < 600000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    auto *grid = form.findChild<DrawGrid *>(QStringLiteral("dgdThumbs"));
    auto *refresh = form.findChild<QAction *>(QStringLiteral("pmiRefresh"));
    if (folder.isEmpty() || form.Files().size() != LargeHeightfields) {
        state.SkipWithError("the browser never listed the heightfields");
        return;
    }
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
        + QStringLiteral("/orvanel");
    for (auto _ : state) {
        if (underLoad) {
            QDir(cache).removeRecursively();
            refresh->trigger();
        }
        const int before = form.SelectedIndex();
        const Qt::Key key = before == 0 ? Qt::Key_Right : Qt::Key_Left;
        QElapsedTimer answered;
        answered.start();
        QCoreApplication::postEvent(grid, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
        while (form.SelectedIndex() == before && answered.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        state.SetIterationTime(double(answered.nsecsElapsed()) / 1e9);
        if (underLoad && form.ThumbnailsToCome() == 0) {
            state.SkipWithError("the workers were done before the key was");
            return;
        }
    }
    // Off again for the benchmarks after, which read the settings this window writes.
    form.findChild<QAction *>(QStringLiteral("pmiShowOther"))->trigger();
    form.close();
}

} // namespace

BENCHMARK_CAPTURE(KeyBench, load, true)
    ->Name("browser/key while 24 tif4097 deflate load")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(KeyBench, idle, false)
    ->Name("browser/key while 24 tif4097 deflate load/idle")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(ListingBench)->Name("browser/listing of 200 ter1025")->Unit(benchmark::kMillisecond);
BENCHMARK(DrawsBench)
    ->Name("browser/listing of 200 ter1025/thumbnail draws alone")
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // The window draws offscreen, and its settings go to a folder of their own.
    const QTemporaryDir config;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    // The thumbnail cache too, which the key's benchmark empties.
    const QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", cache.path().toLocal8Bit());
    QApplication application(argc, argv);
    // A message box would wait for an answer that never comes; the figures would be wrong anyway.
    const MessageBoxAnswerer answerer([](const MessageBoxRequest &request) {
        std::fprintf(
            stderr, "bench-browser: the browser showed \"%s\"\n", qPrintable(request.text));
        std::exit(1);
        return QMessageBox::Ok;
    });
    return RunBenchmarks(argc, argv);
}
