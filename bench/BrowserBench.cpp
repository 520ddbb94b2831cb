// A whole listing in the browser window, offscreen, beside the thumbnail draws alone.
#include "Fixtures.h"
#include "RunBenchmarks.h"

#include "browser/MainForm.h"
#include "controls/ShellTree.h"
#include "dialogs/MessageBox.h"
#include "terrain/TerrainData.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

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

} // namespace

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
    QApplication application(argc, argv);
    // A message box would wait for an answer that never comes; the figures would be wrong anyway.
    SetMessageBoxAnswerer([](const MessageBoxRequest &request) {
        std::fprintf(
            stderr, "bench-browser: the browser showed \"%s\"\n", qPrintable(request.text));
        std::exit(1);
        return QMessageBox::Ok;
    });
    return RunBenchmarks(argc, argv);
}
