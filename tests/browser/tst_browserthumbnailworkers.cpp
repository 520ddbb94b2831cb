#include "browser/MainForm.h"
#include "browser/ThumbnailWorkers.h"

#include "browser/GridGeometry.h"
#include "heightfield/OtherHeightfields.h"
#include "platform/SystemPaths.h"
#include "sources/SourceThumbnail.h"
#include "terrain/TerrainData.h"
#include "tests/browser/MainFormSandbox.h"
#include "tests/common/BrowserDriver.h"
#include "tests/common/BrowserWindow.h"
#include "tests/common/RenameDriver.h"
#include "tests/common/TerrainFolders.h"
#include "tests/heightfield/GdalFixtures.h"
#include "thumbcache/ThumbnailCache.h"

#include <QScopeGuard>
#include <QTest>
#include <QThread>

#include <condition_variable>
#include <mutex>
#include <thread>

using namespace fixtures;

namespace {

// A shade of its own for each file name.
int NameShade(const QString &name)
{
    return int(qHash(name) % 200) + 30;
}

// A slow reader put in place of the workers' own: each thumbnail waits until the test opens the
// gate for its file, then comes out in the file's shade, its red the epoch in which it was begun.
// Opened for good when it goes, so that no worker is left waiting.
class Gate
{
public:
    // The workers' way of making thumbnails, through this gate.
    ThumbnailMaker maker() const
    {
        return [state = m_state](const QString &path, qreal ratio) {
            const int epoch = state->epoch;
            const QString name = QFileInfo(path).fileName();
            std::unique_lock<std::mutex> lock(state->lock);
            ++state->started;
            state->begun << name;
            state->changed.wait(lock, [&] { return state->allOpen || state->open.contains(name); });
            QImage image(DevicePixels(ThumbnailSize, ratio), DevicePixels(ThumbnailSize, ratio),
                QImage::Format_RGB32);
            image.setDevicePixelRatio(ratio);
            image.fill(qRgb(epoch, NameShade(name), 0x77));
            ++state->finished;
            return image;
        };
    }
    Gate() = default;
    ~Gate() { openAll(); }
    Gate(const Gate &) = delete;
    Gate &operator=(const Gate &) = delete;

    void open(const QString &name)
    {
        const std::lock_guard<std::mutex> guard(m_state->lock);
        m_state->open.insert(name);
        m_state->changed.notify_all();
    }
    void openAll()
    {
        const std::lock_guard<std::mutex> guard(m_state->lock);
        m_state->allOpen = true;
        m_state->changed.notify_all();
    }
    int started() const
    {
        const std::lock_guard<std::mutex> guard(m_state->lock);
        return m_state->started;
    }
    QStringList begun() const
    {
        const std::lock_guard<std::mutex> guard(m_state->lock);
        return m_state->begun;
    }
    int finished() const
    {
        const std::lock_guard<std::mutex> guard(m_state->lock);
        return m_state->finished;
    }
    // Thumbnails begun from now on carry the next epoch.
    void nextEpoch() { ++m_state->epoch; }

private:
    struct State
    {
        std::mutex lock;
        std::condition_variable changed;
        QSet<QString> open;
        bool allOpen = false;
        int started = 0;
        QStringList begun;
        int finished = 0;
        std::atomic<int> epoch { 1 };
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

// The picture a gated thumbnail of the file has when it was begun in the epoch.
bool IsGated(const QImage &thumbnail, const QString &name, int epoch)
{
    return !thumbnail.isNull() && thumbnail.pixel(5, 5) == qRgb(epoch, NameShade(name), 0x77);
}

} // namespace

class TestBrowserThumbnailWorkers : public QObject, private MainFormSandbox
{
    Q_OBJECT

private slots:
    void initTestCase() { gdalfixtures::SetUp(); }
    void init() { startTest(); }
    void cleanup() { endTest(); }

