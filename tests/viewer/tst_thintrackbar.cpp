#include "viewer/ThinTrackBar.h"

#include "tests/common/FocusVisibility.h"

#include <QPushButton>
#include <QStyleOptionSlider>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Lets the test ask the style where it would put the broad groove.
class Probe : public TThinTrackBar
{
public:
    QRect Groove() const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    }
};

} // namespace

class TestThinTrackBar : public QObject
{
    Q_OBJECT

private slots:
    void channelIsThin_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::newRow("vertical") << int(Qt::Vertical);
        QTest::newRow("horizontal") << int(Qt::Horizontal);
    }

    void channelIsThin()
    {
        QFETCH(int, orientation);
        Probe bar;
        bar.setOrientation(Qt::Orientation(orientation));
        bar.setTickPosition(QSlider::TicksRight);
        bar.setRange(-255, 0);
        bar.setValue(-255);
        if (orientation == Qt::Vertical)
            bar.resize(45, 283);
        else
            bar.resize(283, 45);
        const QRect groove = bar.Groove();
        const QRect channel = bar.ChannelRect();

        // Across the track the channel is a few pixels wide and inside the groove; along it, the
        // channel runs the groove's whole length.
        if (orientation == Qt::Vertical) {
            QCOMPARE(channel.width(), TThinTrackBar::ChannelWidth);
            QCOMPARE(channel.top(), groove.top());
            QCOMPARE(channel.bottom(), groove.bottom());
            QVERIFY(qAbs(channel.center().x() - groove.center().x()) <= 1);
        } else {
            QCOMPARE(channel.height(), TThinTrackBar::ChannelWidth);
            QCOMPARE(channel.left(), groove.left());
            QCOMPARE(channel.right(), groove.right());
            QVERIFY(qAbs(channel.center().y() - groove.center().y()) <= 1);
        }

        // Away from the handle (at the far end) nothing is drawn across the track but the channel.
        const QImage image = bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRgb background = bar.palette().color(QPalette::Window).rgb();
        const QPoint middle = orientation == Qt::Vertical
            ? QPoint(groove.center().x(), groove.top() + groove.height() * 3 / 4)
            : QPoint(groove.left() + groove.width() * 3 / 4, groove.center().y());
        int drawn = 0;
        for (int i = -12; i <= 12; ++i) {
            const QPoint at = orientation == Qt::Vertical ? QPoint(middle.x() + i, middle.y())
                                                          : QPoint(middle.x(), middle.y() + i);
            if (groove.contains(at) && image.pixel(at) != background)
                ++drawn;
        }
        QVERIFY2(
            drawn > 0 && drawn <= TThinTrackBar::ChannelWidth, qPrintable(QString::number(drawn)));
    }

    // The viewer gives the slider the focus as it opens: it shows at once, without Tab first,
    // as a ring of clear contrast round most of the slider.
    void focusShowsWithoutTab()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *bar = new TThinTrackBar;
        bar->setOrientation(Qt::Vertical);
        bar->setTickPosition(QSlider::TicksRight);
        bar->setRange(-255, 0);
        bar->setFixedSize(45, 283);
        auto *other = new QPushButton(QStringLiteral("Other"));
        layout->addWidget(bar);
        layout->addWidget(other);
        const int changed = focusvisibility::PixelsTheFocusChanges(*bar, *other);
        const int ring = focusvisibility::TwoPixelRing(*bar);
        QVERIFY2(
            changed >= ring * 2 / 3, qPrintable(QStringLiteral("%1 of %2").arg(changed).arg(ring)));
    }
};

QTEST_MAIN(TestThinTrackBar)
#include "tst_thintrackbar.moc"
