/*
 * Drives a DrawGrid with mouse, key, wheel and paint events and with direct calls, then compares
 * the current cell, the signals and the geometry with worked-out values. Most tests go through
 * FileGrid, whose selectCell handler plays the browser: it refuses cells without a file and logs
 * each offer. A test that compares offers first puts the grid in its starting state, then clears
 * the log, then acts. The tests share no grid, so they can run in any order.
 */
#include "controls/DrawGrid.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <set>
#include <utility>

namespace {

using Cells = QList<QPoint>;

// Cell size plus the grid line, across and down.
const int ColPitch = 97;
const int RowPitch = 93;

// A grid showing `files` entries row by row; like the browser, it lets only cells that hold an
// entry become current, and records every cell offered to it.
struct FileGrid
{
    // The handler captures this, so a FileGrid must stay where it was built and not be copied. It
    // is connected before the counts are set, so setting up may already log offers.
    FileGrid(int cols, int rows, int fileCount)
        : files(fileCount)
    {
        QObject::connect(&grid, &DrawGrid::selectCell, &grid, [this](int col, int row, bool *ok) {
            offers.append(QPoint(col, row));
            // Entries fill the rows from the left: with 7 files on 3 columns, cell (0,2) is index
            // 6 and is accepted, while (1,2) is index 7 and is refused. An accepted cell leaves
            // *ok as the grid passed it.
            const int index = row * grid.colCount() + col;
            if (index < 0 || index >= files)
                *ok = false;
        });
        grid.setFrameShape(QFrame::NoFrame);
        // The grid adds a line of one pixel after each cell, so the cell itself is one less than
        // the pitch: 96 wide and 92 high.
        grid.setDefaultColWidth(ColPitch - 1);
        grid.setDefaultRowHeight(RowPitch - 1);
        grid.setColCount(cols);
        grid.setRowCount(rows);
    }

    bool show(int width, int height)
    {
        grid.resize(width, height);
        grid.show();
        // Waits for the window system to show the grid; false means that it timed out, so callers
        // wrap it in QVERIFY.
        return QTest::qWaitForWindowExposed(&grid);
    }

    QPoint current() const { return QPoint(grid.col(), grid.row()); }
    // In viewport coordinates, so the point is right only until the grid scrolls.
    QPoint centre(int col, int row) const { return grid.cellRect(col, row).center(); }

    DrawGrid grid;
    // Read by the handler at each offer, so a test may change it while the grid lives; the grid
    // itself is not told.
    int files;
    Cells offers;
};

} // namespace

// Qt Test runs the private slots, and a slot with a partner ending in _data runs once for each row
// that the partner adds. The names given to addColumn there must match those in QFETCH, types
// included.
class TestDrawGrid : public QObject
{
    Q_OBJECT

private slots:
    void countsBelowOneBecomeOne_data();
    void countsBelowOneBecomeOne();
    void cellAt_data();
    void cellAt();
    void click_data();
    void click();
    void doubleClick();
    void dragStartsPastTheDragDistance();
    void keys_data();
    void keys();
    void codeMoves_data();
    void codeMoves();
    void countsPullCurrentCellInside_data();
    void countsPullCurrentCellInside();
    void paintsOnlyVisibleCells_data();
    void paintsOnlyVisibleCells();
    void defaultPainting();
    void scrolling();
};

void TestDrawGrid::countsBelowOneBecomeOne_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("expected");
    QTest::newRow("negative") << -3 << 1;
    QTest::newRow("zero") << 0 << 1;
    QTest::newRow("one") << 1 << 1;
    QTest::newRow("seven") << 7 << 7;
}

void TestDrawGrid::countsBelowOneBecomeOne()
{
    QFETCH(int, count);
    QFETCH(int, expected);
    DrawGrid grid;
    // Starts from 4, so that a count below one that was merely ignored would leave 4 and fail,
    // instead of passing as 1.
    grid.setColCount(4);
    grid.setRowCount(4);
    grid.setColCount(count);
    grid.setRowCount(count);
    QCOMPARE(grid.colCount(), expected);
    QCOMPARE(grid.rowCount(), expected);
}