    void gridAnswersWhileThumbnailsAreMade();
    void thumbnailsLandInTheirCellsInAnyOrder_data();
    void thumbnailsLandInTheirCellsInAnyOrder();
    void replacedListingReceivesNoOldThumbnail_data();
    void replacedListingReceivesNoOldThumbnail();
    void deletedEntryLeavesNoThumbnailBehind();
    void renamedEntryGetsItsThumbnailUnderItsNewName();
    void requestForAHeldFileWaitsForTheHold();
    void holdWaitsForTheReaderWhileEventsRun();
    void closingLetsABlockedReadGo();
    void usualMakerKeepsPicturesInTheCache();
    void estimatedRangeIsImprovedUpon();

private:
    // a.ter and the GeoTIFFs named, in a folder of the name.
    QString HeightfieldFolder(const QString &folder, const QStringList &tiffs)
    {
        const QString path = MakeFolder(folder, { { "a.ter", UniformTerrain(10) } });
        for (const QString &name : tiffs)
            if (!gdalfixtures::Write(QDir(path).filePath(name), "GTiff", gdalfixtures::Raster()))
                return {};
        return path;
    }

    // Opens the browser with other heightfields shown, on the folder, and waits until its load
    // has put every cell up, workers still at work.
    std::unique_ptr<TfrmMain> OpenOn(const QString &folder, int files, const Gate &gate)
    {
        WriteSettings([](TRegistry &registry) {
            registry.WriteString("LastDir", RootFolder());
            registry.WriteBool("ShowRaw", false);
            registry.WriteBool("FlipVert", false);
            for (const char *name : { "x", "y" })
                registry.WriteInteger(name, 0);
            registry.WriteInteger("Width", 529);
            registry.WriteInteger("Height", 424);
            registry.WriteInteger("TreeWidth", 201);
            registry.WriteBool("ShowOther", true);
        });
        auto form = Open();
        form->SetThumbnailMaker(gate.maker());
        BrowserTree(*form)->setSelectedPath(folder);
        if (!QTest::qWaitFor([&] {
                return form->Files().size() == files && form->Thumbnails().count() == files;
            }))
            return nullptr;
        return form;
    }

    static int IndexOf(const TfrmMain &form, const QString &name)
    {
        return int(Names(form).indexOf(name));
    }
};

// The load puts up every cell and returns to the message loop while no heightfield has been read:
// the grid takes keys, the status bar counts what is to come, and each thumbnail shows once made.
void TestBrowserThumbnailWorkers::gridAnswersWhileThumbnailsAreMade()
{
    const QString folder = HeightfieldFolder("slow", { "b.tif", "c.tif", "d.tif" });
    QVERIFY(!folder.isEmpty());
    Gate gate;
    auto form = OpenOn(folder, 4, gate);
    QVERIFY(form);
    // Before the form goes, which waits for its workers.
    const auto openAtEnd = qScopeGuard([&] { gate.openAll(); });
    QCOMPARE(form->ThumbnailsToCome(), 3);
    QCOMPARE(Panel(*form, 2), QString("3 to come"));
    QVERIFY(BrowserPanels(*form)->panelWidth(0) < form->width() - 100);
    QVERIFY(!form->Thumbnails().image(0).isNull());
    for (int i = 1; i < 4; ++i)
        QVERIFY(form->Thumbnails().image(i).isNull());

    DrawGrid *grid = BrowserGrid(*form);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_Right);
    QCOMPARE(form->SelectedIndex(), 2);

