#include "tests/viewer/ViewerSandbox.h"

#include <QAccessible>

using namespace fixtures;

// What a screen reader finds in the viewer: the water-level slider by its name, its value the
// water's altitude as the status bar writes it; the keyboard cursor on the picture, whose point
// the status bar and a screen reader read as they read the pointer's.
class TestViewerAccessible : public QObject, private ViewerSandbox
{
    Q_OBJECT

private slots:
    void initTestCase() { startTestCase(); }
    void init() { startTest(); }
    void cleanup() { endTest(); }

    void sliderValueIsTheWatersAltitude_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("position");
        QTest::addColumn<double>("altitude");
        QTest::addColumn<double>("lowest");
        QTest::addColumn<double>("highest");

        // A raw heightmap: height scale 64, base height 32, a quarter metre a level.
        QTest::newRow("raw, bottom") << UniformRaw(100) << "flat.raw" << 0 << 0.0 << 0.0 << 63.75;
        QTest::newRow("raw, one level")
            << UniformRaw(100) << "flat.raw" << -1 << 0.25 << 0.0 << 63.75;
        QTest::newRow("raw, top") << UniformRaw(100) << "flat.raw" << -255 << 63.75 << 0.0 << 63.75;
        // Height scale 500, base height -20: the status bar's three decimals, 228.047.
        QTest::newRow("terrain, top")
            << GradientTer(257) << "hills.ter" << -255 << 228.047 << -270.0 << 228.047;
        // A negative height scale: the water's altitude falls as it rises.
        QTest::newRow("negative height scale")
            << GradientTer(257, -100, 0) << "sunk.ter" << -255 << -49.609 << -49.609 << 50.0;
    }

    void sliderValueIsTheWatersAltitude()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        QFETCH(int, position);
        QFETCH(double, altitude);
        QFETCH(double, lowest);
        QFETCH(double, highest);
        auto f = make();
        QVERIFY(f->viewer.LoadTerrain(file(name, bytes)));
        QVERIFY(f->showAndWait());
        f->slider()->setValue(position);

        QAccessibleInterface *slider = QAccessible::queryAccessibleInterface(f->slider());
        QCOMPARE(slider->role(), QAccessible::Slider);
        QCOMPARE(slider->text(QAccessible::Name), QString("Water level"));
        QAccessibleValueInterface *value = slider->valueInterface();
        QVERIFY(value);
        QCOMPARE(value->currentValue().toDouble(), altitude);
        QCOMPARE(value->minimumValue().toDouble(), lowest);
        QCOMPARE(value->maximumValue().toDouble(), highest);
        // Three decimals, as the status bar writes it: a reader shows as many.
        QCOMPARE(value->minimumStepSize().toDouble(), 0.001);
        QCOMPARE(f->panel(3), QString("Water level: %1").arg(altitude, 0, 'f', 3));
    }

    // An assistive tool sets an altitude: the slider goes to the level nearest it.
    void settingTheValueMovesTheWater()
    {
        auto f = make();
        QVERIFY(f->viewer.LoadTerrain(file("flat.raw", UniformRaw(100))));
        QVERIFY(f->showAndWait());
        QAccessibleValueInterface *value
            = QAccessible::queryAccessibleInterface(f->slider())->valueInterface();
        value->setCurrentValue(31.9);
        QCOMPARE(f->slider()->value(), -128);
        QCOMPARE(f->panel(3), QString("Water level: 32.000"));
        value->setCurrentValue(1000.0);
        QCOMPARE(f->slider()->value(), -255);
    }

    void keyboardCursorReadsThePoint_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<int>>("keys"); // Qt key codes; negative with Shift
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("y");

        // The cursor starts at the picture's centre, (128, 128).
        QTest::newRow("raw, right") << GradientRaw() << "g.raw" << QList<int> { Qt::Key_Right }
                                    << QPoint(129, 128) << "X: 129"
                                    << "Y: 128";
        QTest::newRow("raw, a page down, left")
            << GradientRaw() << "g.raw" << QList<int> { -Qt::Key_Down, Qt::Key_Left }
            << QPoint(127, 136) << "X: 127"
            << "Y: 136";
        // 513 points a side: a pixel is two points.
        QTest::newRow("513 points, up") << GradientTer(513) << "big.ter"
                                        << QList<int> { Qt::Key_Up } << QPoint(128, 127) << "X: 256"
                                        << "Y: 254";
        // It stops at the picture's edge.
        QList<int> toTheLeft(20, -Qt::Key_Left);
        QTest::newRow("left edge")
            << GradientRaw() << "g.raw" << toTheLeft << QPoint(0, 128) << "X: 0"
            << "Y: 128";
    }

    void keyboardCursorReadsThePoint()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        QFETCH(QList<int>, keys);
        QFETCH(QPoint, pixel);
        QFETCH(QString, x);
        QFETCH(QString, y);
        auto f = make();
        const QString path = file(name, bytes);
        QVERIFY(f->viewer.LoadTerrain(path));
        QVERIFY(f->showAndWait());
        // Tab from the slider reaches the picture.
        f->slider()->setFocus();
        QTest::keyClick(f->slider(), Qt::Key_Tab);
        QVERIFY(f->box()->hasFocus());
        for (const int key : keys)
            QTest::keyClick(
                f->box(), Qt::Key(std::abs(key)), key < 0 ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(f->box()->cursorPosition(), pixel);
        QCOMPARE(f->panel(0), x);
        QCOMPARE(f->panel(1), y);
        // Z as the pointer reads it at the same point.
        const QString z = f->panel(2);
        f->moveTo(QPoint(0, 0));
        QVERIFY(f->panel(2) != z || pixel == QPoint(0, 0));
        f->moveTo(pixel);
        QCOMPARE(f->panel(2), z);

        // The screen reader's point: what the status bar reads there.
        QCOMPARE(f->box()->cursorText(), QString("%1, %2, %3").arg(x, y, z));

        // Drawn as a cross while the picture has the focus, and gone without it.
        // (White on black: the arm beside the point, and its outline below it.)
        const QImage withFocus = f->shown();
        const QPoint arm = pixel + QPoint(pixel.x() > 3 ? -3 : 3, 0);
        QCOMPARE(withFocus.pixelColor(arm), QColor(Qt::white));
        QCOMPARE(withFocus.pixelColor(arm + QPoint(0, 1)), QColor(Qt::black));
        f->slider()->setFocus();
        QTRY_VERIFY(f->shown() != withFocus);
    }
};

QTEST_MAIN(TestViewerAccessible)
#include "tst_vieweraccessible.moc"
