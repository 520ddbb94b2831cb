/*
 * Moves a DrawGrid's current cell from code and checks where it ends up. FileGrid pairs the grid
 * with a number of files and records in offers the cells the grid asks about before it moves; a
 * cell without a file is refused. Each data slot supplies the rows for the test of the same name.
 * Tests that compare offers clear them after the set-up moves, so that only the step under test is
 * seen.
 */
#include "controls/DrawGrid.h"

#include "tests/controls/FileGrid.h"

#include <QSignalSpy>
#include <QTest>

// The grid's counts and its current cell as code sets them: which cells may become current, and
// where the current cell goes when the counts shrink.
class TestDrawGridCurrentCell : public QObject
{
    Q_OBJECT

private slots:
    void countsBelowOneBecomeOne_data();
    void countsBelowOneBecomeOne();
    void codeMoves_data();
    void codeMoves();
    void countsPullCurrentCellInside_data();
    void countsPullCurrentCellInside();
};

void TestDrawGridCurrentCell::countsBelowOneBecomeOne_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("expected");
    QTest::newRow("negative") << -3 << 1;
    QTest::newRow("zero") << 0 << 1;
    QTest::newRow("one") << 1 << 1;
    QTest::newRow("seven") << 7 << 7;
}

void TestDrawGridCurrentCell::countsBelowOneBecomeOne()
{
    QFETCH(int, count);
    QFETCH(int, expected);
    DrawGrid grid;
    // Start from 4 by 4, so that a result of 1 has to come from raising a low count and not from
    // the counts a new grid has.
    grid.setColCount(4);
    grid.setRowCount(4);
    grid.setColCount(count);
    grid.setRowCount(count);
    QCOMPARE(grid.colCount(), expected);
    QCOMPARE(grid.rowCount(), expected);
}

void TestDrawGridCurrentCell::codeMoves_data()
{
    QTest::addColumn<QPoint>("target");
    QTest::addColumn<bool>("made");
    QTest::addColumn<QPoint>("expected");
    QTest::addColumn<Cells>("offers");
    // 7 files on 3 columns and 3 rows, current cell (1, 0).
    QTest::newRow("cell with a file") << QPoint(0, 2) << true << QPoint(0, 2) << Cells { { 0, 2 } };
    // Cells fill row by row, so (2, 2) has index 2 * 3 + 2 = 8, while 7 files end at index 6, cell
    // (0, 2). The cell is offered and refused.
    QTest::newRow("empty cell") << QPoint(2, 2) << false << QPoint(1, 0) << Cells { { 2, 2 } };
    // Asking for the cell that is already current succeeds, but with no offer and no signal.
    QTest::newRow("the current cell") << QPoint(1, 0) << true << QPoint(1, 0) << Cells {};
    // Cells outside the counts are turned down before they are offered.
    QTest::newRow("column past the grid") << QPoint(3, 0) << false << QPoint(1, 0) << Cells {};
    QTest::newRow("row past the grid") << QPoint(0, 3) << false << QPoint(1, 0) << Cells {};
    QTest::newRow("negative") << QPoint(-1, 0) << false << QPoint(1, 0) << Cells {};
}

void TestDrawGridCurrentCell::codeMoves()
{
    QFETCH(QPoint, target);
    QFETCH(bool, made);
    QFETCH(QPoint, expected);
    QFETCH(Cells, offers);
    FileGrid f(3, 3, 7);
    QVERIFY(f.grid.setCol(1));
    f.offers.clear();
    QSignalSpy changed(&f.grid, &DrawGrid::currentCellChanged);

    QCOMPARE(f.grid.setCurrentCell(target.x(), target.y()), made);

    QCOMPARE(f.current(), expected);
    QCOMPARE(f.offers, offers);
    // The return value cannot decide this: it is also true for the current cell, where no signal
    // may come.
    const bool moved = expected != QPoint(1, 0);
    QCOMPARE(changed.count(), moved ? 1 : 0);
    if (moved)
        QCOMPARE(changed.at(0), (QVariantList { expected.x(), expected.y() }));
}

void TestDrawGridCurrentCell::countsPullCurrentCellInside_data()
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
    // At 3 columns, column 4 is pulled to 2, but (2, 3) has index 11 and only 3 files are left, so
    // the offer is refused and the cell stays outside the grid. The cut to one row then offers (2,
    // 0), index 2, which is accepted.
    QTest::newRow("20th current, then 3 files")
        << QPoint(4, 3) << 3 << 3 << 1 << QPoint(4, 3) << Cells { { 2, 3 } } << QPoint(2, 0)
        << Cells { { 2, 0 } };
    // A count of 0 becomes 1, so column 0 is offered. With no files both offers are refused, and
    // the current cell stays at (4, 3), outside the counts.
    QTest::newRow("20th current, then no files")
        << QPoint(4, 3) << 0 << 0 << 1 << QPoint(4, 3) << Cells { { 0, 3 } } << QPoint(4, 3)
        << Cells { { 0, 0 } };
    QTest::newRow("current cell stays inside")
        << QPoint(1, 1) << 12 << 4 << 3 << QPoint(1, 1) << Cells {} << QPoint(1, 1) << Cells {};
}

void TestDrawGridCurrentCell::countsPullCurrentCellInside()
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
    // The files go before the counts do: with 20 files still there, (2, 3) on 3 columns would be
    // accepted.
    f.files = files;

    f.offers.clear();
    f.grid.setColCount(cols);
    QCOMPARE(f.current(), afterCols);
    QCOMPARE(f.offers, colOffers);

    f.offers.clear();
    f.grid.setRowCount(rows);
    QCOMPARE(f.current(), afterRows);
    QCOMPARE(f.offers, rowOffers);

    // Setting the counts the grid already has offers nothing.
    f.offers.clear();
    // In the row without files cols is 0 while the grid holds 1, so this also covers a count that
    // equals the present one only after it is raised.
    f.grid.setColCount(cols);
    f.grid.setRowCount(rows);
    QCOMPARE(f.offers, Cells {});
}

QTEST_MAIN(TestDrawGridCurrentCell)
#include "tst_drawgridcurrentcell.moc"