void TestDrawGrid::cellAt_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QPoint>("cell");
    // The answer for a point outside every cell.
    const QPoint none(-1, -1);
    // A line belongs to the cell on its left or above it. Column 0 therefore covers x from 0 to
    // 96, with the line at 96, and column 1 starts at 97. Three columns end at 3 * 97 - 1 = 290
    // and two rows at 2 * 93 - 1 = 185, so 291 and 186 are the first points outside.
    QTest::newRow("first cell's corner") << QPoint(1, 1) << QPoint(0, 0);
    QTest::newRow("first cell's far corner") << QPoint(95, 91) << QPoint(0, 0);
    QTest::newRow("line right of a cell") << QPoint(96, 10) << QPoint(0, 0);
    QTest::newRow("next column") << QPoint(97, 10) << QPoint(1, 0);
    QTest::newRow("line below a cell") << QPoint(10, 92) << QPoint(0, 0);
    QTest::newRow("next row") << QPoint(10, 93) << QPoint(0, 1);
    QTest::newRow("last cell's far lines") << QPoint(290, 185) << QPoint(2, 1);
    QTest::newRow("right of the last column") << QPoint(291, 10) << none;
    QTest::newRow("below the last row") << QPoint(10, 186) << none;
    QTest::newRow("left of the grid") << QPoint(-1, 10) << none;
    QTest::newRow("above the grid") << QPoint(10, -1) << none;
}

void TestDrawGrid::cellAt()
{
    QFETCH(QPoint, pos);
    QFETCH(QPoint, cell);
    FileGrid f(3, 2, 6);
    QVERIFY(f.show(400, 300));
    // The rectangle leaves out the lines: it starts at 2 * 97 = 194 and 1 * 93 = 93 and measures
    // 96 by 92. Without a frame or scrolling, these are also viewport coordinates.
    QCOMPARE(f.grid.cellRect(2, 1), QRect(194, 93, 96, 92));
    QCOMPARE(f.grid.cellAt(pos), cell);
}

void TestDrawGrid::click_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QPoint>("target");
    QTest::addColumn<QPoint>("expected");
    QTest::addColumn<Cells>("offers");
    // 7 files on 3 columns: cells (1,2) and (2,2) are empty.
    QTest::newRow("cell with a file")
        << Qt::LeftButton << QPoint(1, 1) << QPoint(1, 1) << Cells { { 1, 1 } };
    QTest::newRow("empty cell is refused")
        << Qt::LeftButton << QPoint(2, 2) << QPoint(0, 2) << Cells { { 2, 2 } };
    QTest::newRow("current cell again")
        << Qt::LeftButton << QPoint(0, 2) << QPoint(0, 2) << Cells {};
    // A negative target is a marker that click() replaces with a point right of the last column.
    QTest::newRow("outside every cell")
        << Qt::LeftButton << QPoint(-1, -1) << QPoint(0, 2) << Cells {};
    QTest::newRow("right button moves nothing")
        << Qt::RightButton << QPoint(1, 1) << QPoint(0, 2) << Cells {};
}

void TestDrawGrid::click()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(QPoint, target);
    QFETCH(QPoint, expected);
    QFETCH(Cells, offers);
    FileGrid f(3, 3, 7);
    QVERIFY(f.show(400, 300));
    // Starts on the last file, index 6, so that both a move and a refusal can be told from the
    // grid's first cell. This move is itself offered, hence the clear that follows.
    QVERIFY(f.grid.setCurrentCell(0, 2));
    f.offers.clear();
    QSignalSpy pressed(&f.grid, &DrawGrid::mousePressed);

    // Three columns end at x = 291, so 350 lies inside the 400 wide window but outside every cell.
    const QPoint pos = target.x() < 0 ? QPoint(350, 40) : f.centre(target.x(), target.y());
    // Shift is held to show that the modifiers reach the signal and do not hinder the move.
    QTest::mouseClick(f.grid.viewport(), button, Qt::ShiftModifier, pos);

    QCOMPARE(f.current(), expected);
    QCOMPARE(f.offers, offers);
    // The press is reported once in every row, also where the cell is refused, the point is
    // outside or the button is the right one.
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(pressed.at(0).at(0).value<Qt::MouseButton>(), button);
    QCOMPARE(pressed.at(0).at(1).value<Qt::KeyboardModifiers>(), Qt::ShiftModifier);
    QCOMPARE(pressed.at(0).at(2).toPoint(), pos);
}

