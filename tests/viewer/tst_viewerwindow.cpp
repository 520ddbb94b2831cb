#include "tests/common/UnansweredWindows.h"
#include "tests/viewer/ViewerSandbox.h"

#include <QAccessible>
#include <QMenu>
#include <QSignalSpy>
#include <QSlider>
#include <QTimer>
#include <QWindow>

using namespace fixtures;

// The viewer as a window: its stored options, its design, the water slider's keys and clicks, its
// modal showing, its information command and its title.
class TestViewerWindow : public QObject, private ViewerSandbox
{
    Q_OBJECT

private slots:
    void initTestCase() { startTestCase(); }
    void init() { startTest(); }
    void cleanup() { endTest(); }

    // The checks column lists relief effect, scaled water and real-time water, in that order. The
    // slider runs from -255 to 0, and a stored level outside that range is moved to the nearer
    // end.
    void storedOptions_data()
    {
        QTest::addColumn<StoredOptions>("stored");
        QTest::addColumn<bool>("keyExists");
        QTest::addColumn<int>("position");
        QTest::addColumn<QList<bool>>("checks");
        QTest::addColumn<QString>("error");

        QTest::newRow("as stored") << StoredOptions { -100, false, true, false } << true << -100
                                   << QList<bool> { false, true, false } << "";
        QTest::newRow("level above the bottom clamps")
            << StoredOptions { 10, true, false, true } << true << 0
            << QList<bool> { true, false, true } << "";
        QTest::newRow("level beyond the top clamps")
            << StoredOptions { -300, true, true, true } << true << -255
            << QList<bool> { true, true, true } << "";
        // Without the key the very first value fails, so the level stays 0, all three options stay
        // checked and a single error is reported.
        QTest::newRow("no settings key")
            << StoredOptions {} << false << 0 << QList<bool> { true, true, true }
            << "Orvanel: Failed to get data for 'GlobalWaterLevel'";
        // The values after a failing one keep their designed states, not their stored ones.
        QTest::newRow("missing option")
            << StoredOptions { -50, false, std::nullopt, false } << true << -50
            << QList<bool> { false, true, true } << "Orvanel: Failed to get data for 'ScaledWater'";
    }

    void storedOptions()
    {
        QFETCH(StoredOptions, stored);
        QFETCH(bool, keyExists);
        QFETCH(int, position);
        QFETCH(QList<bool>, checks);
        QFETCH(QString, error);
        if (keyExists)
            Store(stored);

        auto f = make();

        // The viewer's own answer and the slider's value are both compared, so a clamped level
        // must have reached the control as well.
        QCOMPARE(f->viewer.WaterLevelPosition(), position);
        QCOMPARE(f->slider()->value(), position);
        QCOMPARE((QList<bool> { f->checked("mmiReliefEffect"), f->viewer.ScaledWaterChecked(),
                     f->checked("mmiRealtimeWater") }),
            checks);
        QCOMPARE(f->action("mmiReliefEffect")->isChecked(), checks[0]);
        // Exactly one error is expected for a failing row: reading stops at the first value that
        // fails, so the ones behind it add no messages.
        QCOMPARE(m_errors, error.isEmpty() ? QStringList() : QStringList { error });
    }

    void mistypedOption()
    {
        // RealTimeWater is left out here and then written as text, so that the value exists but
        // has the wrong type.
        Store({ -8, false, false, std::nullopt });
        {
            TRegistry registry;
            registry.OpenKey(SettingsKey, false);
            registry.WriteString("RealTimeWater", "on");
        }

        auto f = make();

        QCOMPARE(m_errors, QStringList { "Orvanel: Invalid data type for 'RealTimeWater'" });
        // The values read before the mistyped one are kept: level -8 and scaled water off. The
        // mistyped one keeps its designed state, which is checked.
        QCOMPARE(f->viewer.WaterLevelPosition(), -8);
        QVERIFY(!f->viewer.ScaledWaterChecked());
        QVERIFY(f->checked("mmiRealtimeWater"));
    }

