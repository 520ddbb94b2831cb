/*
 * Drives a real browser window with keys, clicks and folder listings, and checks which cell its
 * thumbnail grid makes current, what stands painted in it and when its menu opens. Each test
 * writes small heightmap files into a temporary folder, opens the window and has it list that
 * folder. Tests that count columns set the window and splitter sizes before listing, since the
 * grid's shape comes from both its width and the number of files. Cells are given as column, then
 * row, from 0, and files fill them row by row: with 5 columns, cell (1, 3) holds index 3 * 5 + 1 =
 * 16, the 17th file.
 */
#include "browser/MainForm.h"

#include "tests/browser/MainFormSandbox.h"
#include "tests/common/BrowserWindow.h"
#include "tests/common/TerrainFolders.h"
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScreen>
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
    // Qt Test calls this before each data row as well as each test, so no row sees settings,
    // folders or noted boxes left by another.
    void init() { startTest(); }
    // The form is local to each test, so it is destroyed before the settings and the box answerer
    // it may still use are dropped.
    void cleanup() { endTest(); }

    void currentCellClampsOnShrink_data();
    void currentCellClampsOnShrink();
    void emptyCellsCannotBeSelected();
    void shortcutsFollowEnabledStates();
    void rightClickSelectsAndOpensMenuOnlyOnFiles();
    void keyboardOpensMenuAtCurrentCell_data();
    void keyboardOpensMenuAtCurrentCell();
    void cellsPastTheEndAreEmptiedAtOnce_data();
    void cellsPastTheEndAreEmptiedAtOnce();
    void namedFileIsSelectedOnceListed_data();
    void namedFileIsSelectedOnceListed();
};

