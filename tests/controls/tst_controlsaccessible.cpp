#include "controls/StatusPanels.h"
#include "tests/controls/FileGrid.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

// What assistive technology sees of the grid and the status panels: a list of the cells that hold
// items, each named and keeping its row and column, the current one selected and focused, a
// cell's commands as its actions, and the panels' texts.
// (The offscreen platform has no accessibility bridge, so Qt hands its events to no one here.)
class TestControlsAccessible : public QObject
{
    Q_OBJECT

private slots:
    void gridIsAListOfNamedCells();
    void emptyGridHasNoItems();
    void anotherEntryIsAnotherItem();
    void currentCellIsSelectedAndFocused();
    void cellActionsAreTheMenusCommands();
    void panelsAreTexts();
    void announcedPanelIsANotification();
};

// Three files in a grid of two columns and two rows: "a.ter", "b.ter", "c.raw".
static void Describe(DrawGrid &grid)
{
    grid.setItemCounter([] { return 3; });
    grid.setCellDescriber([&grid](int col, int row) {
        const QStringList names { "a", "b", "c" };
        const int index = row * grid.colCount() + col;
        if (index >= names.size())
            return DrawGrid::CellText {};
        return DrawGrid::CellText { names[index],
            index == 2 ? QStringLiteral("raw heightmap") : QStringLiteral("Terragen terrain") };
    });
}

void TestControlsAccessible::gridIsAListOfNamedCells()
{
    FileGrid files(2, 2, 3);
    Describe(files.grid);
    files.grid.setAccessibleName("Terrains");
    // A mouse user's hint, which a screen reader does not read as the grid's description.
    files.grid.setToolTip("Double-click a thumbnail");
    QVERIFY(files.show(400, 300));
    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(&files.grid);
    QVERIFY(grid);
    QCOMPARE(grid->role(), QAccessible::List);
    QCOMPARE(grid->text(QAccessible::Name), QString("Terrains"));
    QCOMPARE(grid->text(QAccessible::Description), QString());
    QAccessibleTableInterface *table = grid->tableInterface();
    QVERIFY(table);
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->columnCount(), 2);
    // The three items, not the empty fourth cell.
    QCOMPARE(grid->childCount(), 3);
    QVERIFY(!grid->child(3));

    QAccessibleInterface *c = table->cellAt(1, 0);
    QVERIFY(c);
    QCOMPARE(c->role(), QAccessible::ListItem);
    QCOMPARE(c->text(QAccessible::Name), QString("c"));
    QCOMPARE(c->text(QAccessible::Description), QString("raw heightmap"));
    QCOMPARE(c->tableCellInterface()->rowIndex(), 1);
    QCOMPARE(c->tableCellInterface()->columnIndex(), 0);
    QCOMPARE(c->parent(), grid);
    QCOMPARE(grid->indexOfChild(c), 2);
    QCOMPARE(grid->child(2), c);
    // The same cell, asked again, is the same interface.
    QCOMPARE(table->cellAt(1, 0), c);
    // Where the cell is on the screen, and which cell is under a point.
    const QRect place = c->rect();
    QCOMPARE(place.size(), QSize(ColPitch - 1, RowPitch - 1));
    QCOMPARE(grid->childAt(place.center().x(), place.center().y()), c);
    // A cell that holds nothing is no item.
    QVERIFY(!table->cellAt(1, 1));
    QVERIFY(!grid->childAt(files.grid.viewport()->mapToGlobal(files.centre(1, 1)).x(),
        files.grid.viewport()->mapToGlobal(files.centre(1, 1)).y()));

    // Fewer columns: the cells that are gone are no longer valid.
    files.grid.setColCount(1);
    QCOMPARE(table->columnCount(), 1);
    QVERIFY(!table->cellAt(0, 1));
}

void TestControlsAccessible::currentCellIsSelectedAndFocused()
{
    FileGrid files(2, 2, 3);
    Describe(files.grid);
    QVERIFY(files.show(400, 300));
    files.grid.setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&files.grid));
    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(&files.grid);
    QAccessibleTableInterface *table = grid->tableInterface();
    QCOMPARE(table->selectedCellCount(), 1);
    QCOMPARE(table->selectedCells().value(0), table->cellAt(0, 0));
    QVERIFY(table->cellAt(0, 0)->state().selected);
    QVERIFY(table->cellAt(0, 0)->state().focused);
    QVERIFY(!table->cellAt(0, 1)->state().selected);
    QCOMPARE(grid->focusChild(), table->cellAt(0, 0));

    // The selection follows the current cell.
    QTest::keyClick(&files.grid, Qt::Key_Down);
    QCOMPARE(files.grid.row(), 1);
    QCOMPARE(table->selectedCells().value(0), table->cellAt(1, 0));
    QVERIFY(table->cellAt(1, 0)->state().focused);
    QVERIFY(!table->cellAt(0, 0)->state().selected);
    QCOMPARE(grid->focusChild(), table->cellAt(1, 0));
}