void TestDrawGrid::doubleClick()
{
    FileGrid f(3, 3, 7);
    QVERIFY(f.show(400, 300));
    QSignalSpy doubled(&f.grid, &DrawGrid::doubleClicked);
    QSignalSpy pressed(&f.grid, &DrawGrid::mousePressed);

    // The second press of a double click arrives as a double-click event.
    QTest::mouseClick(f.grid.viewport(), Qt::LeftButton, {}, f.centre(1, 1));
    QTest::mouseDClick(f.grid.viewport(), Qt::LeftButton, {}, f.centre(1, 1));
    QCOMPARE(f.current(), QPoint(1, 1));
    QCOMPARE(doubled.count(), 1);
    // One press from the click and one from the double-click event, which the grid reports as a
    // press as well as a double click.
    QCOMPARE(pressed.count(), 2);

    // On an empty cell the current cell stays, and the double click is still reported.
    QTest::mouseClick(f.grid.viewport(), Qt::LeftButton, {}, f.centre(2, 2));
    QTest::mouseDClick(f.grid.viewport(), Qt::LeftButton, {}, f.centre(2, 2));
    QCOMPARE(f.current(), QPoint(1, 1));
    QCOMPARE(doubled.count(), 2);

    // Cell (0,0) holds a file, so it is the button that keeps the current cell at (1,1) and the
    // count at 2.
    QTest::mouseDClick(f.grid.viewport(), Qt::RightButton, {}, f.centre(0, 0));
    QCOMPARE(doubled.count(), 2);
    QCOMPARE(f.current(), QPoint(1, 1));
}

void TestDrawGrid::dragStartsPastTheDragDistance()
{
    FileGrid f(3, 3, 7);
    QVERIFY(f.show(400, 300));
    QSignalSpy dragged(&f.grid, &DrawGrid::dragStarted);
    const QPoint from = f.centre(1, 0);
    // The distance is a platform setting, so the moves below are measured from it instead of in
    // fixed pixels.
    const int distance = QApplication::startDragDistance();
    // A move is caused by no button, hence NoButton; the buttons held during it are passed apart,
    // and they are what makes it a drag.
    const auto move = [&](QPoint to, Qt::MouseButtons buttons) {
        QMouseEvent event(QEvent::MouseMove, to, f.grid.viewport()->mapToGlobal(to), Qt::NoButton,
            buttons, Qt::NoModifier);
        QApplication::sendEvent(f.grid.viewport(), &event);
    };

    QTest::mousePress(f.grid.viewport(), Qt::LeftButton, {}, from);
    // With a distance of 10, this move is 5 pixels and starts nothing, the next is 15 and starts
    // the drag, and the one at 50 must not start a second.
    move(from + QPoint(distance / 2, 0), Qt::LeftButton);
    QCOMPARE(dragged.count(), 0);
    move(from + QPoint(distance + 5, 0), Qt::LeftButton);
    move(from + QPoint(distance + 40, 0), Qt::LeftButton);
    QCOMPARE(dragged.count(), 1);
    // The signal carries the column, then the row, of the pressed cell.
    QCOMPARE(dragged.at(0), (QList<QVariant> { 1, 0 }));
    QTest::mouseRelease(f.grid.viewport(), Qt::LeftButton, {}, from + QPoint(distance + 40, 0));

    // The right button drags nothing, and neither does a press outside every cell.
    QTest::mousePress(f.grid.viewport(), Qt::RightButton, {}, from);
    move(from + QPoint(distance + 5, 0), Qt::RightButton);
    QTest::mouseRelease(f.grid.viewport(), Qt::RightButton, {}, from);
    // Twenty pixels past the last column, at x = 311, still within the 400 wide window.
    const QPoint outside(3 * ColPitch + 20, 10);
    QTest::mousePress(f.grid.viewport(), Qt::LeftButton, {}, outside);
    move(outside + QPoint(distance + 5, 0), Qt::LeftButton);
    QCOMPARE(dragged.count(), 1);
}

