/*
 * Runs FitIntoArea over a table of bounds and screen areas and compares the rectangle it returns.
 * The columns give the area first, while the call takes the bounds first.
 */
#include "controls/OuterBounds.h"

#include <QTest>

// Stored bounds against the screen a window opens on: kept where they fit, else moved and then
// shrunk into the screen's area.
class TestOuterBounds : public QObject
{
    Q_OBJECT

private slots:
    void fitIntoArea_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("bounds");
        QTest::addColumn<QRect>("fitted");
        const QRect screen(0, 0, 1600, 1200);
        QTest::newRow("inside") << screen << QRect(534, 375, 700, 500) << QRect(534, 375, 700, 500);
        QTest::newRow("the whole area") << screen << screen << screen;
        // 1000 + 700 = 1700 is past 1600, so the left edge moves to 1600 - 700 = 900 and the size
        // is kept.
        QTest::newRow("past the right edge")
            << screen << QRect(1000, 100, 700, 500) << QRect(900, 100, 700, 500);
        QTest::newRow("above and left")
            << screen << QRect(-1, -20, 700, 500) << QRect(0, 0, 700, 500);
        QTest::newRow("mostly below")
            << screen << QRect(961, 1158, 600, 500) << QRect(961, 700, 600, 500);
        // Each direction is fitted by itself: 1604 is cut to 1600 at x = 0, while 3 + 1167 = 1170
        // fits, so y and height stay.
        QTest::newRow("wider, on the area")
            << screen << QRect(2, 3, 1604, 1167) << QRect(0, 3, 1600, 1167);
        QTest::newRow("larger both ways, off it")
            << screen << QRect(-300, 900, 1800, 1500) << QRect(0, 0, 1600, 1200);
        QTest::newRow("a second screen's area, below its panel")
            << QRect(1600, 30, 600, 800) << QRect(1500, 0, 500, 400) << QRect(1600, 30, 500, 400);
    }
    void fitIntoArea()
    {
        QFETCH(QRect, area);
        QFETCH(QRect, bounds);
        QFETCH(QRect, fitted);
        QCOMPARE(FitIntoArea(bounds, area), fitted);
    }
};

QTEST_MAIN(TestOuterBounds)
#include "tst_outerbounds.moc"
