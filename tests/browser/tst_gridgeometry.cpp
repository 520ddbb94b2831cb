/*
 * Checks two functions against tables: GridSize, which turns an entry count and a client width
 * into columns and rows, and CaptionSplitPoint, which gives the index where a caption's second
 * line starts. Each _data method fills a table, and QTest runs the method of the same name once
 * per row.
 */
#include "browser/GridGeometry.h"

#include <QTest>

class TestGridGeometry : public QObject
{
    Q_OBJECT

private slots:
    void gridSize_data();
    void gridSize();
    void captionSplitPoint_data();
    void captionSplitPoint();
    void captionSplitLeavesTwoLines_data();
    void captionSplitLeavesTwoLines();
};

void TestGridGeometry::gridSize_data()
{
    QTest::addColumn<int>("clientWidth");
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    // The rows fit (width - 1) / 97 columns, at least one and at most one per entry: 193 / 97 = 1
    // but 194 / 97 = 2. Rows round up, so 7 entries in 3 columns take 3.
    QTest::newRow("194 fits one column") << 194 << 5 << 1 << 5;
    QTest::newRow("195 fits two") << 195 << 5 << 2 << 3;
    QTest::newRow("292, a partial last row") << 292 << 7 << 3 << 3;
    QTest::newRow("292, full rows") << 292 << 6 << 3 << 2;
    QTest::newRow("291 fits only two") << 291 << 6 << 2 << 3;
    QTest::newRow("fewer entries than room") << 486 << 2 << 2 << 1;
    // With no entries the upper limit wins: no columns, yet still one row.
    QTest::newRow("no entries") << 486 << 0 << 0 << 1;
    QTest::newRow("narrower than a cell") << 60 << 3 << 1 << 3;
    QTest::newRow("no width at all") << 0 << 3 << 1 << 3;
}

void TestGridGeometry::gridSize()
{
    QFETCH(int, clientWidth);
    QFETCH(int, entries);
    const GridCounts counts = GridSize(entries, clientWidth);
    QTEST(counts.columns, "columns");
    QTEST(counts.rows, "rows");
}

void TestGridGeometry::captionSplitPoint_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("split");
    // The split falls just after a space, number count / 2 + 1 of those inside the caption: three
    // spaces give the second, at index 9, so 10.
    QTest::newRow("three spaces") << "Big Rocky Mountain Range" << 10;
    QTest::newRow("two spaces") << "Valley of Giants" << 10;
    QTest::newRow("four words") << "Grand Canyon Extended Edition" << 13;
    QTest::newRow("double space") << "Two  spaces here" << 5;
    QTest::newRow("trailing space") << "Big Mountain " << 4;
    QTest::newRow("five words") << "a b c d e" << 6;
    // Without an inner space the caption is halved, rounding down: 11 characters give 5.
    QTest::newRow("no spaces") << "ABCDEFGHIJKLMNOPQRST" << 10;
    QTest::newRow("leading space is not counted") << " ABCDEFGHIJ" << 5;
    QTest::newRow("only a trailing space") << "ABCDEFGHI " << 5;
    QTest::newRow("two characters") << "AB" << 1;
}

void TestGridGeometry::captionSplitPoint()
{
    QFETCH(QString, caption);
    QTEST(CaptionSplitPoint(caption), "split");
}

void TestGridGeometry::captionSplitLeavesTwoLines_data()
{
    QTest::addColumn<QString>("caption");
    QTest::newRow("odd length") << "ABCDEFGHIJKLMNOPQRSTU";
    QTest::newRow("spaces everywhere") << "   ";
    QTest::newRow("space at both ends") << " x ";
    QTest::newRow("one trailing space") << "x ";
}

void TestGridGeometry::captionSplitLeavesTwoLines()
{
    // Both lines must lie inside the caption and be non-empty.
    QFETCH(QString, caption);
    const int p = CaptionSplitPoint(caption);
    QVERIFY2(p >= 1 && p <= caption.size() - 1, qPrintable(QString::number(p)));
}

QTEST_GUILESS_MAIN(TestGridGeometry)
#include "tst_gridgeometry.moc"
