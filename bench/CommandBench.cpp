// How soon the window answers a key while a command works on a large heightfield: a 16000²
// DEFLATE GeoTIFF without overviews or statistics, alone in its folder and in a folder of 24 of
// them. Terrain Information (F1) and the landscape (F3) read it; Rename (F2) and Delete (Del) wait
// for the worker that decodes its thumbnail; Other Heightfields (Ctrl+H) lists the folder. The
// key is Esc, which gives up a wait; it counts as answered once the window's thread takes it.
#include "RunBenchmarks.h"

#include "app/ProgramWindows.h"
#include "browser/MainForm.h"
#include "controls/DrawGrid.h"
#include "controls/ShellTree.h"
#include "landscape/LandscapeForm.h"
#include "tests/common/MessageBoxAnswerer.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cpl_string.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <gdal.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int LargeSide = 16000;
constexpr int FilesInLargeFolder = 24;
// The key comes this long after the command began, while it works.
constexpr int KeyAfterMs = 100;

QElapsedTimer Clock;
std::atomic<qint64> KeyPostedAt = -1;
std::atomic<qint64> KeyTakenAt = -1;

// Notes the moment the window's thread takes the Esc key, before any filter of the program's
// sees it.
class BenchApplication : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override
    {
        if (KeyPostedAt >= 0 && KeyTakenAt < 0 && event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            KeyTakenAt = Clock.nsecsElapsed();
        return QApplication::notify(receiver, event);
    }
};

QTemporaryDir &Root()
{
    static QTemporaryDir root;
    return root;
}

// The one large file, written strip by strip: smooth hills with a little noise.
bool WriteLargeHeightfield(const QString &path)
{
    GDALAllRegister();
    char **options = CSLAddString(nullptr, "COMPRESS=DEFLATE");
    GDALDatasetH file = GDALCreate(GDALGetDriverByName("GTiff"),
        QFile::encodeName(path).constData(), LargeSide, LargeSide, 1, GDT_Int16, options);
    CSLDestroy(options);
    if (!file)
        return false;
    std::vector<GInt16> row(static_cast<size_t>(LargeSide));
    bool written = true;
    for (int y = 0; y < LargeSide && written; ++y) {
        for (int x = 0; x < LargeSide; ++x)
            row[size_t(x)] = GInt16(
                1200 + 800 * std::sin(x * 0.001) * std::cos(y * 0.0008) + (y * 31 + x * 17) % 23);
        written = GDALRasterIO(GDALGetRasterBand(file, 1), GF_Write, 0, y, LargeSide, 1, row.data(),
                      LargeSide, 1, GDT_Int16, 0, 0)
            == CE_None;
    }
    GDALClose(file);
    return written;
}

// The folder of the one file, or of 24 names for it (hard links: one file's room on the disk).
QString LargeFolder(bool many)
{
    static const bool written = [] {
        QDir root(Root().path());
        if (!root.mkdir(QStringLiteral("one")) || !root.mkdir(QStringLiteral("many")))
            return false;
        const QString original = root.filePath(QStringLiteral("one/dem00.tif"));
        if (!WriteLargeHeightfield(original))
            return false;
        for (int i = 0; i < FilesInLargeFolder; ++i) {
            const QString name
                = root.filePath(QStringLiteral("many/dem%1.tif").arg(i, 2, 10, QChar('0')));
            if (::link(QFile::encodeName(original).constData(), QFile::encodeName(name).constData())
                != 0)
                return false;
        }
        return true;
    }();
    if (!written)
        return {};
    return QDir(Root().path()).filePath(many ? QStringLiteral("many") : QStringLiteral("one"));
}

// A new time of change, a second on from the last.
void Touch(const QString &path)
{
    static qint64 seconds = QDateTime::currentSecsSinceEpoch();
    const timespec times[2] = { { time_t(++seconds), 0 }, { time_t(seconds), 0 } };
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
}

enum class Command { None, Information, Landscape, Rename, Delete, OtherHeightfields };

const char *ActionOf(Command command)
{
    switch (command) {
    case Command::Information:
        return "pmiInformation";
    case Command::Landscape:
        return "pmiLandscape";
    case Command::Rename:
        return "pmiRename";
    case Command::Delete:
        return "pmiDelete";
    case Command::OtherHeightfields:
        return "pmiShowOther";
    case Command::None:
        break;
    }
    return nullptr;
}

template <typename T> T *Child(const QWidget &form, const char *name)
{
    return form.findChild<T *>(QString::fromLatin1(name));
}