    gate.open("c.tif");
    QTRY_VERIFY(IsGated(form->Thumbnails().image(2), "c.tif", 1));
    QCOMPARE(Panel(*form, 2), QString("2 to come"));
    gate.openAll();
    QTRY_COMPARE(form->ThumbnailsToCome(), 0);
    for (const QString name : { "b.tif", "c.tif", "d.tif" })
        QVERIFY2(
            IsGated(form->Thumbnails().image(IndexOf(*form, name)), name, 1), qPrintable(name));
    QCOMPARE(Panel(*form, 2), QString());
    QCOMPARE(BrowserPanels(*form)->panelWidth(0), form->width() - 100);
}

void TestBrowserThumbnailWorkers::thumbnailsLandInTheirCellsInAnyOrder_data()
{
    QTest::addColumn<bool>("lastBegunFirst");
    QTest::newRow("in the order begun") << false;
    QTest::newRow("last begun first") << true;
}

// As many thumbnails as there are workers are begun at once; whichever is done first lands in its
// own cell, and the others stay empty until theirs arrive.
void TestBrowserThumbnailWorkers::thumbnailsLandInTheirCellsInAnyOrder()
{
    QFETCH(bool, lastBegunFirst);
    const QString folder = HeightfieldFolder("order", { "b.tif", "c.tif", "d.tif", "e.tif" });
    QVERIFY(!folder.isEmpty());
    Gate gate;
    auto form = OpenOn(folder, 5, gate);
    QVERIFY(form);
    // Before the form goes, which waits for its workers.
    const auto openAtEnd = qScopeGuard([&] { gate.openAll(); });
    const int workers = std::min(4, std::max(2, QThread::idealThreadCount()));
    QTRY_COMPARE(gate.started(), workers);
    QStringList order = gate.begun();
    if (lastBegunFirst)
        std::reverse(order.begin(), order.end());
    QStringList landed;
    for (const QString &name : order) {
        gate.open(name);
        QTRY_VERIFY2(
            IsGated(form->Thumbnails().image(IndexOf(*form, name)), name, 1), qPrintable(name));
        landed << name;
        for (const QString other : { "b.tif", "c.tif", "d.tif", "e.tif" })
            if (!landed.contains(other))
                QVERIFY(form->Thumbnails().image(IndexOf(*form, other)).isNull());
    }
    gate.openAll();
    QTRY_COMPARE(form->ThumbnailsToCome(), 0);
    for (const QString name : { "b.tif", "c.tif", "d.tif", "e.tif" })
        QVERIFY(IsGated(form->Thumbnails().image(IndexOf(*form, name)), name, 1));
}

void TestBrowserThumbnailWorkers::replacedListingReceivesNoOldThumbnail_data()
{
    QTest::addColumn<QString>("replace");
    QTest::newRow("another folder, same names") << "folder";
    QTest::newRow("Refresh List") << "F5";
    QTest::newRow("Other Heightfields off and on") << "Ctrl+H";
}

// Thumbnails of the older listing that workers finish after it was replaced never land, not even
// in a cell of the same name.
void TestBrowserThumbnailWorkers::replacedListingReceivesNoOldThumbnail()
{
    QFETCH(QString, replace);
    const QString first = HeightfieldFolder("first", { "b.tif", "c.tif" });
    const QString second = HeightfieldFolder("second", { "b.tif", "c.tif" });
    QVERIFY(!first.isEmpty() && !second.isEmpty());
    Gate gate;
    auto form = OpenOn(first, 3, gate);
    QVERIFY(form);
    // Before the form goes, which waits for its workers.
    const auto openAtEnd = qScopeGuard([&] { gate.openAll(); });
    // Some workers have begun the older listing's thumbnails and wait inside the read.
    QTRY_VERIFY(gate.started() > 0);
    gate.nextEpoch();
    DrawGrid *grid = BrowserGrid(*form);
    grid->setFocus();
    if (replace == "folder") {
        BrowserTree(*form)->setSelectedPath(second);
        QTRY_COMPARE(
            form->Files().value(0), QDir::toNativeSeparators(QDir(second).filePath("a.ter")));
    } else if (replace == "F5") {
        QTest::keyClick(grid, Qt::Key_F5);
    } else {
        QTest::keyClick(grid, Qt::Key_H, Qt::ControlModifier);
        QCOMPARE(form->Files().size(), 1);
        QTest::keyClick(grid, Qt::Key_H, Qt::ControlModifier);
    }
    QCOMPARE(form->Files().size(), 3);
    gate.openAll();
    QTRY_COMPARE(form->ThumbnailsToCome(), 0);
    // Every older thumbnail a worker had begun is done too, and handed in.
    QTRY_COMPARE(gate.finished(), gate.started());
    QCoreApplication::processEvents();
    for (const QString name : { "b.tif", "c.tif" })
        QVERIFY2(
            IsGated(form->Thumbnails().image(IndexOf(*form, name)), name, 2), qPrintable(name));
}

// A heightfield deleted while its thumbnail is made: the entry after it, which takes its index,
// gets its own thumbnail, never the deleted one's.
void TestBrowserThumbnailWorkers::deletedEntryLeavesNoThumbnailBehind()
{
    answerYes = true;
    const QString folder = HeightfieldFolder("delete", { "b.tif", "c.tif", "d.tif" });
    QVERIFY(!folder.isEmpty());
    Gate gate;
    auto form = OpenOn(folder, 4, gate);
    QVERIFY(form);
    // Before the form goes, which waits for its workers.
    const auto openAtEnd = qScopeGuard([&] { gate.openAll(); });
    DrawGrid *grid = BrowserGrid(*form);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_Right);
    QCOMPARE(Names(*form).at(form->SelectedIndex()), QString("c.tif"));
    // The delete waits for the worker reading the file (Windows deletes no open file), which
    // goes on once the test's user lets it.
    std::thread user([&] { gate.open("c.tif"); });
    QTest::keyClick(grid, Qt::Key_Delete);
    user.join();
    QCOMPARE(Names(*form), (QStringList { "a.ter", "b.tif", "d.tif" }));
    QVERIFY(form->Thumbnails().image(2).isNull());

