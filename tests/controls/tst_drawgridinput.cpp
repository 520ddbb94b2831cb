/*
 * Sends mouse and key events to a shown DrawGrid and checks the current cell, the cells offered on
 * the way and the signals sent. FileGrid supplies the window, the files that decide whether an
 * offered cell is accepted, and the record of offers. The tests need the window shown first, since
 * cell positions, page size and scrolling depend on the size of the view. Set-up moves come before
 * the offers are cleared, so the comparisons see only what the event caused.
 */
#include "controls/DrawGrid.h"

#include "tests/controls/FileGrid.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

// The grid under the user's mouse and keys: which cell a point is on, clicks, drags and moves.
class TestDrawGridInput : public QObject
{
    Q_OBJECT

private slots:
    void cellAt_data();
    void cellAt();
    void click_data();
    void click();
    void doubleClick();
    void dragStartsPastTheDragDistance();
    void keys_data();
    void keys();
};

void TestDrawGridInput::cellAt_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QPoint>("cell");
    const QPoint none(-1, -1);
    // Cells are 96 by 92 pixels with a one-pixel line after each, so columns start every 97 pixels
    // and rows every 93. A line belongs to the cell on its left or above it: x = 96 is still
    // column 0, and x = 97 is column 1.
    QTest::newRow("first cell's corner") << QPoint(1, 1) << QPoint(0, 0);
    QTest::newRow("first cell's far corner") << QPoint(95, 91) << QPoint(0, 0);
    QTest::newRow("line right of a cell") << QPoint(96, 10) << QPoint(0, 0);
    QTest::newRow("next column") << QPoint(97, 10) << QPoint(1, 0);
    QTest::newRow("line below a cell") << QPoint(10, 92) << QPoint(0, 0);
    QTest::newRow("next row") << QPoint(10, 93) << QPoint(0, 1);
    // The last column starts at 2 * 97 = 194 and its line is at 194 + 96 = 290; the last row's
    // line is at 93 + 92 = 185. One pixel further is outside every cell.
    QTest::newRow("last cell's far lines") << QPoint(290, 185) << QPoint(2, 1);
    QTest::newRow("right of the last column") << QPoint(291, 10) << none;
    QTest::newRow("below the last row") << QPoint(10, 186) << none;
    // Negative positions need a check of their own: integer division rounds toward zero, so -1 /
    // 97 would give column 0.
    QTest::newRow("left of the grid") << QPoint(-1, 10) << none;
    QTest::newRow("above the grid") << QPoint(10, -1) << none;
}

void TestDrawGridInput::cellAt()
{
    QFETCH(QPoint, pos);
    QFETCH(QPoint, cell);
    FileGrid f(3, 2, 6);
    // The view is larger than the 291 by 186 pixels of the cells, so nothing is scrolled and the
    // points past the last cell are still inside it.
    QVERIFY(f.show(400, 300));
    QCOMPARE(f.grid.cellRect(2, 1), QRect(194, 93, 96, 92));
    QCOMPARE(f.grid.cellAt(pos), cell);
}

void TestDrawGridInput::click_data()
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
    // A negative target tells click() to use a point beside the cells.
    QTest::newRow("outside every cell")
        << Qt::LeftButton << QPoint(-1, -1) << QPoint(0, 2) << Cells {};
    QTest::newRow("right button moves nothing")
        << Qt::RightButton << QPoint(1, 1) << QPoint(0, 2) << Cells {};
}

void TestDrawGridInput::click()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(QPoint, target);
    QFETCH(QPoint, expected);
    QFETCH(Cells, offers);
    FileGrid f(3, 3, 7);
    QVERIFY(f.show(400, 300));
    QVERIFY(f.grid.setCurrentCell(0, 2));
    f.offers.clear();
    QSignalSpy pressed(&f.grid, &DrawGrid::mousePressed);

    // The three columns end at x = 290, so x = 350 is past them but inside the window, which is
    // 400 wide.
    const QPoint pos = target.x() < 0 ? QPoint(350, 40) : f.centre(target.x(), target.y());
    // Shift is held only to show that the modifiers reach the signal; the current cell moves as it
    // would without it.
    QTest::mouseClick(f.grid.viewport(), button, Qt::ShiftModifier, pos);

    QCOMPARE(f.current(), expected);
    QCOMPARE(f.offers, offers);
    // The press is reported in every row, also where the cell is refused, where the point is
    // outside the cells and for the right button.
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(pressed.at(0).at(0).value<Qt::MouseButton>(), button);
    QCOMPARE(pressed.at(0).at(1).value<Qt::KeyboardModifiers>(), Qt::ShiftModifier);
    QCOMPARE(pressed.at(0).at(2).toPoint(), pos);
}

