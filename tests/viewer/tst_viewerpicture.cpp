#include "tests/viewer/ViewerSandbox.h"

#include <QSignalSpy>
#include <QSlider>

using namespace fixtures;

// The picture the viewer shows: each terrain with relief and water, and when a water change or an
// option redraws it.
class TestViewerPicture : public QObject, private ViewerSandbox
{
    Q_OBJECT

private slots:
    // Qt Test finds these slots by name in the test object itself, so the sandbox's steps have to
    // be forwarded from here. The first runs once; init and cleanup run around each test function
    // and again around each data row.
    void initTestCase() { startTestCase(); }
    void init() { startTest(); }
    void cleanup() { endTest(); }

    void load_data()
    {
        // Column names and types must match the QFETCH lines in load() exactly; a mismatch stops
        // the test at run time, not at compile time.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("flip");
        QTest::addColumn<StoredOptions>("stored");
        QTest::addColumn<bool>("infoEnabled");

        QTest::newRow("ter, relief and scaled water, level 0")
            << "Gradient.ter" << GradientTer(257) << false << StoredOptions {} << true;
        // The stored position -100 stands for water level 100. The three flags after it are
        // relief, scaled water and realtime water, in that order.
        QTest::newRow("ter, no relief, level 100")
            << "Gradient.ter" << GradientTer(257) << false
            << StoredOptions { -100, false, true, true } << true;
        QTest::newRow("ter, unscaled water at level 0")
            << "Gradient.ter" << GradientTer(257) << false << StoredOptions { 0, true, false, true }
            << true;
        // 513 points a side have to be reduced to the 257-pixel preview here, whereas the
        // 257-point rows map one point to one pixel.
        QTest::newRow("ter drawn from a larger grid")
            << "Large.ter" << GradientTer(513, 256, 100) << false << StoredOptions { -200 } << true;
        QTest::newRow("mixed-case extension")
            << "Mixed.Ter" << GradientTer(257) << false << StoredOptions { -40 } << true;
        // The two raw rows differ in the flip answer and in water scaling. Both expect the info
        // action to be disabled, unlike the .ter rows.
        QTest::newRow("raw, not flipped")
            << "hills.raw" << GradientRaw() << false << StoredOptions { -60 } << false;
        QTest::newRow("raw, flipped") << "hills.raw" << GradientRaw() << true
                                      << StoredOptions { -60, true, false, true } << false;
    }