    void designedWindow()
    {
        Store({});
        auto f = make();
        QVERIFY(f->showAndWait());

        QCOMPARE(f->viewer.windowTitle(), QString("Terrain Viewer"));
        QCOMPARE(f->viewer.findChild<QWidget *>("clientArea")->size(), QSize(297, 304));
        QCOMPARE(f->viewer.minimumSize(), f->viewer.maximumSize());
        QVERIFY(!(f->viewer.windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(f->viewer.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(f->viewer.windowFlags() & Qt::WindowCloseButtonHint);
        QCOMPARE(f->box()->size(), QSize(257, 257));
        QCOMPARE(f->box()->toolTip(), QString("Terrain preview"));
        QCOMPARE(f->slider()->toolTip(), QString("Water level"));
        QCOMPARE(f->slider()->pageStep(), 8);
        QCOMPARE(f->slider()->tickInterval(), 8);
        QCOMPARE(f->slider()->tickPosition(), QSlider::TicksRight);
        QCOMPARE((QStringList { f->panel(0), f->panel(1), f->panel(2), f->panel(3) }),
            (QStringList { "X: 0", "Y: 0", "Z: 0.000", "Water level: 0.000" }));

        QStringList items;
        for (const QAction *item : f->viewer.findChild<QMenu *>("mmiOptions")->actions())
            items << (item->isSeparator() ? "-" : item->text() + " " + item->shortcut().toString());
        QCOMPARE(items,
            (QStringList { "&Relief Effect Ctrl+R", "&Scaled Water Ctrl+S",
                "Real-&time Water Ctrl+T", "&Perspective F3", "-", "Terrain &Info... F1",
                "Save &as Terrain... Ctrl+Shift+S", "-", "&Close Esc" }));
    }

    void sliderTopRaisesWater()
    {
        Store({ -100 });
        auto f = make();
        QVERIFY(f->showAndWait());
        f->slider()->setFocus();

        // -255 sits at the top end, and the keys move the handle the way their arrows point.
        QTest::keyClick(f->slider(), Qt::Key_Up);
        // An arrow key moves by 1 and a page by 8, and upwards means a smaller value: -100, -101,
        // -109, then back down to -108.
        QCOMPARE(f->slider()->value(), -101);
        QTest::keyClick(f->slider(), Qt::Key_PageUp);
        QCOMPARE(f->slider()->value(), -109);
        QTest::keyClick(f->slider(), Qt::Key_Down);
        QCOMPARE(f->slider()->value(), -108);

        // A click on the channel above the handle pages towards the top: the water rises.
        const QRect channel = f->slider()->ChannelRect();
        // At -108 the handle stands 108 of 255 steps above the bottom, so points 4 pixels inside
        // either end of the channel are well clear of it. Each click moves one page of 8: to -116,
        // then back to -108.
        QTest::mouseClick(
            f->slider(), Qt::LeftButton, {}, QPoint(channel.center().x(), channel.top() + 4));
        QCOMPARE(f->slider()->value(), -116);
        QTest::mouseClick(
            f->slider(), Qt::LeftButton, {}, QPoint(channel.center().x(), channel.bottom() - 4));
        QCOMPARE(f->slider()->value(), -108);
    }

    void closeEndsModalView()
    {
        Store({ -20 });
        auto f = make();
        f->viewer.LoadTerrain(file("Gradient.ter", GradientTer(257)));
        const AnswersWindow answers(f->viewer);
        bool seen = false;
        QTimer poll;
        // Runs inside exec(), which does not return until the dialog ends. The key is sent only
        // once the viewer is the active modal window, and seen is set first so that no later tick
        // sends it again.
        connect(&poll, &QTimer::timeout, this, [&] {
            if (!seen && QApplication::activeModalWidget() == &f->viewer
                && f->viewer.isActiveWindow()) {
                seen = true;
                QTest::keyClick(&f->viewer, Qt::Key_Escape);
            } else if (seen && f->viewer.isVisible()) {
                f->viewer.done(-1); // the key did not close it; fail instead of hanging
            }
        });
        poll.start(20);

        const int result = f->viewer.exec();

        QVERIFY(seen);
        // Rejected is 0, so the -1 given by the timer's way out cannot pass for a close by the
        // key.
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(f->viewer.WaterLevelPosition(), -20);
    }

    void infoCommand_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("shown");

        QTest::newRow("ter") << "Gradient.ter" << GradientTer(65, 256, 100) << true;
        QTest::newRow("raw") << "hills.raw" << GradientRaw() << false;
    }

    void infoCommand()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, shown);
        Store({});
        const QString path = file(name, bytes);
        auto f = make();
        f->viewer.LoadTerrain(path);
        QVERIFY(f->showAndWait());

        const AnswersWindow answers(f->info);
        bool seen = false;
        QStringList texts;
        QTimer poll;
        // The labels are read while the information window is open, and accept() then closes it so
        // that the F1 key press below can return. Each text is joined to its label's object name,
        // which ties a caption to the label that must show it.
        connect(&poll, &QTimer::timeout, this, [&] {
            if (QApplication::activeModalWidget() == &f->info && f->info.isVisible()) {
                seen = true;
                for (const QLabel *label : f->info.findChildren<QLabel *>())
                    texts << label->objectName() + "=" + label->text();
                f->info.accept();
            }
        });
        poll.start(20);

        // The spy has to exist before the key is pressed, since it counts only signals emitted
        // after its creation.
        const QSignalSpy requests(&f->viewer, &TfrmViewer::InformationRequested);
        QTest::keyClick(&f->viewer, Qt::Key_F1);
        poll.stop();

        // Shown within the key's handling, or never asked for.
        QCOMPARE(requests.count(), shown ? 1 : 0);
        QCOMPARE(seen, shown);
        if (!shown)
            return;
        QVERIFY(texts.contains("lblFilename=Filename: Gradient.ter"));
        QVERIFY(texts.contains("lblxPts=X Points: 65"));
        QVERIFY(texts.contains("lblMinAlt=Min. altitude: -28.000"));
        // The viewer's readout still uses its own header afterwards.
        f->moveTo(QPoint(256, 0));
        // The 65 points of this header give 256 * 65 / 257 = 64.7, which rounds to 65.
        QCOMPARE(f->panel(0), QString("X: 65"));
    }