void WaitFor(const std::function<bool()> &condition, int ms)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition() && waited.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The time from Esc to the window's thread taking it, KeyAfterMs into the command.
void CommandBench(benchmark::State &state, Command command, bool many)
{
    const QString folder = LargeFolder(many);
    if (folder.isEmpty()) {
        state.SkipWithError("the large heightfield could not be written");
        return;
    }
    ProgramWindows windows;
    TfrmMain &form = windows.Main();
    form.show();
    auto *showOther = Child<QAction>(form, "pmiShowOther");
    auto *refresh = Child<QAction>(form, "pmiRefresh");
    auto *grid = Child<DrawGrid>(form, "dgdThumbs");
    if (!showOther->isChecked())
        showOther->trigger();
    Child<ShellTree>(form, "tvwFolders")->setSelectedPath(folder);
    WaitFor([&] { return form.Files().size() == (many ? FilesInLargeFolder : 1); }, 60000);
    if (form.Files().size() != (many ? FilesInLargeFolder : 1)) {
        state.SkipWithError("the browser never listed the heightfields");
        return;
    }
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
        + QStringLiteral("/orvanel");
    // What the command leaves open after Esc (a dialog it went on to, the landscape) closes.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (KeyTakenAt < 0)
            return;
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    QAction *action = command == Command::None ? nullptr : Child<QAction>(form, ActionOf(command));
    for (auto _ : state) {
        // Workers decode every file afresh, the first one first; a new time of change makes
        // every read take the whole band for its range again, as at the first time.
        QDir(cache).removeRecursively();
        Touch(QDir(folder).filePath(QStringLiteral("dem00.tif")));
        if (command == Command::OtherHeightfields)
            showOther->trigger(); // off, to be turned on by the command
        else
            refresh->trigger();
        grid->setCurrentCell(0, 0);
        KeyPostedAt = KeyTakenAt = -1;
        // From a thread of its own, as the user's key comes whatever the window's thread does.
        std::thread user([grid] {
            std::this_thread::sleep_for(std::chrono::milliseconds(KeyAfterMs));
            KeyPostedAt = Clock.nsecsElapsed();
            QCoreApplication::postEvent(
                grid, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        });
        closer.start(20);
        if (action)
            action->trigger();
        user.join();
        WaitFor([] { return KeyTakenAt >= 0; }, 60000);
        closer.stop();
        if (KeyTakenAt < 0) {
            state.SkipWithError("the key was never taken");
            return;
        }
        state.SetIterationTime(double(KeyTakenAt - KeyPostedAt) / 1e9);
        windows.Landscape().close();
    }
    // Off again, for the settings the next window reads.
    if (showOther->isChecked())
        showOther->trigger();
    form.close();
}

// The time from a start of the browser on the folder of 24 to its going idle, every thumbnail in:
// the first start with an empty cache and the file changed since any earlier read, the second
// with what the first kept (its thumbnails and its verdicts on the files).
void StartBench(benchmark::State &state, bool second)
{
    const QString folder = LargeFolder(true);
    if (folder.isEmpty()) {
        state.SkipWithError("the large heightfield could not be written");
        return;
    }
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
        + QStringLiteral("/orvanel");
    const auto start = [&] {
        ProgramWindows windows;
        TfrmMain &form = windows.Main();
        form.show();
        auto *showOther = Child<QAction>(form, "pmiShowOther");
        if (!showOther->isChecked())
            showOther->trigger();
        Child<ShellTree>(form, "tvwFolders")->setSelectedPath(folder);
        WaitFor(
            [&] {
                return form.Files().size() == FilesInLargeFolder && form.ThumbnailsToCome() == 0;
            },
            600000);
        const bool idle = form.Files().size() == FilesInLargeFolder;
        form.close();
        return idle;
    };
    const auto afresh = [&] {
        QDir(cache).removeRecursively();
        Touch(QDir(folder).filePath(QStringLiteral("dem00.tif")));
    };
    if (second) {
        afresh();
        start();
    }
    for (auto _ : state) {
        if (!second) {
            state.PauseTiming();
            afresh();
            state.ResumeTiming();
        }
        if (!start()) {
            state.SkipWithError("the browser never went idle on the heightfields");
            return;
        }
    }
}

void Register(const char *name, Command command, bool many)
{
    benchmark::RegisterBenchmark(
        name, [command, many](benchmark::State &state) { CommandBench(state, command, many); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
}

} // namespace

int main(int argc, char **argv)
{
    // The windows draw offscreen; settings and the thumbnail cache go to folders of their own.
    const QTemporaryDir config;
    const QTemporaryDir cache;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    qputenv("XDG_CACHE_HOME", cache.path().toLocal8Bit());
    BenchApplication application(argc, argv);
    Clock.start();
    // Delete asks first, and is told No; any other box would wait for an answer that never comes.
    const MessageBoxAnswerer answerer([](const MessageBoxRequest &request) {
        if (request.title == QStringLiteral("Confirm File Delete"))
            return QMessageBox::No;
        std::fprintf(
            stderr, "bench-commands: the program showed \"%s\"\n", qPrintable(request.text));
        std::exit(1);
        return QMessageBox::Ok;
    });
    Register("commands/Esc, idle", Command::None, false);
    benchmark::RegisterBenchmark("commands/second start on 24 tif16000",
        [](benchmark::State &state) { StartBench(state, true); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("commands/second start on 24 tif16000/first start",
        [](benchmark::State &state) { StartBench(state, false); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    for (const bool many : { false, true }) {
        const QString where
            = many ? QStringLiteral(" in 24 tif16000") : QStringLiteral(" on tif16000");
        const std::pair<Command, const char *> commands[] = {
            { Command::Information, "F1" },
            { Command::Landscape, "F3" },
            { Command::Rename, "F2" },
            { Command::Delete, "Del" },
            { Command::OtherHeightfields, "Ctrl+H" },
        };
        for (const auto &[command, key] : commands) {
            const QByteArray name
                = (QStringLiteral("commands/Esc during %1").arg(QLatin1String(key)) + where)
                      .toUtf8();
            Register(name.constData(), command, many);
        }
    }
    return RunBenchmarks(argc, argv);
}