void TestDrawGridInput::doubleClick()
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
    // One press comes from the click and one from the double-click event, so a listener to
    // mousePressed alone misses neither.
    QCOMPARE(pressed.count(), 2);

    // On an empty cell the current cell stays, and the double click is still reported.
    QTest::mouseClick(f.grid.viewport(), Qt::LeftButton, {}, f.centre(2, 2));
    QTest::mouseDClick(f.grid.viewport(), Qt::LeftButton, {}, f.centre(2, 2));
    QCOMPARE(f.current(), QPoint(1, 1));
    QCOMPARE(doubled.count(), 2);

    // Only the left button reports a double click, and the right one does not move the current
    // cell even onto a cell with a file.
    QTest::mouseDClick(f.grid.viewport(), Qt::RightButton, {}, f.centre(0, 0));
    QCOMPARE(doubled.count(), 2);
    QCOMPARE(f.current(), QPoint(1, 1));
}

void TestDrawGridInput::dragStartsPastTheDragDistance()
{
    FileGrid f(3, 3, 7);
    QVERIFY(f.show(400, 300));
    QSignalSpy dragged(&f.grid, &DrawGrid::dragStarted);
    const QPoint from = f.centre(1, 0);
    const int distance = QApplication::startDragDistance();
    // The event carries the held buttons itself and goes straight to the viewport, so the grid has
    // handled it by the time the call returns. The button argument is NoButton because a move is
    // not caused by a button.
    const auto move = [&](QPoint to, Qt::MouseButtons buttons) {
        QMouseEvent event(QEvent::MouseMove, to, f.grid.viewport()->mapToGlobal(to), Qt::NoButton,
            buttons, Qt::NoModifier);
        QApplication::sendEvent(f.grid.viewport(), &event);
    };

    QTest::mousePress(f.grid.viewport(), Qt::LeftButton, {}, from);
    // Half the distance is still a click with an unsteady hand. With a drag distance of 10, the
    // three moves are 5, 15 and 50 pixels from the press.
    move(from + QPoint(distance / 2, 0), Qt::LeftButton);
    QCOMPARE(dragged.count(), 0);
    move(from + QPoint(distance + 5, 0), Qt::LeftButton);
    // The pointer is past the distance again, but one press may start one drag only.
    move(from + QPoint(distance + 40, 0), Qt::LeftButton);
    QCOMPARE(dragged.count(), 1);
    // The signal carries the column and row of the cell that was pressed.
    QCOMPARE(dragged.at(0), (QList<QVariant> { 1, 0 }));
    // The release ends this press, so the moves below are judged by their own presses.
    QTest::mouseRelease(f.grid.viewport(), Qt::LeftButton, {}, from + QPoint(distance + 40, 0));

    // The right button drags nothing, and neither does a press outside every cell.
    QTest::mousePress(f.grid.viewport(), Qt::RightButton, {}, from);
    move(from + QPoint(distance + 5, 0), Qt::RightButton);
    QTest::mouseRelease(f.grid.viewport(), Qt::RightButton, {}, from);
    // 20 pixels past the end of the third column, where no cell lies.
    const QPoint outside(3 * ColPitch + 20, 10);
    QTest::mousePress(f.grid.viewport(), Qt::LeftButton, {}, outside);
    move(outside + QPoint(distance + 5, 0), Qt::LeftButton);
    // Still the one drag from the first press: the two presses since then have added none.
    QCOMPARE(dragged.count(), 1);
}

