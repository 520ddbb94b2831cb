/*
 * Builds small folders of terrain and raw files, opens the browser window on them and compares the
 * listed names, the status panel and the thumbnails with what was written. Each fixture file is
 * drawn in one grey level, so a thumbnail's level tells which file it came from; a picture in the
 * wrong place shows up as a wrong number. Settings are written before Open(), because the window
 * takes them over when it is made. Where no settings are written, the defaults apply, with raw
 * files shown.
 */
#include "browser/MainForm.h"

#include "tests/browser/MainFormSandbox.h"
#include "tests/common/BrowserWindow.h"
#include "tests/common/TerrainFolders.h"
#include "tests/common/ThumbnailLevel.h"

#include <QTest>
#include <QTimer>

using namespace fixtures;

// Listing a folder: which files are listed, the thumbnails drawn for them, and listings that
// overtake a load.
class TestBrowserListing : public QObject, private MainFormSandbox
{
    Q_OBJECT

private slots:
    void init() { startTest(); }
    void cleanup() { endTest(); }

    void listing_data();
    void listing();
    void rawToggleShortcutsRelist();
    void newerListingStopsOlderLoad();
    void fileThatDrawsNothingGetsWhiteThumbnail();
    void cellShowsItsThumbnail();
};

void TestBrowserListing::listing_data()
{
    QTest::addColumn<bool>("showRaw");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("levels");
    // The levels follow the order of the names, not the order in which listing() creates the
    // files: A.raw is made second but comes first, so 20 precedes 10. The upper-case c.TER belongs
    // to both rows.
    QTest::newRow("with raw files")
        << true << QStringList { "A.raw", "b.ter", "c.TER" } << QList<int> { 20, 10, 30 };
    QTest::newRow("without raw files")
        << false << QStringList { "b.ter", "c.TER" } << QList<int> { 10, 30 };
}

void TestBrowserListing::listing()
{
    QFETCH(bool, showRaw);
    QFETCH(QStringList, names);
    QFETCH(QList<int>, levels);
    // short.raw and notes.txt appear in neither row. The suffix .raw is therefore not enough to be
    // listed; the 66048 zero bytes rule this one out.
    const QString folder = MakeFolder("listing",
        { { "b.ter", UniformTerrain(10) }, { "A.raw", UniformRaw(20) },
            { "c.TER", UniformTerrain(30) }, { "short.raw", QByteArray(66048, 0) },
            { "notes.txt", "x" } });
    WriteSettings([&](TRegistry &registry) { registry.WriteBool("ShowRaw", showRaw); });
    auto form = Open();
    QVERIFY(ListFolder(*form, folder, int(names.size())));
    QCOMPARE(Names(*form), names);
    QCOMPARE(Panel(*form, 1), QString("%1 Terrains").arg(names.size()));
    for (int i = 0; i < levels.size(); ++i)
        QCOMPARE(ThumbnailLevel(form->Thumbnails().image(i)), levels[i]);
}

void TestBrowserListing::rawToggleShortcutsRelist()
{
    const QString folder
        = MakeFolder("toggles", { { "a.ter", UniformTerrain(10) }, { "b.raw", UniformRaw(20) } });
    auto form = Open();
    QVERIFY(ListFolder(*form, folder, 2));
    BrowserGrid(*form)->setFocus();

    QTest::keyClick(BrowserGrid(*form), Qt::Key_R, Qt::ControlModifier);
    QVERIFY(!Action(*form, "pmiShowRaw")->isChecked());
    QCOMPARE(Names(*form), QStringList { "a.ter" });
    QCOMPARE(Panel(*form, 1), QString("1 Terrains"));

    // Flip Vertical is disabled while raw files are hidden, so its shortcut does nothing.
    QTest::keyClick(BrowserGrid(*form), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(Action(*form, "pmiFlipVert")->isChecked());

    // With raw files back, Flip Vertical is enabled again, and the same Ctrl+F that did nothing
    // above now clears its tick.
    QTest::keyClick(BrowserGrid(*form), Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(Names(*form), (QStringList { "a.ter", "b.raw" }));
    QTest::keyClick(BrowserGrid(*form), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(!Action(*form, "pmiFlipVert")->isChecked());
    QCOMPARE(form->Thumbnails().count(), 2);
}

void TestBrowserListing::newerListingStopsOlderLoad()
{
    // Terrains get levels 10 to 19 and raw files 100 to 109, ranges that do not overlap. While raw
    // files are shown, r0.raw to r9.raw fill the first ten places, so a picture left over from the
    // older load would read 100 where t0.ter's 10 is expected.
    QList<FolderFile> files;
    for (int i = 0; i < 10; ++i) {
        files.append({ QString("t%1.ter").arg(i), UniformTerrain(10 + i) });
        files.append({ QString("r%1.raw").arg(i), UniformRaw(100 + i) });
    }
    const QString folder = MakeFolder("nested", files);
    auto form = Open();
    QVERIFY(ListFolder(*form, folder, 20));

    // While the refresh's load runs its message loop, hiding raw files makes a newer listing.
    QTimer::singleShot(0, form.get(), [&] { Action(*form, "pmiShowRaw")->trigger(); });
    // The zero timer fires once a message loop runs, which is inside this call. The checks below
    // do not wait, so both the newer listing and the interrupted load have to be over when
    // trigger() returns.
    Action(*form, "pmiRefresh")->trigger();

    QCOMPARE(form->Files().size(), 10);
    QCOMPARE(form->Thumbnails().count(), 10);
    for (int i = 0; i < 10; ++i)
        QCOMPARE(ThumbnailLevel(form->Thumbnails().image(i)), 10 + i);
}

void TestBrowserListing::fileThatDrawsNothingGetsWhiteThumbnail()
{
    // b.ter differs from a.ter just in the two bytes at offset 28. It still counts as a terrain
    // for the listing, but has no points to draw.
    QByteArray noPoints = UniformTerrain(10);
    noPoints.replace(24 + 4, 2, U16(0)); // XPTS 0
    const QString folder
        = MakeFolder("white", { { "a.ter", UniformTerrain(10) }, { "b.ter", noPoints } });
    auto form = Open();
    QVERIFY(ListFolder(*form, folder, 2));
    const QImage thumbnail = form->Thumbnails().image(1);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x)
            QCOMPARE(qRed(thumbnail.pixel(x, y)), 255);
    }
}

void TestBrowserListing::cellShowsItsThumbnail()
{
    const QString folder
        = MakeFolder("cells", { { "a.ter", UniformTerrain(40) }, { "b.raw", UniformRaw(90) } });
    auto form = Open();
    QVERIFY(ListFolder(*form, folder, 2));
    const QImage shot = BrowserGrid(*form)->viewport()->grab().toImage();
    const QRect second = BrowserGrid(*form)->cellRect(1, 0);
    // The picture's top-left corner is 16 pixels in and 2 down; sample well inside it.
    QCOMPARE(qRed(shot.pixel(16 + 32, 2 + 32)), 40);
    // Column 1, row 62 of the 64 × 64 picture, close to its left and bottom edges, so a shifted or
    // smaller picture fails.
    QCOMPARE(qRed(shot.pixel(second.left() + 16 + 1, second.top() + 2 + 62)), 90);
    // Two pixels beyond the picture's right edge, where its grey must have ended.
    QVERIFY(qRed(shot.pixel(second.left() + 16 + 64 + 2, second.top() + 2 + 32)) != 90);
}

QTEST_MAIN(TestBrowserListing)
#include "tst_browserlisting.moc"