void TestControlsAccessible::cellActionsAreTheMenusCommands()
{
    FileGrid files(2, 2, 3);
    Describe(files.grid);
    QMenu menu;
    QAction *view = menu.addAction("&View");
    view->setShortcut(Qt::Key_Return);
    QAction *info = menu.addAction("Terrain &Info...");
    menu.addSeparator();
    menu.addMenu("&Raw Files")->addAction("&Show");
    // Terrain Info is offered for terrains alone, as the owner's popup says.
    files.grid.setCellMenu(&menu, [&] {
        info->setEnabled(files.grid.row() * files.grid.colCount() + files.grid.col() != 2);
    });
    QVERIFY(files.show(400, 300));
    QAccessibleTableInterface *table
        = QAccessible::queryAccessibleInterface(&files.grid)->tableInterface();
    QAccessibleActionInterface *a = table->cellAt(0, 0)->actionInterface();
    QVERIFY(a);
    // A submenu's commands are named with its title.
    QCOMPARE(a->actionNames(), (QStringList { "View", "Terrain Info...", "Raw Files: Show" }));
    QCOMPARE(a->keyBindingsForAction("View"),
        QStringList { QKeySequence(Qt::Key_Return).toString(QKeySequence::NativeText) });

    // Asking another cell moves nothing; doing its command makes it current first.
    QAccessibleActionInterface *c = table->cellAt(1, 0)->actionInterface();
    QCOMPARE(c->actionNames(), (QStringList { "View", "Terrain Info...", "Raw Files: Show" }));
    QCOMPARE(files.grid.row(), 0);
    QSignalSpy viewed(view, &QAction::triggered);
    QSignalSpy informed(info, &QAction::triggered);
    c->doAction("Terrain Info...");
    QCOMPARE(files.grid.row(), 1);
    QCOMPARE(c->actionNames(), (QStringList { "View", "Raw Files: Show" }));
    // Done once the call has returned.
    c->doAction("View");
    QCOMPARE(viewed.count(), 0);
    QTRY_COMPARE(viewed.count(), 1);
    QCOMPARE(informed.count(), 0); // not enabled for a raw heightmap
    QAction *show = menu.findChildren<QMenu *>().value(0)->actions().value(0);
    QVERIFY(show);
    QSignalSpy shown(show, &QAction::triggered);
    c->doAction("Raw Files: Show");
    QTRY_COMPARE(shown.count(), 1);
}

void TestControlsAccessible::emptyGridHasNoItems()
{
    // An empty folder: the grid keeps its one cell, which holds nothing.
    FileGrid files(1, 1, 0);
    files.grid.setItemCounter([] { return 0; });
    QVERIFY(files.show(400, 300));
    files.grid.setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&files.grid));
    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(&files.grid);
    QCOMPARE(grid->childCount(), 0);
    QCOMPARE(grid->tableInterface()->rowCount(), 0);
    QCOMPARE(grid->tableInterface()->columnCount(), 0);
    QCOMPARE(grid->tableInterface()->selectedCellCount(), 0);
    QVERIFY(!grid->tableInterface()->cellAt(0, 0));
    QVERIFY(!grid->focusChild());
}

void TestControlsAccessible::anotherEntryIsAnotherItem()
{
    // After a listing the current cell may hold another file: a screen reader must not take it
    // for the one it read before.
    QStringList names { "a", "b", "c" };
    FileGrid files(2, 2, 3);
    files.grid.setItemCounter([&] { return int(names.size()); });
    files.grid.setCellDescriber([&](int col, int row) {
        return DrawGrid::CellText { names.value(row * files.grid.colCount() + col), "kind" };
    });
    QVERIFY(files.show(400, 300));
    QAccessibleTableInterface *table
        = QAccessible::queryAccessibleInterface(&files.grid)->tableInterface();
    QAccessibleInterface *first = table->cellAt(0, 0);
    const QAccessible::Id id = QAccessible::uniqueId(first);
    QCOMPARE(table->cellAt(0, 0), first);
    names[0] = "Alps";
    QAccessibleInterface *second = table->cellAt(0, 0);
    QCOMPARE(second->text(QAccessible::Name), QString("Alps"));
    QVERIFY(QAccessible::uniqueId(second) != id);
    QCOMPARE(second->tableCellInterface()->rowIndex(), 0);
}

void TestControlsAccessible::panelsAreTexts()
{
    StatusPanels panels;
    panels.addPanel("/home/ann/Terrains", 200);
    panels.addPanel("4 Terrains", 80);
    panels.resize(400, panels.sizeHint().height());
    panels.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panels));
    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(&panels);
    QCOMPARE(bar->role(), QAccessible::StatusBar);
    QCOMPARE(bar->childCount(), 2);
    QCOMPARE(bar->child(0)->role(), QAccessible::StaticText);
    QCOMPARE(bar->child(1)->text(QAccessible::Name), QString("4 Terrains"));
    panels.setPanelText(1, "5 Terrains");
    QCOMPARE(bar->child(1)->text(QAccessible::Name), QString("5 Terrains"));
    QCOMPARE(bar->indexOfChild(bar->child(1)), 1);
    const QRect second = bar->child(1)->rect();
    QCOMPARE(bar->childAt(second.center().x(), second.center().y()), bar->child(1));
}

void TestControlsAccessible::announcedPanelIsANotification()
{
    StatusPanels panels;
    panels.addPanel("/home/ann/Terrains", 200);
    panels.addPanel("4 Terrains", 80, StatusPanels::Announced::Yes);
    panels.resize(400, panels.sizeHint().height());
    panels.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panels));
    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(&panels);
    QCOMPARE(bar->child(0)->role(), QAccessible::StaticText);
    QCOMPARE(bar->child(1)->role(), QAccessible::Notification);
    QVERIFY(!bar->child(1)->state().invisible);
    // (What is announced is heard in the AT-SPI run, tests/accessibility: without a bridge Qt
    // hands its events to no one.)
    panels.setPanelText(1, "5 Terrains");
    QCOMPARE(bar->child(1)->text(QAccessible::Name), QString("5 Terrains"));

    // A hidden bar's panels are not showing.
    panels.hide();
    QVERIFY(bar->child(0)->state().invisible);
    QVERIFY(bar->child(1)->state().invisible);
}

QTEST_MAIN(TestControlsAccessible)
#include "tst_controlsaccessible.moc"