    gate.open("b.tif");
    QTRY_VERIFY(IsGated(form->Thumbnails().image(1), "b.tif", 1));
    QVERIFY(form->Thumbnails().image(2).isNull());
    gate.open("d.tif");
    QTRY_VERIFY(IsGated(form->Thumbnails().image(2), "d.tif", 1));
    QTRY_COMPARE(form->ThumbnailsToCome(), 0);
    QCOMPARE(form->Thumbnails().count(), 3);
}

// A heightfield renamed while its thumbnail is made (the rename waits for that read) moves to its
// new place in the list, and a thumbnail of it lands there: the one made under the old name, when
// it came in before the rename, else one asked for again under the new name.
void TestBrowserThumbnailWorkers::renamedEntryGetsItsThumbnailUnderItsNewName()
{
    const QString folder = HeightfieldFolder("rename", { "b.tif", "c.tif" });
    QVERIFY(!folder.isEmpty());
    Gate gate;
    auto browser = OpenBrowser(folder, 1);
    browser->main.SetThumbnailMaker(gate.maker());
    const auto openAtEnd = qScopeGuard([&] { gate.openAll(); });
    browser->trigger("pmiShowOther");
    QCOMPARE(Names(browser->main), (QStringList { "a.ter", "b.tif", "c.tif" }));
    QTRY_VERIFY(gate.started() > 0);
    browser->select(1);
    RenameDriver driver(browser->rename, [](TfrmRename &) { return QString("z"); });
    std::thread user([&] { gate.open("b.tif"); });
    browser->trigger("pmiRename");
    user.join();
    QCOMPARE(driver.shown, 1);
    QCOMPARE(Names(browser->main), (QStringList { "a.ter", "c.tif", "z.tif" }));

    gate.openAll();
    QTRY_COMPARE(browser->main.ThumbnailsToCome(), 0);
    QVERIFY(IsGated(browser->main.Thumbnails().image(1), "c.tif", 1));
    const QImage renamed = browser->main.Thumbnails().image(2);
    QVERIFY(IsGated(renamed, "b.tif", 1) || IsGated(renamed, "z.tif", 1));
}

// A file held for a rename or delete is not read: its request waits, while others go on, and is
// made once the hold ends.
void TestBrowserThumbnailWorkers::requestForAHeldFileWaitsForTheHold()
{
    Gate gate;
    gate.openAll();
    ThumbnailWorkers workers;
    workers.setMaker(gate.maker());
    QStringList arrived;
    connect(&workers, &ThumbnailWorkers::arrived,
        [&](const QString &path, const QImage &) { arrived << QFileInfo(path).fileName(); });
    {
        const ThumbnailWorkers::Hold held(workers, "/heights/d.tif");
        workers.request("/heights/d.tif", 1);
        workers.request("/heights/e.tif", 1);
        QTRY_VERIFY(arrived.contains("e.tif"));
        QVERIFY(!gate.begun().contains("d.tif"));
        QCOMPARE(workers.pending(), 1);
    }
    QTRY_VERIFY(arrived.contains("d.tif"));
    QCOMPARE(gate.begun().count("d.tif"), 1);
    QCOMPARE(workers.pending(), 0);
}

// A rename or delete waits for the worker that reads its file now, and the window's events run
// meanwhile: here the reader is let go only by a timer of the window's thread.
void TestBrowserThumbnailWorkers::holdWaitsForTheReaderWhileEventsRun()
{
    Gate gate;
    ThumbnailWorkers workers;
    workers.setMaker(gate.maker());
    workers.request("/heights/d.tif", 1);
    QTRY_VERIFY(gate.begun().contains("d.tif"));
    const ThumbnailWorkers::Hold held(workers, "/heights/d.tif");
    bool letGo = false;
    QTimer::singleShot(50, [&] {
        letGo = true;
        gate.open("d.tif");
    });
    QVERIFY(held.WaitForReaders(nullptr));
    QVERIFY(letGo);
}

