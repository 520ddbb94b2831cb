// Entries that are not what their names say: none may block, hang or crash the browser or the
// viewer, and each is drawn as a file that cannot be read.

#include "tests/common/BrowserDriver.h"
#include "tests/common/ThumbnailLevel.h"
#include "tests/reliability/StrangeEntries.h"

#include <QTest>

class TestStrangeEntries : public QObject, private StrangeFilesSandbox
{
    Q_OBJECT

private slots:
    void initTestCase() { startTestCase(); }
    void init() { startTest(); }
    void cleanup() { endTest(); }

    void strangeEntries_data();
    void strangeEntries();
};

void TestStrangeEntries::strangeEntries_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("extension");
    const QList<std::pair<const char *, Kind>> kinds {
        { "named pipe", Kind::NamedPipe },
        { "socket", Kind::Socket },
        { "link to a device", Kind::LinkToDevice },
        { "device node", Kind::DeviceNode },
        { "folder", Kind::Folder },
        { "link to itself", Kind::LinkToItself },
        { "dangling link", Kind::DanglingLink },
        { "sparse 8 GiB claiming 65535 points", Kind::SparseHuge },
    };
    for (const auto &[name, kind] : kinds) {
        for (const QString extension : { ".ter", ".raw" })
            QTest::addRow("%s %s", name, qPrintable(extension)) << kind << extension;
    }
}

// Listed among ordinary files (a .raw only when it is a regular file of the raw size, which
// none of these is) and drawn as unreadable, in the grid and in the viewer.
void TestStrangeEntries::strangeEntries()
{
    QFETCH(Kind, kind);
    QFETCH(QString, extension);
    const QString folder = Folder();
    const QString strange = folder + "/m" + extension;
    QString why = QStringLiteral("this system cannot make it");
    if (!Make(kind, strange, why))
        QSKIP(qPrintable(why));
    std::unique_ptr<PipeWatchdog> watchdog;
    if (kind == Kind::NamedPipe)
        watchdog = std::make_unique<PipeWatchdog>(strange);

    auto browser = OpenBrowser();
    const bool listed = extension == ".ter";
    QStringList expected { folder + "/a.ter", folder + "/z.raw" };
    if (listed)
        expected.insert(1, strange);
    QVERIFY(browser->list(folder, int(expected.size())));
    QCOMPARE(browser->main.Files(), expected);
    QCOMPARE(ThumbnailLevel(browser->main.Thumbnails().image(0)), 50);
    QCOMPARE(ThumbnailLevel(browser->main.Thumbnails().image(int(expected.size()) - 1)), 70);
    if (listed)
        QCOMPARE(ThumbnailLevel(browser->main.Thumbnails().image(1)), UnreadableLevel(extension));

    // The viewer opens only what the browser lists.
    if (listed) {
        const QImage view = browser->view(strange);
        QVERIFY(!view.isNull());
        QCOMPARE(view, UnreadableView(*browser, extension));
    }
    QVERIFY(!watchdog || !watchdog->rescued());
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.value(0).text));
}

QTEST_MAIN(TestStrangeEntries)
#include "tst_strangeentries.moc"
