#include "controls/StatusPanels.h"
#include "tests/controls/FileGrid.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

// What assistive technology sees of the grid and the status panels: a table of named cells, the
// current one selected and focused, a cell's commands as its actions, and the panels' texts.
// (The offscreen platform has no accessibility bridge, so Qt hands its events to no one here.)
class TestControlsAccessible : public QObject
{
    Q_OBJECT

private slots:
    void gridIsATableOfNamedCells();
    void currentCellIsSelectedAndFocused();
    void cellActionsAreTheMenusCommands();
    void panelsAreTexts();
};

// Three files in a grid of two columns and two rows: "a.ter", "b.ter", "c.raw".
static void Describe(DrawGrid &grid)
{
    grid.setCellDescriber([&grid](int col, int row) {
        const QStringList names { "a", "b", "c" };
        const int index = row * grid.colCount() + col;
        if (index >= names.size())
            return DrawGrid::CellText {};
        return DrawGrid::CellText { names[index],
            index == 2 ? QStringLiteral("raw heightmap") : QStringLiteral("Terragen terrain") };
    });
}

void TestControlsAccessible::gridIsATableOfNamedCells()
{
    FileGrid files(2, 2, 3);
    Describe(files.grid);
    files.grid.setAccessibleName("Terrains");
    QVERIFY(files.show(400, 300));
    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(&files.grid);
    QVERIFY(grid);
    QCOMPARE(grid->role(), QAccessible::Table);
    QCOMPARE(grid->text(QAccessible::Name), QString("Terrains"));
    QAccessibleTableInterface *table = grid->tableInterface();
    QVERIFY(table);
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->columnCount(), 2);
    QCOMPARE(grid->childCount(), 4);

    QAccessibleInterface *c = table->cellAt(1, 0);
    QVERIFY(c);
    QCOMPARE(c->role(), QAccessible::Cell);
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
    // A cell that holds nothing has no name and cannot be selected.
    QAccessibleInterface *empty = table->cellAt(1, 1);
    QCOMPARE(empty->text(QAccessible::Name), QString());
    QVERIFY(!empty->state().selectable);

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
    QCOMPARE(a->actionNames(), (QStringList { "View", "Terrain Info..." }));
    QCOMPARE(a->keyBindingsForAction("View"),
        QStringList { QKeySequence(Qt::Key_Return).toString(QKeySequence::NativeText) });

    // Asking another cell moves nothing; doing its command makes it current first.
    QAccessibleActionInterface *c = table->cellAt(1, 0)->actionInterface();
    QCOMPARE(c->actionNames(), (QStringList { "View", "Terrain Info..." }));
    QCOMPARE(files.grid.row(), 0);
    QSignalSpy viewed(view, &QAction::triggered);
    QSignalSpy informed(info, &QAction::triggered);
    c->doAction("Terrain Info...");
    QCOMPARE(files.grid.row(), 1);
    QCOMPARE(c->actionNames(), QStringList { "View" });
    // Done once the call has returned.
    c->doAction("View");
    QCOMPARE(viewed.count(), 0);
    QTRY_COMPARE(viewed.count(), 1);
    QCOMPARE(informed.count(), 0); // not enabled for a raw heightmap
    // A cell that holds nothing offers nothing.
    QCOMPARE(table->cellAt(1, 1)->actionInterface()->actionNames(), QStringList());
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

QTEST_MAIN(TestControlsAccessible)
#include "tst_controlsaccessible.moc"
