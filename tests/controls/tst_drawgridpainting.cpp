/*
 * Repaints, grabs and scrolls a shown DrawGrid and compares the result with its cell geometry and
 * palette. The tests listen to drawCell, which the grid sends for the cells it paints, to learn
 * which cells were painted and with what painter state. They connect after the window is shown and
 * then force a paint, so the record holds known paints. Scroll positions are worked out from
 * RowPitch, the distance from one row's top to the next.
 */
#include "controls/DrawGrid.h"

#include "tests/controls/FileGrid.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <set>
#include <utility>

// What the grid paints and what of it shows: the cells asked for, the default look, and
// scrolling.
class TestDrawGridPainting : public QObject
{
    Q_OBJECT

private slots:
    void paintsOnlyVisibleCells_data();
    void paintsOnlyVisibleCells();
    void defaultPainting();
    void scrolling();
};

void TestDrawGridPainting::paintsOnlyVisibleCells_data()
{
    QTest::addColumn<int>("offset");
    QTest::newRow("top") << 0;
    // Row 10 has lost its top 50 pixels. With rows 93 pixels apart the view starts at 980, so a
    // view 200 pixels high ends inside row 12.
    QTest::newRow("rows cut at both edges") << 10 * RowPitch + 50;
    // -1 stands for the bar's maximum, which depends on the height of the shown view and is not
    // known here.
    QTest::newRow("bottom") << -1;
}

void TestDrawGridPainting::paintsOnlyVisibleCells()
{
    QFETCH(int, offset);
    FileGrid f(3, 100, 300);
    QVERIFY(f.show(330, 200));
    QScrollBar *bar = f.grid.verticalScrollBar();
    bar->setValue(offset < 0 ? bar->maximum() : offset);
    // Read back from the bar, which limits a value to its range.
    const int top = bar->value();
    const int height = f.grid.viewport()->height();
    // The expected set below takes all three columns as visible, so they must fit beside the
    // scroll bar.
    QVERIFY(f.grid.clientWidth() >= 3 * ColPitch);

    std::set<std::pair<int, int>> painted;
    // The set hides repeats; the count shows whether a cell was painted twice.
    int calls = 0;
    connect(
        &f.grid, &DrawGrid::drawCell, this, [&](QPainter &, int col, int row, const QRect &rect) {
            ++calls;
            painted.insert({ col, row });
            QCOMPARE(rect, f.grid.cellRect(col, row));
        });
    // repaint() paints before it returns, so the record is complete on the next line.
    f.grid.viewport()->repaint();

    std::set<std::pair<int, int>> visible;
    // The last visible pixel is top + height - 1. Without the -1, a view of 186 pixels at the top
    // would count row 2, which starts at 186, just below it.
    for (int row = top / RowPitch; row <= (top + height - 1) / RowPitch; ++row) {
        for (int col = 0; col < 3; ++col)
            visible.insert({ col, row });
    }
    QCOMPARE(painted, visible);
    QCOMPARE(calls, int(visible.size()));
}

void TestDrawGridPainting::defaultPainting()
{
    FileGrid f(3, 2, 6);
    QVERIFY(f.show(400, 300));
    // A widget has keyboard focus only while its window is active, so the focus checks below have
    // to wait for that.
    f.grid.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.grid));
    QVERIFY(f.grid.setCurrentCell(1, 0));

    struct State
    {
        QColor pen, brush, background;
    };
    QMap<std::pair<int, int>, State> states;
    connect(&f.grid, &DrawGrid::drawCell, this,
        [&](QPainter &painter, int col, int row, const QRect &) {
            // Both grabs paint every cell, so the map ends up with the state from the later,
            // unfocused one.
            states[{ col, row }]
                = { painter.pen().color(), painter.brush().color(), painter.background().color() };
            // Changes here must not reach the next cell.
            painter.setPen(Qt::magenta);
            painter.setBrush(Qt::magenta);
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
        // The current cell keeps its highlight without focus: the fill is looked up in the
        // unfocused image.
        const QColor fill = current ? highlight : button;
        QCOMPARE(it->pen, text);
        QCOMPARE(it->brush, fill);
        QCOMPARE(it->background, fill);
        const QPoint middle = f.grid.cellRect(it.key().first, it.key().second).center();
        QCOMPARE(unfocused.pixelColor(middle), fill);
    }

    // The focus rectangle: pixels on the current cell's edge, and nowhere else.
    const QRect current = f.grid.cellRect(1, 0);
    // One pixel in from each side, so the pixels in current but not in inner form a frame one
    // pixel wide.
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
    // Without this, a grid that draws no focus rectangle would pass the loop.
    QVERIFY(changed > 0);
}

void TestDrawGridPainting::scrolling()
{
    FileGrid f(3, 50, 150);
    QVERIFY(f.show(330, 250));
    QScrollBar *bar = f.grid.verticalScrollBar();
    const int height = f.grid.viewport()->height();
    QVERIFY(bar->isVisible());
    QVERIFY(!f.grid.horizontalScrollBar()->isVisible());
    // The content is 50 * 93 = 4650 pixels high, and the range ends where its last pixel row
    // reaches the bottom of the view.
    QCOMPARE(bar->maximum(), 50 * RowPitch - height);

    bar->setValue(500);
    // Row 5 starts at 465, so its top is 35 pixels above the view.
    QCOMPARE(f.grid.cellRect(0, 5).top(), 5 * RowPitch - 500);
    QCOMPARE(f.grid.cellAt(QPoint(10, 0)), QPoint(0, 5));
    // 500 + 3 * 93 = 779 lies in row 8, which runs from 744 to 836.
    QCOMPARE(f.grid.cellAt(QPoint(10, 3 * RowPitch)), QPoint(0, 8));

    // The view follows the scroll box while it is dragged.
    bar->setSliderDown(true);
    bar->setSliderPosition(1000);
    QCOMPARE(f.grid.cellAt(QPoint(10, 0)), QPoint(0, 1000 / RowPitch));
    bar->setSliderDown(false);

    // A cell moved to by code is scrolled into view.
    QVERIFY(f.grid.setCurrentCell(2, 40));
    QVERIFY(f.grid.viewport()->rect().contains(f.grid.cellRect(2, 40)));
    QVERIFY(f.grid.setCurrentCell(0, 0));
    QCOMPARE(bar->value(), 0);

    // The wheel scrolls without moving the current cell.
    QWheelEvent wheel(QPointF(50, 50), f.grid.viewport()->mapToGlobal(QPointF(50, 50)), QPoint(),
        QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(f.grid.viewport(), &wheel);
    // The bar stood at 0, and a negative wheel delta scrolls down.
    QVERIFY(bar->value() > 0);
    QCOMPARE(f.current(), QPoint(0, 0));

    // Fewer rows: the scroll range shrinks and the bar goes once everything fits.
    f.grid.setRowCount(2);
    // Two rows take 186 pixels and fit the view, so the old position has nowhere to point but 0.
    QCOMPARE(bar->value(), 0);
    QCOMPARE(bar->maximum(), 0);
    // Polled, because the bar may be hidden only after setRowCount has returned.
    QTRY_VERIFY(!bar->isVisible());
}

QTEST_MAIN(TestDrawGridPainting)
#include "tst_drawgridpainting.moc"