namespace {

// What the grid shows on the screen now, as last painted; a grab would paint it afresh.
QImage OnScreen(const DrawGrid &grid)
{
    // The grab takes the window's id and coordinates relative to that window, so the viewport's
    // origin is mapped up to it first.
    const QWidget &window = *grid.window();
    const QRect area(grid.viewport()->mapTo(&window, QPoint(0, 0)), grid.viewport()->size());
    return window.screen()
        ->grabWindow(window.winId(), area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Renders the grid's present state into a picture of its own, leaving the screen as it is. The
// format matches that of OnScreen, because images of different formats compare unequal.
QImage Repainted(DrawGrid &grid)
{
    return grid.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

enum class MenuKey { ShiftF10, MenuKey };

} // namespace

// Stands outside the unnamed namespace because the macro specialises a Qt template at global
// scope; the data column of this type relies on it.
Q_DECLARE_METATYPE(MenuKey)

void TestBrowserGrid::currentCellClampsOnShrink_data()
{
    QTest::addColumn<QPoint>("current");
    QTest::addColumn<QPoint>("after");
    // Column and row are clamped separately. Clamping the index instead would take 16 to 2, the
    // 3rd file, where this row expects the 2nd.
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
    // Three files make only 3 columns, though the same width held 5 before: the grid has no more
    // columns than files.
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
    // Seven files in 3 columns leave one file in the last row, index 6 at (0, 2). Cell (1, 2)
    // would be index 7, so it is refused.
    QVERIFY(!grid->setCurrentCell(1, 2));
    QVERIFY(grid->setCurrentCell(0, 2));
    // The mouse takes another way in than setCurrentCell, and must leave the current cell where it
    // was.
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

    // The raw file sorts first and is current after the listing, so both actions are disabled and
    // their shortcuts must trigger nothing.
    QTest::keyClick(grid, Qt::Key_F1);
    QTest::keyClick(grid, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(information.count(), 0);
    QCOMPARE(terragen.count(), 0);

    QTest::keyClick(grid, Qt::Key_Right);
    QCOMPARE(form->SelectedIndex(), 1);
    QTest::keyClick(grid, Qt::Key_F1);
    QTest::keyClick(grid, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(information.count(), 1);
    // Only the trigger is counted: Open answers the question for Terragen's place with a refusal.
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
        // aboutToShow comes before the menu is visible, so the close waits for the event loop.
        // Without it an open menu would hold up the click.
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

// Shift+F10 (a key under X11) and the menu key (a context menu event from the window system)
// open the menu of the current cell at that cell; no file there, no menu.
void TestBrowserGrid::keyboardOpensMenuAtCurrentCell_data()
{
    QTest::addColumn<MenuKey>("key");
    QTest::newRow("Shift+F10") << MenuKey::ShiftF10;
    QTest::newRow("menu key") << MenuKey::MenuKey;
}

void TestBrowserGrid::keyboardOpensMenuAtCurrentCell()
{
    QFETCH(MenuKey, key);
    const QString folder = MakeFolder("keys",
        { { "a.ter", UniformTerrain(10) }, { "b.ter", UniformTerrain(20) },
            { "c.raw", UniformRaw(30) } });
    const QString empty = MakeFolder("empty", {});
    auto form = Open();
    QVERIFY(ListFolder(*form, folder, 3));
    DrawGrid *grid = BrowserGrid(*form);
    grid->setFocus();
    QVERIFY(grid->setCurrentCell(2, 0));
    auto *menu = form->findChild<QMenu *>("pmuThumbs");
    QList<QRect> menusAt;
    // Starts true, so that the false expected below can only have been read from the action while
    // the menu was open.
    bool infoEnabled = true;
    connect(menu, &QMenu::aboutToShow, this, [&] {
        // The menu has no final place yet at aboutToShow, so its geometry is read one turn of the
        // event loop later. The size of menusAt is checked right after the press, which means this
        // must run before the press returns.
        QTimer::singleShot(0, menu, [&] {
            menusAt << menu->geometry();
            infoEnabled = Action(*form, "pmiInformation")->isEnabled();
            menu->close();
        });
    });
    const auto press = [&] {
        if (key == MenuKey::ShiftF10) {
            QTest::keyClick(grid, Qt::Key_F10, Qt::ShiftModifier);
        } else {
            // The event's point lies in the grid's corner, away from the current cell (2, 0), so a
            // menu opened at the event's position would fail the check.
            QContextMenuEvent event(
                QContextMenuEvent::Keyboard, QPoint(1, 1), grid->mapToGlobal(QPoint(1, 1)));
            QApplication::sendEvent(grid, &event);
        }
    };

    press();
    QCOMPARE(menusAt.size(), 1);
    // At the raw heightmap's cell, with its enabled states: its corner at the cell's centre, or
    // moved left as far as it must to stay on the screen.
    const QPoint centre = grid->viewport()->mapToGlobal(grid->cellRect(2, 0).center());
    QVERIFY2(menusAt[0].contains(centre),
        qPrintable(QString("menu at %1, %2; the cell's centre at %3, %4")
                       .arg(menusAt[0].x())
                       .arg(menusAt[0].y())
                       .arg(centre.x())
                       .arg(centre.y())));
    QVERIFY(!infoEnabled);

    QVERIFY(ListFolder(*form, empty, 0));
    // With nothing listed there is no file under the current cell, so the count stays at 1.
    press();
    QCOMPARE(menusAt.size(), 1);
}

// A listing shorter than the last leaves no old picture or caption in the cells past its end.
void TestBrowserGrid::cellsPastTheEndAreEmptiedAtOnce_data()
{
    QTest::addColumn<bool>("hideRaw");
    QTest::newRow("a folder, then an empty one") << false;
    QTest::newRow("raw files hidden") << true;
}

void TestBrowserGrid::cellsPastTheEndAreEmptiedAtOnce()
{
    QFETCH(bool, hideRaw);
    QList<fixtures::FolderFile> files { { "a.ter", UniformTerrain(200) } };
    if (hideRaw) {
        files << fixtures::FolderFile { "b.ter", UniformTerrain(150) }
              << fixtures::FolderFile { "c.ter", UniformTerrain(100) }
              << fixtures::FolderFile { "d.ter", UniformTerrain(50) }
              << fixtures::FolderFile { "e.raw", UniformRaw(220) }
              << fixtures::FolderFile { "f.raw", UniformRaw(240) };
    }
    const QString folder = MakeFolder("full", files);
    const QString empty = MakeFolder("empty", {});
    auto form = Open();
    DrawGrid *grid = BrowserGrid(*form);
    grid->setFocus();
    QVERIFY(ListFolder(*form, folder, int(files.size())));
    // Waits until the full listing has reached the screen; otherwise the last comparison could
    // pass with no old pictures there to clear.
    QTRY_COMPARE(OnScreen(*grid), Repainted(*grid));

    if (hideRaw) {
        QTest::keyClick(grid, Qt::Key_R, Qt::ControlModifier);
        // Ctrl+R hides the two raw files, so 6 files become 4 and the last two cells must be
        // emptied.
        QTRY_COMPARE(form->Files().size(), 4);
    } else {
        QVERIFY(ListFolder(*form, empty, 0));
    }
    // A cell that was not repainted still shows its old picture on the screen but not in the fresh
    // rendering, so the two would stay different until the wait runs out.
    QTRY_COMPARE(OnScreen(*grid), Repainted(*grid));
}

// A terrain named on the command line: its folder is shown with it selected and in view, and the
// grid takes the keys, so that Enter views it. A folder named leaves the first cell current.
void TestBrowserGrid::namedFileIsSelectedOnceListed_data()
{
    QTest::addColumn<QString>("named");
    QTest::addColumn<int>("selected");
    QTest::newRow("the last of twenty") << "t19.ter" << 19;
    QTest::newRow("one in the middle") << "t07.ter" << 7;
    QTest::newRow("the folder") << QString() << 0;
}

void TestBrowserGrid::namedFileIsSelectedOnceListed()
{
    QFETCH(QString, named);
    QFETCH(int, selected);
    const QString folder = NumberedFolder("named", 20);
    auto form = std::make_unique<TfrmMain>();
    // Called before the window is shown, as at a start with an argument, which is why the form is
    // made here and not by Open.
    form->ShowFolderOf(named.isEmpty() ? folder : folder + "/" + named);
    ShowBrowser(*form);
    QTRY_COMPARE(form->Files().size(), 20);
    // Checked without waiting, so the selection has to be in place as soon as all 20 files are
    // listed.
    QCOMPARE(form->SelectedIndex(), selected);
    DrawGrid *grid = BrowserGrid(*form);
    const QRect cell = grid->cellRect(grid->col(), grid->row());
    // The whole cell must lie inside the viewport; one partly scrolled into view fails.
    QVERIFY(grid->viewport()->rect().contains(cell));
    // Asks for the focus within the form, which holds even when the window is not the active one.
    if (!named.isEmpty())
        QCOMPARE(form->focusWidget(), grid);
}

QTEST_MAIN(TestBrowserGrid)
#include "tst_browsergrid.moc"