void TestDrawGridInput::keys_data()
{
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QPoint>("expected");
    QTest::addColumn<Cells>("offers");
    const Qt::KeyboardModifiers none;
    // 10 files on 3 columns and 4 rows: row 3 holds only column 0; two rows fit the view.
    QTest::newRow("right") << QPoint(0, 0) << int(Qt::Key_Right) << none << QPoint(1, 0)
                           << Cells { { 1, 0 } };
    // Left and right stop at the ends of a row instead of going on to the next one, and the cell
    // that stays current is not offered again.
    QTest::newRow("right at the last column")
        << QPoint(2, 0) << int(Qt::Key_Right) << none << QPoint(2, 0) << Cells {};
    QTest::newRow("left at the first column")
        << QPoint(0, 1) << int(Qt::Key_Left) << none << QPoint(0, 1) << Cells {};
    QTest::newRow("left") << QPoint(2, 1) << int(Qt::Key_Left) << none << QPoint(1, 1)
                          << Cells { { 1, 1 } };
    QTest::newRow("down") << QPoint(1, 0) << int(Qt::Key_Down) << none << QPoint(1, 1)
                          << Cells { { 1, 1 } };
    // (1, 3) has index 3 * 3 + 1 = 10, one past the last of 10 files. It is offered and refused,
    // and no other cell is tried in its place.
    QTest::newRow("down onto an empty cell")
        << QPoint(1, 2) << int(Qt::Key_Down) << none << QPoint(1, 2) << Cells { { 1, 3 } };
    QTest::newRow("up") << QPoint(0, 3) << int(Qt::Key_Up) << none << QPoint(0, 2)
                        << Cells { { 0, 2 } };
    QTest::newRow("up at the top")
        << QPoint(1, 0) << int(Qt::Key_Up) << none << QPoint(1, 0) << Cells {};
    // Home and End alone stay in the row; with Ctrl they go to the first and last cell of the
    // grid.
    QTest::newRow("home") << QPoint(2, 1) << int(Qt::Key_Home) << none << QPoint(0, 1)
                          << Cells { { 0, 1 } };
    QTest::newRow("end") << QPoint(0, 1) << int(Qt::Key_End) << none << QPoint(2, 1)
                         << Cells { { 2, 1 } };
    QTest::newRow("ctrl+home") << QPoint(2, 2) << int(Qt::Key_Home)
                               << Qt::KeyboardModifiers(Qt::ControlModifier) << QPoint(0, 0)
                               << Cells { { 0, 0 } };
    // The target is the grid's last cell, not the last file: (2, 3) has index 11 and is refused,
    // so the current cell does not move at all.
    QTest::newRow("ctrl+end onto an empty cell")
        << QPoint(0, 0) << int(Qt::Key_End) << Qt::KeyboardModifiers(Qt::ControlModifier)
        << QPoint(0, 0) << Cells { { 2, 3 } };
    // A page is the two whole rows that fit the view, and the column is kept.
    QTest::newRow("page down") << QPoint(0, 0) << int(Qt::Key_PageDown) << none << QPoint(0, 2)
                               << Cells { { 0, 2 } };
    // 2 + 2 = 4 is past the last row, so the move is cut to row 3, where column 0 has the tenth
    // file.
    QTest::newRow("page down stops at the last row")
        << QPoint(0, 2) << int(Qt::Key_PageDown) << none << QPoint(0, 3) << Cells { { 0, 3 } };
    QTest::newRow("page up") << QPoint(0, 3) << int(Qt::Key_PageUp) << none << QPoint(0, 1)
                             << Cells { { 0, 1 } };
    // 1 - 2 = -1 is cut to row 0.
    QTest::newRow("page up stops at the first row")
        << QPoint(2, 1) << int(Qt::Key_PageUp) << none << QPoint(2, 0) << Cells { { 2, 0 } };
    QTest::newRow("other keys") << QPoint(1, 1) << int(Qt::Key_A) << none << QPoint(1, 1)
                                << Cells {};
}

void TestDrawGridInput::keys()
{
    QFETCH(QPoint, start);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QPoint, expected);
    QFETCH(Cells, offers);
    FileGrid f(3, 4, 10);
    // Two rows and 20 pixels of a third: the cut row must not count toward a page. The width
    // leaves room for the vertical scroll bar beside the three columns.
    QVERIFY(f.show(330, 2 * RowPitch + 20));
    QVERIFY(f.grid.setCurrentCell(start.x(), start.y()));
    // The move to the start cell has been offered too, so it is dropped before the key is sent.
    f.offers.clear();

    // Keys go to the grid itself, unlike the mouse events, which go to its viewport.
    QTest::keyClick(&f.grid, Qt::Key(key), modifiers);

    QCOMPARE(f.current(), expected);
    QCOMPARE(f.offers, offers);
    // A cell reached by keyboard is scrolled into view.
    QVERIFY(f.grid.viewport()->rect().contains(f.grid.cellRect(expected.x(), expected.y())));
}

QTEST_MAIN(TestDrawGridInput)
#include "tst_drawgridinput.moc"
