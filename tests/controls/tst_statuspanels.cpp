#include "controls/StatusPanels.h"

#include <QFrame>
#include <QImage>
#include <QTest>

namespace {

// Where panel i's sunken box lies: its width less a 2-pixel gap to the next, one pixel in from the
// bar's top and bottom edges.
QRect PanelBox(const StatusPanels &bar, int index)
{
    int left = 0;
    for (int i = 0; i < index; ++i)
        left += bar.panelWidth(i);
    return QRect(left, 1, bar.panelWidth(index) - 2, bar.height() - 2);
}

// The one-pixel ring along a rectangle's edges.
QList<QPoint> Ring(const QRect &rect)
{
    QList<QPoint> points;
    for (int x = rect.left(); x <= rect.right(); ++x)
        points << QPoint(x, rect.top()) << QPoint(x, rect.bottom());
    for (int y = rect.top() + 1; y < rect.bottom(); ++y)
        points << QPoint(rect.left(), y) << QPoint(rect.right(), y);
    return points;
}

bool IsInk(QRgb pixel, QRgb background)
{
    return qAbs(qGray(pixel) - qGray(background)) > 60;
}

} // namespace

class TestStatusPanels : public QObject
{
    Q_OBJECT

private slots:
    // Each panel reads as a sunken panel holding its text, drawn as the viewer's QFrame panels
    // are; a text too long for its panel stays inside the panel's frame.
    void panelsAreSunkenFramesHoldingTheirTexts()
    {
        StatusPanels bar;
        bar.addPanel(QStringLiteral("/home/user/terrains"), 180);
        bar.addPanel(QString(40, QLatin1Char('W')), 80);
        bar.resize(300, bar.sizeHint().height());
        const QImage shot = bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRgb background = bar.palette().color(QPalette::Window).rgb();

        for (int i = 0; i < bar.panelCount(); ++i) {
            const QRect box = PanelBox(bar, i);
            QFrame reference;
            reference.setFrameShape(QFrame::Panel);
            reference.setFrameShadow(QFrame::Sunken);
            reference.setLineWidth(1);
            reference.resize(box.size());
            const QImage frame = reference.grab().toImage().convertToFormat(QImage::Format_RGB32);
            bool shaded = false;
            for (const QPoint &point : Ring(QRect(QPoint(), box.size()))) {
                QCOMPARE(shot.pixel(box.topLeft() + point), frame.pixel(point));
                shaded = shaded || frame.pixel(point) != background;
            }
            QVERIFY2(shaded, "the reference panel has no visible frame");

            int inkInside = 0;
            for (int y = 0; y < shot.height(); ++y) {
                for (int x = box.left(); x <= box.right() + 2; ++x) {
                    const QPoint point(x, y);
                    const bool inside = box.adjusted(1, 1, -1, -1).contains(point);
                    if (inside)
                        inkInside += IsInk(shot.pixel(point), background);
                    else if (!box.contains(point))
                        QVERIFY2(!IsInk(shot.pixel(point), background),
                            qPrintable(QStringLiteral("ink outside panel %1 at %2,%3")
                                           .arg(i)
                                           .arg(x)
                                           .arg(y)));
                }
            }
            QVERIFY2(inkInside > 20, qPrintable(QStringLiteral("panel %1 shows no text").arg(i)));
        }
    }
};

QTEST_MAIN(TestStatusPanels)
#include "tst_statuspanels.moc"
