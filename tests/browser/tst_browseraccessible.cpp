#include "browser/MainForm.h"

#include "tests/browser/MainFormSandbox.h"
#include "tests/common/BrowserWindow.h"
#include "tests/common/TerrainFolders.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

using namespace fixtures;

// What a screen reader finds in the browser: the folder tree and the thumbnails by name, each
// thumbnail a cell named by its caption and described by its kind, offering the popup's commands;
// and the status bar's folder and count.
class TestBrowserAccessible : public QObject, private MainFormSandbox
{
    Q_OBJECT

private slots:
    void init() { startTest(); }
    void cleanup() { endTest(); }
    void thumbnailsAreNamedCells();
    void damagedFilesAreDescribedSo_data();
    void damagedFilesAreDescribedSo();
    void emptyFolderHasNoItems();
};

void TestBrowserAccessible::thumbnailsAreNamedCells()
{
    const QString folder = MakeFolder(
        "named", { { "Alps.ter", UniformTerrain(10) }, { "Dunes.raw", UniformRaw(20) } });
    auto form = Open();
    QVERIFY(ListFolder(*form, folder, 2));

    QCOMPARE(QAccessible::queryAccessibleInterface(BrowserTree(*form))->text(QAccessible::Name),
        QString("Folders"));
    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(BrowserGrid(*form));
    QCOMPARE(grid->text(QAccessible::Name), QString("Terrains"));
    QAccessibleTableInterface *table = grid->tableInterface();
    QVERIFY(table);
    // Cells row by row, as many a row as the window's width takes.
    const int columns = table->columnCount();
    const auto cell = [&](int index) { return table->cellAt(index / columns, index % columns); };
    QVERIFY(columns >= 1 && table->rowCount() * columns >= 2);
    QAccessibleInterface *alps = cell(0);
    QAccessibleInterface *dunes = cell(1);
    QCOMPARE(alps->text(QAccessible::Name), QString("Alps"));
    QCOMPARE(alps->text(QAccessible::Description), QString("Terragen terrain"));
    QCOMPARE(dunes->text(QAccessible::Name), QString("Dunes"));
    QCOMPARE(dunes->text(QAccessible::Description), QString("raw heightmap"));

    // The popup's commands, its submenu's included, as enabled for the cell: a raw heightmap has
    // no Terrain Info.
    QStringList expected { "View", "View in Perspective", "Terrain Info...", "Open With Terragen",
        "Save as Terrain...", "Rename...", "Delete", "Raw Files: Show", "Raw Files: Flip Vertical",
        "Other Heightfields", "Refresh List" };
    QCOMPARE(alps->actionInterface()->actionNames(), expected);
    QSignalSpy info(form->findChild<QAction *>("pmiInformation"), &QAction::triggered);
    QSignalSpy saved(form.get(), &TfrmMain::SaveAsTerrainRequested);
    dunes->actionInterface()->doAction("Terrain Info...");
    QCOMPARE(form->SelectedIndex(), 1);
    QVERIFY(!dunes->actionInterface()->actionNames().contains("Terrain Info..."));
    dunes->actionInterface()->doAction("Save as Terrain...");
    QTRY_COMPARE(saved.count(), 1);
    QCOMPARE(info.count(), 0);
    QCOMPARE(saved.at(0).at(0).toString(), form->Files().at(1));
    QVERIFY(form->Files().at(1).endsWith("Dunes.raw"));

    // The status bar reads the folder and the count.
    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(BrowserPanels(*form));
    QCOMPARE(bar->role(), QAccessible::StatusBar);
    QCOMPARE(bar->child(0)->text(QAccessible::Name), Panel(*form, 0));
    QVERIFY(!Panel(*form, 0).isEmpty());
    QCOMPARE(bar->child(1)->text(QAccessible::Name), QString("2 Terrains"));
    // The count is announced after each listing, as a status message is.
    QCOMPARE(bar->child(1)->role(), QAccessible::Notification);
    QCOMPARE(bar->child(0)->role(), QAccessible::StaticText);
    QCOMPARE(bar->text(QAccessible::Name), QString("Folder and terrains"));
}

void TestBrowserAccessible::damagedFilesAreDescribedSo_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("description");
    QTest::newRow("sound") << UniformTerrain(10) << "Terragen terrain";
    // The header claims 9 × 9 points; the grid stops after 3 rows.
    QTest::newRow("cut short") << TerrainBytes(
        9, 9, [](int, int) { return 0; }, 3)
                               << "Terragen terrain, damaged, cut short";
    QByteArray noise;
    for (int i = 0; i < 4096; ++i)
        noise += char((i * 7919 + 13) % 251);
    QTest::newRow("random bytes") << noise << "Terragen terrain, damaged, not a terrain";
    QTest::newRow("empty") << QByteArray() << "Terragen terrain, damaged, not a terrain";
}

void TestBrowserAccessible::damagedFilesAreDescribedSo()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, description);
    const QString folder = MakeFolder("damaged", { { "Hills.ter", bytes } });
    auto form = Open();
    QVERIFY(ListFolder(*form, folder, 1));
    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(BrowserGrid(*form));
    QCOMPARE(grid->childCount(), 1);
    QCOMPARE(grid->child(0)->text(QAccessible::Name), QString("Hills"));
    QCOMPARE(grid->child(0)->text(QAccessible::Description), description);
}

void TestBrowserAccessible::emptyFolderHasNoItems()
{
    const QString folder = MakeFolder("empty", {});
    auto form = Open();
    QVERIFY(ListFolder(*form, folder, 0));
    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(BrowserGrid(*form));
    QCOMPARE(grid->role(), QAccessible::List);
    QCOMPARE(grid->childCount(), 0);
    QCOMPARE(grid->tableInterface()->rowCount(), 0);
    QCOMPARE(grid->tableInterface()->selectedCellCount(), 0);
    // The mouse user's hint is the tooltip, not what a screen reader reads at every return.
    QVERIFY(!BrowserGrid(*form)->toolTip().isEmpty());
    QCOMPARE(grid->text(QAccessible::Description), QString());
}

QTEST_MAIN(TestBrowserAccessible)
#include "tst_browseraccessible.moc"