void TestDrawGrid::keys_data()
{
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QPoint>("expected");
    QTest::addColumn<Cells>("offers");
    // Default-constructed flags are empty, so this means no modifier.
    const Qt::KeyboardModifiers none;
    // 10 files on 3 columns and 4 rows: row 3 holds only column 0; two rows fit the view.
    QTest::newRow("right") << QPoint(0, 0) << int(Qt::Key_Right) << none << QPoint(1, 0)
                           << Cells { { 1, 0 } };
    // At an edge the key neither wraps to the next row nor offers a cell, unlike a move onto an
    // empty cell, which is offered and refused.
    QTest::newRow("right at the last column")
        << QPoint(2, 0) << int(Qt::Key_Right) << none << QPoint(2, 0) << Cells {};
    QTest::newRow("left at the first column")
        << QPoint(0, 1) << int(Qt::Key_Left) << none << QPoint(0, 1) << Cells {};
    QTest::newRow("left") << QPoint(2, 1) << int(Qt::Key_Left) << none << QPoint(1, 1)
                          << Cells { { 1, 1 } };
    QTest::newRow("down") << QPoint(1, 0) << int(Qt::Key_Down) << none << QPoint(1, 1)
                          << Cells { { 1, 1 } };
    QTest::newRow("down onto an empty cell")
        << QPoint(1, 2) << int(Qt::Key_Down) << none << QPoint(1, 2) << Cells { { 1, 3 } };
    QTest::newRow("up") << QPoint(0, 3) << int(Qt::Key_Up) << none << QPoint(0, 2)
                        << Cells { { 0, 2 } };
    QTest::newRow("up at the top")
        << QPoint(1, 0) << int(Qt::Key_Up) << none << QPoint(1, 0) << Cells {};
    QTest::newRow("home") << QPoint(2, 1) << int(Qt::Key_Home) << none << QPoint(0, 1)
                          << Cells { { 0, 1 } };
    QTest::newRow("end") << QPoint(0, 1) << int(Qt::Key_End) << none << QPoint(2, 1)
                         << Cells { { 2, 1 } };
    QTest::newRow("ctrl+home") << QPoint(2, 2) << int(Qt::Key_Home)
                               << Qt::KeyboardModifiers(Qt::ControlModifier) << QPoint(0, 0)
                               << Cells { { 0, 0 } };
    // The target is the grid's last cell, not the last file: (2,3) is index 11 of 10 files, so it
    // is refused and the current cell stays at the start.
    QTest::newRow("ctrl+end onto an empty cell")
        << QPoint(0, 0) << int(Qt::Key_End) << Qt::KeyboardModifiers(Qt::ControlModifier)
        << QPoint(0, 0) << Cells { { 2, 3 } };
    QTest::newRow("page down") << QPoint(0, 0) << int(Qt::Key_PageDown) << none << QPoint(0, 2)
                               << Cells { { 0, 2 } };
    // A page is the two rows that fit, so row 2 would lead to row 4; the target is held to row 3,
    // where (0,3) is index 9, the last file.
    QTest::newRow("page down stops at the last row")
        << QPoint(0, 2) << int(Qt::Key_PageDown) << none << QPoint(0, 3) << Cells { { 0, 3 } };
    QTest::newRow("page up") << QPoint(0, 3) << int(Qt::Key_PageUp) << none << QPoint(0, 1)
                             << Cells { { 0, 1 } };
    QTest::newRow("page up stops at the first row")
        << QPoint(2, 1) << int(Qt::Key_PageUp) << none << QPoint(2, 0) << Cells { { 2, 0 } };
    QTest::newRow("other keys") << QPoint(1, 1) << int(Qt::Key_A) << none << QPoint(1, 1)
                                << Cells {};
}

void TestDrawGrid::keys()
{
    QFETCH(QPoint, start);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QPoint, expected);
    QFETCH(Cells, offers);
    FileGrid f(3, 4, 10);
    // The view is 206 high, room for two whole rows of 93 but not three, which sets the page size.
    // The width of 330 leaves 39 pixels beside the three columns for a vertical scroll bar.
    QVERIFY(f.show(330, 2 * RowPitch + 20));
    QVERIFY(f.grid.setCurrentCell(start.x(), start.y()));
    f.offers.clear();

    QTest::keyClick(&f.grid, Qt::Key(key), modifiers);

    QCOMPARE(f.current(), expected);
    QCOMPARE(f.offers, offers);
    // A cell reached by keyboard is scrolled into view.
    QVERIFY(f.grid.viewport()->rect().contains(f.grid.cellRect(expected.x(), expected.y())));
}

