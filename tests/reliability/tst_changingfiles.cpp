// Files and folders that change between the listing and the drawing: none may block, hang or
// crash the browser or the viewer, and each file is drawn as one that cannot be read.

#include "tests/common/BrowserDriver.h"
#include "tests/common/TerrainFixtures.h"
#include "tests/common/ThumbnailLevel.h"
#include "tests/reliability/StrangeEntries.h"

#include "controls/StatusPanels.h"

#include <QTest>

using namespace fixtures;

class TestChangingFiles : public QObject, private StrangeFilesSandbox
{
    Q_OBJECT

private slots:
    void initTestCase() { startTestCase(); }
    void init() { startTest(); }
    void cleanup() { endTest(); }

    void changesAfterListing_data();
    void changesAfterListing();
    void folderGoneWhileListed_data();
    void folderGoneWhileListed();
};

void TestChangingFiles::changesAfterListing_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("extension");
    const QList<std::pair<const char *, Kind>> kinds {
        { "vanishes", Kind::Vanished },
        { "loses its read permission", Kind::Unreadable },
        { "becomes a named pipe", Kind::NamedPipe },
        { "becomes a folder", Kind::Folder },
        { "becomes a link to a device", Kind::LinkToDevice },
    };
    for (const auto &[name, kind] : kinds) {
        for (const QString extension : { ".ter", ".raw" })
            QTest::addRow("%s %s", name, qPrintable(extension)) << kind << extension;
    }
}

// b is listed as an ordinary terrain, then changes while the load draws a, before b is drawn.
void TestChangingFiles::changesAfterListing()
{
    QFETCH(Kind, kind);
    QFETCH(QString, extension);
    const QString folder = Folder();
    const QString changing = folder + "/b" + extension;
    QVERIFY(WriteFile(changing, extension == ".ter" ? UniformTerrain(90) : UniformRaw(90)));
    const QStringList expected { folder + "/a.ter", changing, folder + "/z.raw" };
    auto browser = OpenBrowser();
    QVERIFY(browser->list(folder, 3));
    QCOMPARE(ThumbnailLevel(browser->main.Thumbnails().image(1)), 90);

    std::unique_ptr<ReadRightTaken> readRight;
    std::unique_ptr<PipeWatchdog> watchdog;
    bool changed = false;
    int drawnBefore = -1;
    QString why = QStringLiteral("this system cannot make it");
    QTimer::singleShot(0, &browser->main, [&] {
        drawnBefore = browser->main.Thumbnails().count();
        if (kind == Kind::Unreadable) {
            readRight = std::make_unique<ReadRightTaken>(changing);
            changed = readRight->effective();
            why = QStringLiteral("the right to read cannot be taken away here");
            return;
        }
        if (!QFile::remove(changing))
            return;
        changed = Make(kind, changing, why);
        if (kind == Kind::NamedPipe)
            watchdog = std::make_unique<PipeWatchdog>(changing);
    });
    browser->trigger("pmiRefresh");
    const QImage thumbnail = browser->main.Thumbnails().image(1);
    const QImage view = browser->view(changing);
    readRight.reset();
    QVERIFY(!view.isNull());
    if (!changed)
        QSKIP(qPrintable(why));

    QCOMPARE(drawnBefore, 1);
    QCOMPARE(browser->main.Files(), expected);
    QCOMPARE(browser->main.Thumbnails().count(), 3);
    QCOMPARE(ThumbnailLevel(thumbnail), UnreadableLevel(extension));
    QCOMPARE(ThumbnailLevel(browser->main.Thumbnails().image(2)), 70);
    QCOMPARE(view, UnreadableView(*browser, extension));
    QVERIFY(!watchdog || !watchdog->rescued());
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.value(0).text));
}

void TestChangingFiles::folderGoneWhileListed_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::newRow("removed") << Kind::Vanished;
    QTest::newRow("no longer readable") << Kind::Unreadable;
    QTest::newRow("replaced by a named pipe") << Kind::NamedPipe;
}

// Refresh List on a folder that is gone or closed by now lists nothing and reports nothing.
void TestChangingFiles::folderGoneWhileListed()
{
    QFETCH(Kind, kind);
    const QString folder = Folder();
    auto browser = OpenBrowser();
    QVERIFY(browser->list(folder, 2));

    std::unique_ptr<ReadRightTaken> readRight;
    std::unique_ptr<PipeWatchdog> watchdog;
    if (kind == Kind::Unreadable) {
        readRight = std::make_unique<ReadRightTaken>(folder);
        if (!readRight->effective())
            QSKIP("the right to read cannot be taken away here");
    } else {
        QVERIFY(QDir(folder).removeRecursively());
        QString why;
        if (kind == Kind::NamedPipe) {
            QVERIFY(Make(kind, folder, why));
            watchdog = std::make_unique<PipeWatchdog>(folder);
        }
    }
    browser->trigger("pmiRefresh");
    const QStringList listed = browser->main.Files();
    const int thumbnails = browser->main.Thumbnails().count();
    const QString count = BrowserPanels(browser->main)->panelText(1);
    readRight.reset();

    QCOMPARE(listed, QStringList());
    QCOMPARE(thumbnails, 0);
    QCOMPARE(count, QString("0 Terrains"));
    QVERIFY(!watchdog || !watchdog->rescued());
    QVERIFY(boxes.isEmpty());
}

QTEST_MAIN(TestChangingFiles)
#include "tst_changingfiles.moc"