// A read that never ends by itself (a FIFO, a hung file system) does not keep the window from
// closing: the workers go without it, and what it makes once let go reaches no one.
void TestBrowserThumbnailWorkers::closingLetsABlockedReadGo()
{
    Gate gate;
    bool arrived = false;
    {
        ThumbnailWorkers workers;
        workers.setMaker(gate.maker());
        connect(&workers, &ThumbnailWorkers::arrived, [&] { arrived = true; });
        workers.request("/heights/blocked.tif", 1);
        QTRY_VERIFY(gate.begun().contains("blocked.tif"));
    }
    QCOMPARE(gate.finished(), 0);
    gate.open("blocked.tif");
    QTRY_COMPARE(gate.finished(), 1);
    QCoreApplication::processEvents();
    QVERIFY(!arrived);
}

// The workers' usual reader keeps what it draws, with the range, and takes it from the cache while
// the file is unchanged; an unreadable file's error thumbnail is never kept.
void TestBrowserThumbnailWorkers::usualMakerKeepsPicturesInTheCache()
{
    const QString folder = HeightfieldFolder("cached", { "b.tif" });
    QVERIFY(!folder.isEmpty());
    const QString path = QDir(folder).filePath("b.tif");
    QTemporaryDir cacheFolder;
    ThumbnailCache cache(cacheFolder.path());

    const QImage drawn = MakeOtherThumbnail(path, 1, &cache).image;
    QCOMPARE(drawn.size(), QSize(64, 64));
    const auto kept = cache.find(path, 64, StampOfSource(path));
    QVERIFY(kept);
    QCOMPARE(kept->image.convertToFormat(QImage::Format_RGB32),
        drawn.convertToFormat(QImage::Format_RGB32));
    HeightfieldInfo info;
    QVERIFY(ReadOtherHeightfieldInfo(path, info));
    QCOMPARE(kept->minimum, info.minimum);
    QCOMPARE(kept->maximum, info.maximum);

    // What the cache holds is what comes back, drawn no more.
    CachedThumbnail marked = *kept;
    marked.image.fill(Qt::red);
    QVERIFY(cache.store(path, StampOfSource(path), marked));
    QCOMPARE(MakeOtherThumbnail(path, 1, &cache).image.pixel(0, 0), QColor(Qt::red).rgb());

    QVERIFY(QFile::resize(path, 300));
    const QImage error = MakeOtherThumbnail(path, 1, &cache).image;
    QCOMPARE(error.convertToFormat(QImage::Format_RGB32),
        ErrorThumbnail(1).convertToFormat(QImage::Format_RGB32));
    QVERIFY(!cache.find(path, 64, StampOfSource(path)));
}

// A grid too large to read whole arrives over GDAL's estimate of its range, then again over its
// exact range once a worker has read all of it; the cache keeps the exact one.
void TestBrowserThumbnailWorkers::estimatedRangeIsImprovedUpon()
{
    QTemporaryDir folder;
    const QString path = folder.filePath("huge.tif");
    QVERIFY(gdalfixtures::WriteHugeSparseGrid(path));
    ThumbnailWorkers workers;
    QSignalSpy arrived(&workers, &ThumbnailWorkers::arrived);
    QSignalSpy improved(&workers, &ThumbnailWorkers::improved);

    workers.request(path, 1);

    QVERIFY(improved.wait(120000));
    QCOMPARE(arrived.size(), 1);
    QCOMPARE(improved.size(), 1);
    QCOMPARE(improved.at(0).at(0).toString(), path);
    const QImage first = arrived.at(0).at(1).value<QImage>();
    const QImage exact = improved.at(0).at(1).value<QImage>();
    QCOMPARE(exact.size(), first.size());
    QVERIFY(exact != first);
    const auto kept = workers.cache()->find(path, 64, StampOfSource(path));
    QVERIFY(kept && kept->rangeExact);
    QCOMPARE(kept->minimum, -300.0);
    QCOMPARE(kept->maximum, 5000.0);
    QCOMPARE(kept->image.convertToFormat(QImage::Format_RGB32),
        exact.convertToFormat(QImage::Format_RGB32));
}

QTEST_MAIN(TestBrowserThumbnailWorkers)
#include "tst_browserthumbnailworkers.moc"