void TestDrawGrid::codeMoves_data()
{
    QTest::addColumn<QPoint>("target");
    QTest::addColumn<bool>("made");
    QTest::addColumn<QPoint>("expected");
    QTest::addColumn<Cells>("offers");
    // 7 files on 3 columns and 3 rows, current cell (1, 0).
    QTest::newRow("cell with a file") << QPoint(0, 2) << true << QPoint(0, 2) << Cells { { 0, 2 } };
    QTest::newRow("empty cell") << QPoint(2, 2) << false << QPoint(1, 0) << Cells { { 2, 2 } };
    // Asking for the cell that is already current succeeds without an offer or a change signal.
    QTest::newRow("the current cell") << QPoint(1, 0) << true << QPoint(1, 0) << Cells {};
    // The grid must check the range itself: for (3,0) the handler would compute index 3, which is
    // a file, and accept it. The empty offer list shows that it was not asked.
    QTest::newRow("column past the grid") << QPoint(3, 0) << false << QPoint(1, 0) << Cells {};
    QTest::newRow("row past the grid") << QPoint(0, 3) << false << QPoint(1, 0) << Cells {};
    QTest::newRow("negative") << QPoint(-1, 0) << false << QPoint(1, 0) << Cells {};
}

void TestDrawGrid::codeMoves()
{
    QFETCH(QPoint, target);
    QFETCH(bool, made);
    QFETCH(QPoint, expected);
    QFETCH(Cells, offers);
    FileGrid f(3, 3, 7);
    // Moves off the first cell, and the window is never shown: moves by code do not need it.
    QVERIFY(f.grid.setCol(1));
    f.offers.clear();
    QSignalSpy changed(&f.grid, &DrawGrid::currentCellChanged);

    QCOMPARE(f.grid.setCurrentCell(target.x(), target.y()), made);

    QCOMPARE(f.current(), expected);
    QCOMPARE(f.offers, offers);
    // A refused move and a move to the current cell both leave (1,0), and neither may emit the
    // signal.
    const bool moved = expected != QPoint(1, 0);
    QCOMPARE(changed.count(), moved ? 1 : 0);
    if (moved)
        QCOMPARE(changed.at(0), (QVariantList { expected.x(), expected.y() }));
}

void TestDrawGrid::countsPullCurrentCellInside_data()
{
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QPoint>("afterCols");
    QTest::addColumn<Cells>("colOffers");
    QTest::addColumn<QPoint>("afterRows");
    QTest::addColumn<Cells>("rowOffers");
    // From 20 files on 5 columns and 4 rows.
    QTest::newRow("17th current, then 3 files") << QPoint(1, 3) << 3 << 3 << 1 << QPoint(1, 3)
                                                << Cells {} << QPoint(1, 0) << Cells { { 1, 0 } };
    // Three columns pull (4,3) to (2,3), which holds no file, so the offer is refused and the
    // current cell stays outside the grid for now. One row then pulls it to (2,0), index 2 of 3
    // files, which is accepted.
    QTest::newRow("20th current, then 3 files")
        << QPoint(4, 3) << 3 << 3 << 1 << QPoint(4, 3) << Cells { { 2, 3 } } << QPoint(2, 0)
        << Cells { { 2, 0 } };
    // A column count of 0 becomes 1, so (0,3) is offered and then (0,0). Without files both are
    // refused, and the current cell remains at (4,3), outside the grid.
    QTest::newRow("20th current, then no files")
        << QPoint(4, 3) << 0 << 0 << 1 << QPoint(4, 3) << Cells { { 0, 3 } } << QPoint(4, 3)
        << Cells { { 0, 0 } };
    QTest::newRow("current cell stays inside")
        << QPoint(1, 1) << 12 << 4 << 3 << QPoint(1, 1) << Cells {} << QPoint(1, 1) << Cells {};
}

void TestDrawGrid::countsPullCurrentCellInside()
{
    QFETCH(QPoint, start);
    QFETCH(int, files);
    QFETCH(int, cols);
    QFETCH(int, rows);
    QFETCH(QPoint, afterCols);
    QFETCH(Cells, colOffers);
    QFETCH(QPoint, afterRows);
    QFETCH(Cells, rowOffers);
    FileGrid f(5, 4, 20);
    QVERIFY(f.grid.setCurrentCell(start.x(), start.y()));
    // Set before the counts, since the offers they cause must be judged by the new number of
    // files.
    f.files = files;

    f.offers.clear();
    // Columns go first, and the expected values between the two calls hold for that order alone.
    f.grid.setColCount(cols);
    QCOMPARE(f.current(), afterCols);
    QCOMPARE(f.offers, colOffers);

    f.offers.clear();
    f.grid.setRowCount(rows);
    QCOMPARE(f.current(), afterRows);
    QCOMPARE(f.offers, rowOffers);

    // Setting the counts the grid already has offers nothing.
    f.offers.clear();
    // This holds even where the refusals left the current cell outside the grid: an unchanged
    // count does not try again to pull it in.
    f.grid.setColCount(cols);
    f.grid.setRowCount(rows);
    QCOMPARE(f.offers, Cells {});
}

