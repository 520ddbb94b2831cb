/*
 * Drives a viewer through its slider and simulated pointer moves and compares the texts of its
 * four status panels: X, Y, Z and water level. A test stores the options first, since they are
 * already in force when make() returns, then loads a generated terrain and acts on it. The
 * expected Z comes from a separate reading of the same file through Expected, not from the viewer.
 */
#include "tests/viewer/ViewerSandbox.h"

using namespace fixtures;

// The viewer's status bar: the point under the pointer with its altitude, the water level, and
// what a second view carries over from the first.
class TestViewerStatusBar : public QObject, private ViewerSandbox
{
    Q_OBJECT

private slots:
    void initTestCase() { startTestCase(); }
    void init() { startTest(); }
    void cleanup() { endTest(); }

    void rawWaterLevelTexts_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");

        QTest::newRow("bottom") << 0 << "C"
                                << "Water level: 0.000";
        // On a raw terrain each slider step is worth 0.25, so -1 reads 0.250 and -255 reads 255 *
        // 0.25 = 63.750.
        QTest::newRow("one level") << -1 << "C"
                                   << "Water level: 0.250";
        QTest::newRow("top") << -255 << "C"
                             << "Water level: 63.750";
        QTest::newRow("top, comma locale") << -255 << "de_DE"
                                           << "Water level: 63,750";
    }

    void rawWaterLevelTexts()
    {
        QFETCH(int, position);
        QFETCH(QString, locale);
        QFETCH(QString, text);
        // No row uses -30, so setValue() is a real change in each of them. A slider set to the
        // value it already has emits no valueChanged.
        Store({ -30 });
        auto f = make();
        f->viewer.LoadTerrain(file("flat.raw", UniformRaw(100)));
        // Set after loading, so the text for the new position has to use the locale in force when
        // the slider moves.
        QLocale::setDefault(QLocale(locale));

        f->slider()->setValue(position);

        QCOMPARE(f->panel(3), text);
    }

    void readout_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<bool>("dragging");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QPoint>("pixel");

        // The pointer is scaled by points / 257 and rounded: 1 * 513 / 257 = 1.996 gives 2, where
        // cutting off would give 1.
        QTest::newRow("513 points, x 1, top row") << GradientTer(513) << "Large.ter" << QPoint(1, 0)
                                                  << false << QPoint(2, 0) << QPoint(1, 0);
        // 256 * 513 / 257 = 511.003 gives 511, so the last pixel reads one short of the last
        // point, 512.
        QTest::newRow("513 points, x 256") << GradientTer(513) << "Large.ter" << QPoint(256, 200)
                                           << false << QPoint(511, 399) << QPoint(256, 200);
        QTest::newRow("raw reads the pointer's own coordinates")
            << GradientRaw() << "hills.raw" << QPoint(100, 37) << false << QPoint(100, 37)
            << QPoint(100, 37);
        // X and Y follow a drag outside the picture unclamped, while the altitude comes from the
        // nearest edge pixel: -20 becomes 0 and 300 becomes 256.
        QTest::newRow("dragged out to the left and below")
            << GradientTer(257) << "Gradient.ter" << QPoint(-20, 300) << true << QPoint(-20, 300)
            << QPoint(0, 256);
        // Points are scaled outside the picture too: 400 * 513 / 257 = 798.4 gives 798, and -3 *
        // 513 / 257 = -5.99 gives -6.
        QTest::newRow("dragged out to the right and above")
            << GradientTer(513) << "Large.ter" << QPoint(400, -3) << true << QPoint(798, -6)
            << QPoint(256, 0);
    }

    void readout()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        QFETCH(QPoint, pointer);
        QFETCH(bool, dragging);
        QFETCH(QPoint, point);
        QFETCH(QPoint, pixel);
        // The whole water above every point: Z still reads the ground.
        Store({ -255 });
        const QString path = file(name, bytes);
        const Expected expected(path);
        auto f = make();
        f->viewer.LoadTerrain(path);

        f->moveTo(pointer, dragging ? Qt::LeftButton : Qt::NoButton);

        QCOMPARE(f->panel(0), QString("X: %1").arg(point.x()));
        QCOMPARE(f->panel(1), QString("Y: %1").arg(point.y()));
        QCOMPARE(f->panel(2), "Z: " + expected.altitude(qRed(expected.base.pixel(pixel))));
    }

    void readoutWithoutPoints()
    {
        Store({});
        const QByteArray noPoints = QByteArray("TERRAGENTERRAIN ") + "SIZE" + U16(64) + U16(0)
            + "XPTS" + U16(0) + U16(0) + "YPTS" + U16(65) + U16(0) + "ALTW" + U16(64) + U16(32);
        auto f = make();
        f->viewer.LoadTerrain(file("empty.ter", noPoints));

        f->moveTo(QPoint(100, 50));
        // One point count of zero turns scaling off for both axes. By its 65 points, y 50 would
        // otherwise read 50 * 65 / 257 = 12.6, so 13.
        QCOMPARE(f->panel(0), QString("X: 100"));
        QCOMPARE(f->panel(1), QString("Y: 50"));
        // Nothing was drawn: the base is still black, level 0.
        QCOMPARE(f->panel(2), QString("Z: 0.000"));
        f->moveTo(QPoint(256, 1));
        QCOMPARE(f->panel(0), QString("X: 256"));
        QCOMPARE(f->panel(1), QString("Y: 1"));
    }

    void secondViewCarriesOver()
    {
        Store({ -100, false, true, true });
        const QString first = file("Gradient.ter", GradientTer(257));
        const QString second = file("hills.raw", GradientRaw());
        auto f = make();
        f->viewer.LoadTerrain(first);
        QVERIFY(f->showAndWait());
        f->moveTo(QPoint(10, 20));
        const QStringList readout { f->panel(0), f->panel(1), f->panel(2) };
        QTest::keyClick(&f->viewer, Qt::Key_Escape);
        QVERIFY(!f->viewer.isVisible());

        f->viewer.LoadTerrain(second);

        // The pointer has not moved since the first view, so X, Y and Z keep the first terrain's
        // texts even though another file is loaded.
        QCOMPARE((QStringList { f->panel(0), f->panel(1), f->panel(2) }), readout);
        QCOMPARE(f->panel(3), QString("Water level: 25.000"));
        QCOMPARE(f->viewer.WaterLevelPosition(), -100);
        QVERIFY(!f->checked("mmiReliefEffect"));
        QCOMPARE(f->viewer.windowTitle(), QString("Terrain Viewer - hills.raw"));
        QCOMPARE(f->shown(), Expected(second).display(false, true, 100));
    }
};

QTEST_MAIN(TestViewerStatusBar)
#include "tst_viewerstatusbar.moc"