    void titleShowsBracketsLiterally()
    {
        Store({});
        auto f = make();
        f->viewer.LoadTerrain(file("a[*].raw", UniformRaw(3)));
        QVERIFY(f->showAndWait());

        // Qt takes "[*]" in a window title as the place of its modified marker and removes it from
        // the title on screen. The native window's title is therefore compared, not windowTitle(),
        // and it exists only once the window has been shown.
        QCOMPARE(f->viewer.windowHandle()->title(), QString("Terrain Viewer - a[*].raw"));
    }

    // A screen reader names the picture and says what it shows of which file.
    void pictureIsDescribed()
    {
        Store({});
        auto f = make();
        f->viewer.LoadTerrain(file("Dunes.raw", UniformRaw(3)));
        QVERIFY(f->showAndWait());
        QAccessibleInterface *picture = QAccessible::queryAccessibleInterface(f->box());
        QCOMPARE(picture->text(QAccessible::Name), QString("Terrain preview"));
        QCOMPARE(picture->text(QAccessible::Description),
            QString("Dunes, a raw heightmap, seen from above in grey, higher ground lighter, with "
                    "relief shading and water"));
    }
};

// Widgets need a QApplication, which QTEST_MAIN creates before the tests run. The moc output is
// included below because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestViewerWindow)
#include "tst_viewerwindow.moc"