void TestDrawGrid::paintsOnlyVisibleCells_data()
{
    QTest::addColumn<int>("offset");
    QTest::newRow("top") << 0;
    // At offset 980 a view 200 high shows content from 980 to 1179. That is rows 10 to 12, since
    // row 10 starts at 930 and row 12 ends at 1208, so nine cells are painted.
    QTest::newRow("rows cut at both edges") << 10 * RowPitch + 50;
    // Marks the scroll bar's maximum, which is known only once the grid is shown.
    QTest::newRow("bottom") << -1;
}

void TestDrawGrid::paintsOnlyVisibleCells()
{
    QFETCH(int, offset);
    FileGrid f(3, 100, 300);
    QVERIFY(f.show(330, 200));
    QScrollBar *bar = f.grid.verticalScrollBar();
    bar->setValue(offset < 0 ? bar->maximum() : offset);
    // Read back from the bar, because setValue holds the offset to its range.
    const int top = bar->value();
    const int height = f.grid.viewport()->height();
    // The expected set below takes all three columns of a row, which is right only when they fit
    // the width.
    QVERIFY(f.grid.clientWidth() >= 3 * ColPitch);

    std::set<std::pair<int, int>> painted;
    // Counted apart from the set, which would hide a cell that was painted twice.
    int calls = 0;
    connect(
        &f.grid, &DrawGrid::drawCell, this, [&](QPainter &, int col, int row, const QRect &rect) {
            ++calls;
            painted.insert({ col, row });
            // A failure here is recorded but returns from the lambda alone, so the painting goes
            // on.
            QCOMPARE(rect, f.grid.cellRect(col, row));
        });
    // Paints at once instead of queueing an update, so the results are complete on the next line.
    f.grid.viewport()->repaint();

    std::set<std::pair<int, int>> visible;
    // The last visible pixel is top + height - 1; without the -1, a row that starts exactly at the
    // lower edge would count as visible.
    for (int row = top / RowPitch; row <= (top + height - 1) / RowPitch; ++row) {
        for (int col = 0; col < 3; ++col)
            visible.insert({ col, row });
    }
    QCOMPARE(painted, visible);
    QCOMPARE(calls, int(visible.size()));
}

void TestDrawGrid::defaultPainting()
{
    FileGrid f(3, 2, 6);
    QVERIFY(f.show(400, 300));
    // A widget has the focus only while its window is active, so the check of hasFocus() below
    // depends on this wait.
    f.grid.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.grid));
    QVERIFY(f.grid.setCurrentCell(1, 0));

    struct State
    {
        QColor pen, brush, background;
    };
    // Keyed by column and row. Each grab paints all the cells again, so after the second one the
    // map holds the colours of the unfocused painting.
    QMap<std::pair<int, int>, State> states;
    connect(&f.grid, &DrawGrid::drawCell, this,
        [&](QPainter &painter, int col, int row, const QRect &) {
            // Notes what the grid set up before the signal; the slot draws nothing, so the
            // pictures show the grid's own filling.
            states[{ col, row }]
                = { painter.pen().color(), painter.brush().color(), painter.background().color() };
            // Changes here must not reach the next cell.
            painter.setPen(Qt::magenta);
            painter.setBrush(Qt::magenta);
            // If the painter were not restored between cells, the next one would report magenta or
            // be filled 500 pixels away.
            painter.translate(500, 500);
        });

    f.grid.setFocus();
    QVERIFY(f.grid.hasFocus());
    const QImage focused = f.grid.viewport()->grab().toImage();
    f.grid.clearFocus();
    QVERIFY(!f.grid.hasFocus());
    const QImage unfocused = f.grid.viewport()->grab().toImage();

    const QPalette palette = f.grid.palette();
    const QColor highlight = palette.color(QPalette::Highlight);
    const QColor button = palette.color(QPalette::Button);
    QCOMPARE(states.size(), 6);
    for (auto it = states.cbegin(); it != states.cend(); ++it) {
        const bool current = it.key() == std::make_pair(1, 0);
        const QColor text
            = palette.color(current ? QPalette::HighlightedText : QPalette::WindowText);
        const QColor fill = current ? highlight : button;
        QCOMPARE(it->pen, text);
        QCOMPARE(it->brush, fill);
        QCOMPARE(it->background, fill);
        const QPoint middle = f.grid.cellRect(it.key().first, it.key().second).center();
        // The middle is clear of the grid lines and the focus rectangle, so it shows the fill
        // alone.
        QCOMPARE(unfocused.pixelColor(middle), fill);
    }

    // The focus rectangle: pixels on the current cell's edge, and nowhere else.
    const QRect current = f.grid.cellRect(1, 0);
    // One pixel in from each side: the cell is 96 by 92 and the inner part 94 by 90, which leaves
    // a rim one pixel wide.
    const QRect inner = current.adjusted(1, 1, -1, -1);
    int changed = 0;
    for (int y = 0; y < focused.height(); ++y) {
        for (int x = 0; x < focused.width(); ++x) {
            if (focused.pixel(x, y) == unfocused.pixel(x, y))
                continue;
            ++changed;
            QVERIFY2(current.contains(x, y) && !inner.contains(x, y),
                qPrintable(QStringLiteral("changed at %1,%2").arg(x).arg(y)));
        }
    }
    // Without this, a grid that draws no focus rectangle at all would pass the loop.
    QVERIFY(changed > 0);
}