    void load()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, flip);
        QFETCH(StoredOptions, stored);
        QFETCH(bool, infoEnabled);
        Store(stored);
        const QString path = file(name, bytes);
        // The answer has to be in place before LoadTerrain asks for it. The lambda copies flip, so
        // it does not depend on this function's local variable.
        m_flip = [flip] { return flip; };
        auto f = make();

        f->viewer.LoadTerrain(path);

        const Expected expected(path, flip);
        // Turns the stored slider position back into a level: -60 gives 60.
        const int level = -*stored.waterLevel;
        QCOMPARE(f->shown(), expected.display(*stored.relief, *stored.scaled, level));
        QCOMPARE(f->viewer.windowTitle(), "Terrain Viewer - " + name);
        QCOMPARE(f->action("mmiInfo")->isEnabled(), infoEnabled);
        QCOMPARE(f->panel(3), "Water level: " + expected.altitude(level));
        QVERIFY(m_errors.isEmpty());
    }

    // A file replaced since the viewer drew it is drawn again before it is saved: what is saved
    // is what the viewer shows.
    void replacedFileShownBeforeSaving()
    {
        const StoredOptions stored;
        Store(stored);
        const QString path = file("Changing.ter", UniformTerrain(40, 257));
        auto f = make();
        f->viewer.LoadTerrain(path);
        const QImage before = f->shown();
        QVERIFY(WriteFile(path, GradientTer(257)));
        QSignalSpy saving(&f->viewer, &TfrmViewer::SaveAsTerrainRequested);
        f->action("mmiSaveAsTerrain")->trigger();
        QCOMPARE(saving.size(), 1);
        QCOMPARE(saving.at(0).at(0).toString(), path);
        QVERIFY(f->shown() != before);
        QCOMPARE(f->shown(),
            Expected(path, false).display(*stored.relief, *stored.scaled, -*stored.waterLevel));

        // Unchanged, it is saved as it is shown, without a second read.
        f->action("mmiSaveAsTerrain")->trigger();
        QCOMPARE(saving.size(), 2);
        QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join('\n')));
    }

    void realtimeWaterRedrawsAtOnce()
    {
        Store({});
        const QString path = file("Gradient.ter", GradientTer(257));
        auto f = make();
        f->viewer.LoadTerrain(path);
        QVERIFY(f->showAndWait());
        PaintCounter paints(f->box());

        // No event loop runs between this call and the count below, so the paint has to happen
        // inside setValue; a redraw merely queued with update() would still leave the count at 0.
        f->slider()->setValue(-120);

        QCOMPARE(paints.count, 1);
        QCOMPARE(f->panel(3), "Water level: " + Expected(path).altitude(120));
        QCOMPARE(f->shown(), Expected(path).display(true, true, 120));
    }

    void pausedWaterBurstRedrawsOnce()
    {
        Store({ 0, true, true, false });
        const QString path = file("Gradient.ter", GradientTer(257));
        const Expected expected(path);
        auto f = make();
        f->viewer.LoadTerrain(path);
        QVERIFY(f->showAndWait());
        const QImage before = f->shown();
        PaintCounter paints(f->box());

        // The loop never returns to the event loop, so the pause cannot run out between the
        // changes, however slow the machine is. The zero count after it therefore does not depend
        // on timing.
        for (int level : { 10, 20, 30 }) {
            f->slider()->setValue(-level);
            // The text follows each change at once; the picture waits for the pause.
            QCOMPARE(f->panel(3), "Water level: " + expected.altitude(level));
            QVERIFY(f->waterPause()->isActive());
        }
        QCOMPARE(paints.count, 0);
        QCOMPARE(f->waterPause()->interval(), 100);

        // Runs the event loop until the paint arrives. The 5000 ms are an upper limit for a slow
        // machine, not a delay: the wait ends as soon as the count is 1.
        QTRY_COMPARE_WITH_TIMEOUT(paints.count, 1, 5000);
        // Nothing more is due: the pause is over and nothing else redraws.
        QVERIFY(!f->waterPause()->isActive());
        QCoreApplication::processEvents();
        QCOMPARE(paints.count, 1);
        // Makes sure that level 30 looks different from level 0. If the two pictures were equal,
        // the comparison below would pass even with nothing redrawn.
        QVERIFY(before != expected.display(true, true, 30));
        QCOMPARE(f->shown(), expected.display(true, true, 30));
    }

    void pausedWaterWaitsForRest()
    {
        Store({ 0, true, true, false });
        const QString path = file("Gradient.ter", GradientTer(257));
        const Expected expected(path);
        auto f = make();
        f->viewer.LoadTerrain(path);
        QVERIFY(f->showAndWait());
        PaintCounter paints(f->box());

        // Three changes 60 ms apart, each timed just before it is made. The thread sleeps between
        // them, so no timer can fire there: whatever the machine's speed, 60 ms have passed.
        qint64 lastChange = -1;
        for (int level : { 10, 20, 30 }) {
            if (level != 10)
                QTest::qSleep(60);
            // Taken before setValue, so the time the change itself takes counts towards the
            // measured gap and cannot make it look shorter than the pause.
            lastChange = paints.timer.elapsed();
            f->slider()->setValue(-level);
            // Each change starts the pause afresh; one that went on would have 40 ms left.
            QVERIFY2(f->waterPause()->remainingTime() > 50,
                qPrintable(QString::number(f->waterPause()->remainingTime())));
        }
        QCOMPARE(paints.count, 0);

        // One redraw, a full pause after the last change, of the last level.
        QTRY_COMPARE_WITH_TIMEOUT(paints.count, 1, 5000);
        // Measures from the third change. A pause counted from the first one would end about 120
        // ms too early, because two sleeps of 60 ms lie in between.
        QVERIFY2(paints.paintedAt.last() - lastChange >= 100,
            qPrintable(QStringLiteral("redrawn %1 ms after the last change")
                           .arg(paints.paintedAt.last() - lastChange)));
        QVERIFY(!f->waterPause()->isActive());
        QCOMPARE(f->shown(), expected.display(true, true, 30));
    }

    void realtimeOnDropsPendingRedraw()
    {
        Store({ -10, true, true, false });
        const QString path = file("Gradient.ter", GradientTer(257));
        const Expected expected(path);
        auto f = make();
        f->viewer.LoadTerrain(path);
        QVERIFY(f->showAndWait());
        PaintCounter paints(f->box());

        // Realtime is off, so this only starts the pause. The picture stays at level 10 while the
        // slider already stands at 90.
        f->slider()->setValue(-90);
        QTest::keyClick(&f->viewer, Qt::Key_T, Qt::ControlModifier);
        QVERIFY(f->checked("mmiRealtimeWater"));
        // The pending redraw is dropped: nothing is due.
        QVERIFY(!f->waterPause()->isActive());
        QCoreApplication::processEvents();

        QCOMPARE(paints.count, 0);
        QCOMPARE(f->shown(), expected.display(true, true, 10));

        // The next change draws at once.
        paints.count = 0;
        // One step beyond -90 is needed: the slider already holds -90, and setting an equal value
        // emits no valueChanged, so nothing would be drawn.
        f->slider()->setValue(-91);
        QCOMPARE(paints.count, 1);
        QCOMPARE(f->shown(), expected.display(true, true, 91));
    }

    void optionShortcuts()
    {
        Store({ -100 });
        const QString path = file("Gradient.ter", GradientTer(257));
        // Made before the file is overwritten below, so that it describes the terrain the viewer
        // has loaded and not the flat one of level 7 that replaces it.
        const Expected expected(path);
        auto f = make();
        f->viewer.LoadTerrain(path);
        QVERIFY(f->showAndWait());
        // The file changes on disk: toggles recompose what was loaded, they do not read again.
        file("Gradient.ter",
            TerrainBytes(
                257, 257, [](int, int) { return ElevationOfLevel(7); }, -1, 32000, 0));
        PaintCounter paints(f->box());

        QTest::keyClick(&f->viewer, Qt::Key_R, Qt::ControlModifier);
        QVERIFY(!f->checked("mmiReliefEffect"));
        QCOMPARE(paints.count, 1);
        QCOMPARE(f->shown(), expected.display(false, true, 100));

        // Relief stays off from the step before, so this also shows that one toggle leaves the
        // other option alone. The next Ctrl+R then brings relief back with the water still
        // unscaled.
        QTest::keyClick(&f->viewer, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!f->viewer.ScaledWaterChecked());
        QCOMPARE(f->shown(), expected.display(false, false, 100));

        QTest::keyClick(&f->viewer, Qt::Key_R, Qt::ControlModifier);
        QVERIFY(f->checked("mmiReliefEffect"));
        QCOMPARE(f->shown(), expected.display(true, false, 100));

        // Clears the paints of the earlier toggles. Switching realtime water off changes how later
        // level changes are drawn, not the current picture, so no paint may follow.
        paints.count = 0;
        QTest::keyClick(&f->viewer, Qt::Key_T, Qt::ControlModifier);
        QVERIFY(!f->checked("mmiRealtimeWater"));
        QCOMPARE(paints.count, 0);
    }

    // A notch is a delta of 120 and moves the water by 8 levels. Wheel up raises the water, which
    // makes the position more negative: -100 becomes -108.
    void wheel_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QList<int>>("deltas");
        QTest::addColumn<bool>("overSlider");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("changes");

        QTest::newRow("up a notch") << -100 << QList<int> { 120 } << false << -108 << 1;
        QTest::newRow("down a notch") << -100 << QList<int> { -120 } << false << -92 << 1;
        // A delta of 240 is taken as two separate steps of 8, so the position ends at -116 after
        // two changes, not one change of 16.
        QTest::newRow("two notches at once") << -100 << QList<int> { 240 } << false << -116 << 2;
        // The first 60 is kept and moves nothing; the second completes the 120 and gives the
        // single change.
        QTest::newRow("half notches add up") << -100 << QList<int> { 60, 60 } << false << -108 << 1;
        // -250 - 8 would be -258, so the step is cut to -255. It still counts as a change, whereas
        // the next row starts at the limit and has none.
        QTest::newRow("up near the top clamps") << -250 << QList<int> { 120 } << false << -255 << 1;
        QTest::newRow("up at the top") << -255 << QList<int> { 120 } << false << -255 << 0;
        QTest::newRow("down at the bottom") << 0 << QList<int> { -120 } << false << 0 << 0;
        // The slider has to follow the same rule as the window, in step size and in direction,
        // rather than QSlider's own wheel handling.
        QTest::newRow("over the slider") << -100 << QList<int> { 120 } << true << -108 << 1;
        QTest::newRow("over the slider, down") << -100 << QList<int> { -240 } << true << -84 << 2;
    }

    void wheel()
    {
        QFETCH(int, start);
        QFETCH(QList<int>, deltas);
        QFETCH(bool, overSlider);
        QFETCH(int, position);
        QFETCH(int, changes);
        // The other options keep their defaults. Realtime water is among them, which is why each
        // value change below must bring exactly one paint.
        Store({ start });
        auto f = make();
        f->viewer.LoadTerrain(file("flat.raw", UniformRaw(100)));
        QVERIFY(f->showAndWait());
        const QString textBefore = f->panel(3);
        PaintCounter paints(f->box());
        QSignalSpy changed(f->slider(), &QSlider::valueChanged);

        for (int delta : deltas) {
            if (overSlider) {
                // The slider takes the event itself, so it is not sent on to the window; a second
                // delivery would move the water twice.
                QVERIFY(f->wheel(f->slider(), delta));
            } else {
                // Only a test's own event stops where it is sent: the window gets it from the
                // preview, as the user's wheel would reach it.
                QVERIFY(!f->wheel(f->box(), delta));
                QVERIFY(f->wheel(&f->viewer, delta));
            }
        }

        QCOMPARE(f->slider()->value(), position);
        // Counting signals as well as reading the final position tells two steps of 8 from one of
        // 16, which end at the same place.
        QCOMPARE(changed.count(), changes);
        QCOMPARE(paints.count, changes);
        if (changes == 0)
            QCOMPARE(f->panel(3), textBefore);
    }
};

// The class is declared in a .cpp file, so the moc output has to be included after it; without
// that, the code for its slots would be missing when linking.
QTEST_MAIN(TestViewerPicture)
#include "tst_viewerpicture.moc"
