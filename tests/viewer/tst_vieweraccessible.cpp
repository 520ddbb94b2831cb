#include "tests/viewer/ViewerSandbox.h"

#include <QAccessible>

using namespace fixtures;

// What a screen reader finds in the viewer: the water-level slider by its name, its value the
// water's altitude as the status bar writes it.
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
};

QTEST_MAIN(TestViewerAccessible)
#include "tst_vieweraccessible.moc"