void TestDrawGrid::scrolling()
{
    FileGrid f(3, 50, 150);
    QVERIFY(f.show(330, 250));
    QScrollBar *bar = f.grid.verticalScrollBar();
    const int height = f.grid.viewport()->height();
    QVERIFY(bar->isVisible());
    QVERIFY(!f.grid.horizontalScrollBar()->isVisible());
    // At the maximum the last row ends at the lower edge: with a view 250 high, 50 * 93 - 250 =
    // 4400.
    QCOMPARE(bar->maximum(), 50 * RowPitch - height);

    bar->setValue(500);
    // Row 5 starts at 465 in the content, so at offset 500 its top is 35 pixels above the view.
    QCOMPARE(f.grid.cellRect(0, 5).top(), 5 * RowPitch - 500);
    QCOMPARE(f.grid.cellAt(QPoint(10, 0)), QPoint(0, 5));
    // The point is at 279 + 500 = 779 in the content, within row 8, which covers 744 to 836.
    QCOMPARE(f.grid.cellAt(QPoint(10, 3 * RowPitch)), QPoint(0, 8));

    // The view follows the scroll box while it is dragged.
    bar->setSliderDown(true);
    // With the slider held down this stands for the user's drag, and row 10, which starts at 930,
    // must be on top before the release.
    bar->setSliderPosition(1000);
    QCOMPARE(f.grid.cellAt(QPoint(10, 0)), QPoint(0, 1000 / RowPitch));
    bar->setSliderDown(false);

    // A cell moved to by code is scrolled into view.
    QVERIFY(f.grid.setCurrentCell(2, 40));
    QVERIFY(f.grid.viewport()->rect().contains(f.grid.cellRect(2, 40)));
    QVERIFY(f.grid.setCurrentCell(0, 0));
    // Cell (0,0) can be wholly visible only at offset 0, so the way back scrolls as well.
    QCOMPARE(bar->value(), 0);

    // The wheel scrolls without moving the current cell.
    QWheelEvent wheel(QPointF(50, 50), f.grid.viewport()->mapToGlobal(QPointF(50, 50)), QPoint(),
        QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // An angle of -120 is one notch of a common wheel, turned to scroll down from the top.
    QApplication::sendEvent(f.grid.viewport(), &wheel);
    QVERIFY(bar->value() > 0);
    QCOMPARE(f.current(), QPoint(0, 0));

    // Fewer rows: the scroll range shrinks and the bar goes once everything fits.
    f.grid.setRowCount(2);
    // Two rows take 186 pixels, less than the view, so no offset is left to scroll to.
    QCOMPARE(bar->value(), 0);
    QCOMPARE(bar->maximum(), 0);
    // The bar may be hidden only after queued layout work, so this keeps processing events until
    // it is gone or the time is up.
    QTRY_VERIFY(!bar->isVisible());
}

// Supplies main() with a QApplication, which the widgets need, and runs the test class.
QTEST_MAIN(TestDrawGrid)
#include "tst_drawgrid.moc"
