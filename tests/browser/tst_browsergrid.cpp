#include "browser/MainForm.h"

#include "tests/browser/MainFormSandbox.h"
#include "tests/common/BrowserWindow.h"
#include "tests/common/TerrainFolders.h"
#include <QMenu>
#include <QSignalSpy>
#include <QSplitter>
#include <QTimer>

#include <QTest>

using namespace fixtures;

// The thumbnail grid in the browser: its current cell as the listing changes, the cells that can
// be selected, and the shortcuts and menu on them.
class TestBrowserGrid : public QObject, private MainFormSandbox
{
    Q_OBJECT

private slots:
    void init() { startTest(); }
    void cleanup() { endTest(); }

    void currentCellClampsOnShrink_data();
    void currentCellClampsOnShrink();
    void emptyCellsCannotBeSelected();
    void shortcutsFollowEnabledStates();
    void rightClickSelectsAndOpensMenuOnlyOnFiles();
};

void TestBrowserGrid::currentCellClampsOnShrink_data()
{
    QTest::addColumn<QPoint>("current");
    QTest::addColumn<QPoint>("after");
    QTest::newRow("17th of 20 moves to the 2nd") << QPoint(1, 3) << QPoint(1, 0);
    QTest::newRow("20th of 20 moves to the 3rd") << QPoint(4, 3) << QPoint(2, 0);
}

void TestBrowserGrid::currentCellClampsOnShrink()
{
    QFETCH(QPoint, current);
    QFETCH(QPoint, after);
    const QString twenty = NumberedFolder("twenty", 20);
    const QString three = NumberedFolder("three", 3);
    auto form = Open();
    form->resize(700, 500);
    form->findChild<QSplitter *>("splMain")->setSizes({ 150, 546 });
    QVERIFY(ListFolder(*form, twenty, 20));
    DrawGrid *grid = BrowserGrid(*form);
    QCOMPARE(grid->colCount(), 5);
    QVERIFY(grid->setCurrentCell(current.x(), current.y()));

    QVERIFY(ListFolder(*form, three, 3));
    QCOMPARE(grid->colCount(), 3);
    QCOMPARE(grid->rowCount(), 1);
    QCOMPARE(QPoint(grid->col(), grid->row()), after);
    QCOMPARE(form->SelectedIndex(), after.x());
}

void TestBrowserGrid::emptyCellsCannotBeSelected()
{
    const QString seven = NumberedFolder("seven", 7);
    auto form = Open();
    form->resize(500, 500);
    form->findChild<QSplitter *>("splMain")->setSizes({ 150, 346 });
    QVERIFY(ListFolder(*form, seven, 7));
    DrawGrid *grid = BrowserGrid(*form);
    QCOMPARE(grid->colCount(), 3);
    QCOMPARE(grid->rowCount(), 3);
    QVERIFY(!grid->setCurrentCell(1, 2));
    QVERIFY(grid->setCurrentCell(0, 2));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(2, 2).center());
    QCOMPARE(QPoint(grid->col(), grid->row()), QPoint(0, 2));
}

void TestBrowserGrid::shortcutsFollowEnabledStates()
{
    const QString folder
        = MakeFolder("states", { { "a.raw", UniformRaw(10) }, { "b.ter", UniformTerrain(20) } });
    auto form = Open();
    QVERIFY(ListFolder(*form, folder, 2));
    DrawGrid *grid = BrowserGrid(*form);
    grid->setFocus();
    QSignalSpy information(Action(*form, "pmiInformation"), &QAction::triggered);
    QSignalSpy terragen(Action(*form, "pmiLoadWithTg"), &QAction::triggered);

    QTest::keyClick(grid, Qt::Key_F1);
    QTest::keyClick(grid, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(information.count(), 0);
    QCOMPARE(terragen.count(), 0);

    QTest::keyClick(grid, Qt::Key_Right);
    QCOMPARE(form->SelectedIndex(), 1);
    QTest::keyClick(grid, Qt::Key_F1);
    QTest::keyClick(grid, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(information.count(), 1);
    QCOMPARE(terragen.count(), 1);
}

void TestBrowserGrid::rightClickSelectsAndOpensMenuOnlyOnFiles()
{
    const QString folder = NumberedFolder("menu", 3);
    auto form = Open();
    QVERIFY(ListFolder(*form, folder, 3));
    DrawGrid *grid = BrowserGrid(*form);
    auto *menu = form->findChild<QMenu *>("pmuThumbs");
    int menusShown = 0;
    connect(menu, &QMenu::aboutToShow, this, [&] {
        ++menusShown;
        QTimer::singleShot(0, menu, &QMenu::close);
    });

    // Past the last column, and on a cell without a file: nothing happens.
    QTest::mouseClick(
        grid->viewport(), Qt::RightButton, {}, QPoint(grid->cellRect(2, 0).right() + 20, 10));
    QCOMPARE(menusShown, 0);
    QCOMPARE(form->SelectedIndex(), 0);

    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, grid->cellRect(2, 0).center());
    QCOMPARE(menusShown, 1);
    QCOMPARE(form->SelectedIndex(), 2);
}

QTEST_MAIN(TestBrowserGrid)
#include "tst_browsergrid.moc"
