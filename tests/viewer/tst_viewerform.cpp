/*
 * Drives the viewer window through its slider, menu shortcuts, wheel and pointer, and compares
 * what it shows with pictures and texts computed here from the terrain functions. A test usually
 * stores its options, writes a terrain file, builds the window with make(), loads the file, and
 * then checks the preview and the status panels. The options must be stored before make(), since
 * the window already carries them when that returns. Settings directory, collected error messages
 * and flip choice are shared by all tests, so init() resets them before each one. Tests that count
 * repaints attach a PaintCounter once the window is up.
 */
#include "viewer/ViewerForm.h"

#include "controls/StatusPanels.h"
#include "dialogs/InfoForm.h"
#include "dialogs/MessageBox.h"
#include "platform/Registry.h"
#include "tests/common/TerrainFixtures.h"
#include "viewer/PaintBox.h"
#include "viewer/ThinTrackBar.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <QtTest>

#include <optional>

using namespace fixtures;

namespace {

const QString SettingsKey = "Software\\Orvanel";

// The stored viewer options; an absent entry is not written at all.
struct StoredOptions
{
    // A slider position, not a level: it runs from 0 at the bottom to -255 at the top, so -100
    // stands for water level 100.
    std::optional<int> waterLevel = 0;
    // On by default, so Store({ -100 }) sets a water position and leaves all three switches true.
    std::optional<bool> relief = true, scaled = true, realtime = true;
};

} // namespace

// Lets QFETCH and addColumn carry the struct. The macro specialises a Qt template and has to stand
// at global scope, which is why the unnamed namespace is closed before it and opened again after
// it.
Q_DECLARE_METATYPE(StoredOptions)

namespace {

// Writes just the entries that hold a value, so a test can leave one out by passing std::nullopt.
// A failing QVERIFY in here marks the test as failed but returns from this function alone.
void Store(const StoredOptions &options)
{
    TRegistry registry;
    // The second argument allows the key to be created, which is needed because init() has removed
    // it.
    QVERIFY(registry.OpenKey(SettingsKey, true));
    if (options.waterLevel)
        registry.WriteInteger("GlobalWaterLevel", *options.waterLevel);
    if (options.relief)
        registry.WriteBool("ReliefEffect", *options.relief);
    if (options.scaled)
        registry.WriteBool("ScaledWater", *options.scaled);
    if (options.realtime)
        registry.WriteBool("RealTimeWater", *options.realtime);
}

// Grey level of a .ter fixture at image (x, y): the file's first row is drawn at the bottom.
int TerLevel(int x, int fileRow)
{
    // Neighbouring columns differ by 3 and neighbouring rows by 5, so a shifted, swapped or
    // mirrored picture does not match. The level wraps at 256: column 100 of row 0 gives 300 % 256
    // = 44.
    return (3 * x + 5 * fileRow) % 256;
}

// A square grid whose elevations are chosen to come back as the levels of TerLevel. The scale and
// base height do not alter those levels; they set which altitudes the levels stand for.
QByteArray GradientTer(int points, int heightScale = 500, int baseHeight = -20)
{
    return TerrainBytes(
        points, points, [](int row, int column) { return ElevationOfLevel(TerLevel(column, row)); },
        -1, heightScale, baseHeight);
}

QByteArray GradientRaw()
{
    // One byte per pixel with no header, row after row. Row 2, column 3 is byte 2 * 257 + 3 = 517
    // and holds 3 + 7 * 2 = 17. The row step makes a vertically flipped picture differ from an
    // unflipped one.
    QByteArray bytes(257 * 257, 0);
    for (int row = 0; row < 257; ++row) {
        for (int column = 0; column < 257; ++column)
            bytes[row * 257 + column] = char((column + 7 * row) % 256);
    }
    return bytes;
}

QImage Black()
{
    // The same format that shown() converts to, so QCOMPARE compares like with like.
    QImage image(257, 257, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

// What the viewer should show, made with the terrain unit's functions.
struct Expected
{
    QImage base = Black(), relief = Black();
    // Zeroed first, so a field that the drawing function leaves alone has a defined value.
    TerrainHeader header {};

    Expected(const QString &path, bool flip = false)
    {
        // The extension picks the reader without regard to case, so "Mixed.Ter" is drawn as a
        // terrain. The flip is passed on for raw files and has no effect on .ter files.
        if (path.endsWith(".ter", Qt::CaseInsensitive))
            DrawTerTerrain(path, header, base);
        else
            DrawRawTerrain(path, header, base, flip);
        // The strength of the shading follows the file's height scale: 500 gives 500 * 255 / 4096,
        // about 31.1. The float divisor keeps the fraction.
        ApplyRelief(base, relief, header.HeightScale * 255 / 4096.0f);
    }

    // Water is computed from the unshaded base in both cases; the relief option changes just the
    // second picture, the one the water is laid over. Relief can therefore be switched without
    // changing the heights that the water is compared with.
    QImage display(bool reliefEffect, bool scaledWater, int level) const
    {
        QImage image = Black();
        ApplyWater(base, reliefEffect ? relief : base, image, scaledWater, level);
        return image;
    }

    QString altitude(int level) const
    {
        // Level 128 lies at the base height, and 256 levels span the height scale. With scale 500
        // and base -20, level 120 is -20 - 8 * 500 / 256 = -35.625. Dividing by 256.0 avoids
        // integer division.
        const double value = header.BaseHeight + (level - 128) * header.HeightScale / 256.0;
        return QString::number(value, 'f', 3);
    }
};

// Counts the times the preview is painted.
class PaintCounter : public QObject
{
public:
    // Construct it after the window is shown, or the first exposure is counted too.
    // QWidget::grab() also makes the box paint, so Fixture::shown() raises the count: check the
    // count before calling it, or reset the count afterwards.
    explicit PaintCounter(QWidget *box)
    {
        box->installEventFilter(this);
        // Callers read this same timer for their own events, which makes those times comparable
        // with paintedAt.
        timer.start();
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++count;
            paintedAt << timer.elapsed();
        }
        // Passing the event on lets the preview still paint itself.
        return false;
    }
    int count = 0;
    QList<qint64> paintedAt; // milliseconds on timer
    QElapsedTimer timer;
};

} // namespace

class TestViewerForm : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_files;
    // Filled by the message box answerer as "title: text", in the order the messages came.
    QStringList m_errors;
    std::function<bool()> m_flip = [] { return false; };

    struct Fixture
    {
        // Declared before the viewer, so it is destroyed after it and the pointer given to
        // SetInfoForm stays valid for the viewer's whole life.
        TfrmInfo info;
        TfrmViewer viewer;
        // Widgets and actions are found by object name. A renamed one comes back as a null
        // pointer, so these names must stay in step with the form.
        PaintBox *box() { return viewer.findChild<PaintBox *>("pbxHeightmap"); }
        TThinTrackBar *slider() { return viewer.findChild<TThinTrackBar *>("trkWaterLevel"); }
        QAction *action(const char *name) { return viewer.findChild<QAction *>(name); }
        QString panel(int i)
        {
            return viewer.findChild<StatusPanels *>("sbrCoordinates")->panelText(i);
        }
        // Works on a window that was never shown as well, which load() relies on.
        QImage shown() { return box()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
        bool showAndWait()
        {
            viewer.show();
            // Key clicks reach menu shortcuts only in an active window, so tests that use the
            // keyboard wait here first.
            return QTest::qWaitForWindowActive(&viewer);
        }
        void moveTo(QPoint point, Qt::MouseButtons buttons = Qt::NoButton)
        {
            // A move carries no button of its own; the buttons held during it go in the following
            // argument, and that is what makes it a drag. Sending it directly to the box also
            // allows points outside the box.
            QMouseEvent move(QEvent::MouseMove, point, box()->mapToGlobal(point), Qt::NoButton,
                buttons, Qt::NoModifier);
            QApplication::sendEvent(box(), &move);
        }
        // Whether the target took the wheel; one that does not passes it on to its parents.
        bool wheel(QWidget *target, int delta)
        {
            const QPointF at(target->width() / 2.0, target->height() / 2.0);
            // The delta is an angle in eighths of a degree, 120 for a usual wheel notch; positive
            // values turn the wheel up.
            QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
            // Events are created accepted. Clearing the flag first means that an accepted event
            // afterwards was taken by a handler.
            event.ignore();
            QApplication::sendEvent(target, &event);
            return event.isAccepted();
        }
    };

    // Writing a name again replaces the earlier file, which optionShortcuts() uses. Failure aborts
    // the run, because QVERIFY cannot be used in a function that returns a value.
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_files.filePath(name);
        if (!WriteFile(path, bytes))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    std::unique_ptr<Fixture> make()
    {
        auto fixture = std::make_unique<Fixture>();
        // The viewer gets a function that looks up m_flip when called, so a test can replace
        // m_flip without having to set the source again.
        fixture->viewer.SetFlipVerticalSource([this] { return m_flip(); });
        fixture->viewer.SetInfoForm(&fixture->info);
        return fixture;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid() && m_files.isValid());
        // Moves the settings into a temporary directory, so the tests neither read nor change the
        // user's own. It has to happen before the first registry access.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        // Answers at once, so an error message is recorded instead of waiting for a user.
        SetMessageBoxAnswerer([this](const MessageBoxRequest &request) {
            m_errors << request.title + ": " + request.text;
            return QMessageBox::Ok;
        });
    }

    void init()
    {
        // Deletes the stored key along with its values. The row without a settings key depends on
        // this, as earlier rows have stored one.
        QDir(m_config.filePath("Orvanel")).removeRecursively();
        m_errors.clear();
        m_flip = [] { return false; };
        QLocale::setDefault(QLocale::c());
    }

    // Runs even when a test has returned early from a failed comparison, so a comma locale cannot
    // leak out of rawWaterLevelTexts().
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void storedOptions_data()
    {
        QTest::addColumn<StoredOptions>("stored");
        QTest::addColumn<bool>("keyExists");
        QTest::addColumn<int>("position");
        // In the order relief, scaled water, real-time water.
        QTest::addColumn<QList<bool>>("checks");
        QTest::addColumn<QString>("error");

        QTest::newRow("as stored") << StoredOptions { -100, false, true, false } << true << -100
                                   << QList<bool> { false, true, false } << "";
        // Positions are held within -255 to 0: a stored 10 becomes 0, and in the next row -300
        // becomes -255. Neither is reported as an error.
        QTest::newRow("level above the bottom clamps")
            << StoredOptions { 10, true, false, true } << true << 0
            << QList<bool> { true, false, true } << "";
        QTest::newRow("level beyond the top clamps")
            << StoredOptions { -300, true, true, true } << true << -255
            << QList<bool> { true, true, true } << "";
        // With no key the first read already fails. A single message is expected, not one for each
        // option, and the options keep their designed states.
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

        QCOMPARE(f->viewer.WaterLevelPosition(), position);
        QCOMPARE(f->slider()->value(), position);
        // The extra parentheses keep the commas of the braced list from being taken as separate
        // macro arguments.
        QCOMPARE((QList<bool> { f->viewer.ReliefEffectChecked(), f->viewer.ScaledWaterChecked(),
                     f->viewer.RealtimeWaterChecked() }),
            checks);
        QCOMPARE(f->action("mmiReliefEffect")->isChecked(), checks[0]);
        // Compares the whole list, so a second message after the first failure would fail the test
        // as well.
        QCOMPARE(m_errors, error.isEmpty() ? QStringList() : QStringList { error });
    }

    void mistypedOption()
    {
        // Leaves out the real-time entry so that it can be written below with the wrong type. The
        // others are read before it and keep their stored values, while the real-time switch stays
        // at its designed true, not false.
        Store({ -8, false, false, std::nullopt });
        {
            TRegistry registry;
            registry.OpenKey(SettingsKey, false);
            registry.WriteString("RealTimeWater", "on");
        }

        auto f = make();

        QCOMPARE(m_errors, QStringList { "Orvanel: Invalid data type for 'RealTimeWater'" });
        QCOMPARE(f->viewer.WaterLevelPosition(), -8);
        QVERIFY(!f->viewer.ScaledWaterChecked());
        QVERIFY(f->viewer.RealtimeWaterChecked());
    }

    void designedWindow()
    {
        Store({});
        auto f = make();
        QVERIFY(f->showAndWait());

        QCOMPARE(f->viewer.windowTitle(), QString("Terrain Viewer"));
        QCOMPARE(f->viewer.findChild<QWidget *>("clientArea")->size(), QSize(297, 304));
        // Equal minimum and maximum sizes mean that the window cannot be resized.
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
        // Flattens the menu into one text per entry, with "-" for a separator, so order, captions
        // and shortcuts are checked in one comparison.
        for (const QAction *item : f->viewer.findChild<QMenu *>("mmiOptions")->actions())
            items << (item->isSeparator() ? "-" : item->text() + " " + item->shortcut().toString());
        QCOMPARE(items,
            (QStringList { "&Relief Effect Ctrl+R", "&Scaled Water Ctrl+S",
                "Real-&time Water Ctrl+T", "-", "Terrain &Info... F1", "-", "&Close Esc" }));
    }

    // Follows one handle through a chain of steps, each starting where the last ended: -100, -101,
    // -109, -108, -116, -108. Arrow keys move by 1, page keys and channel clicks by the page step
    // of 8.
    void sliderTopRaisesWater()
    {
        Store({ -100 });
        auto f = make();
        QVERIFY(f->showAndWait());
        f->slider()->setFocus();

        // -255 sits at the top end, and the keys move the handle the way their arrows point.
        QTest::keyClick(f->slider(), Qt::Key_Up);
        QCOMPARE(f->slider()->value(), -101);
        QTest::keyClick(f->slider(), Qt::Key_PageUp);
        QCOMPARE(f->slider()->value(), -109);
        QTest::keyClick(f->slider(), Qt::Key_Down);
        QCOMPARE(f->slider()->value(), -108);

        // A click on the channel above the handle pages towards the top: the water rises.
        const QRect channel = f->slider()->ChannelRect();
        // Four pixels inside the end of the channel, well away from the handle, which stands near
        // the middle at -108. A click on the handle itself would not page.
        QTest::mouseClick(
            f->slider(), Qt::LeftButton, {}, QPoint(channel.center().x(), channel.top() + 4));
        QCOMPARE(f->slider()->value(), -116);
        QTest::mouseClick(
            f->slider(), Qt::LeftButton, {}, QPoint(channel.center().x(), channel.bottom() - 4));
        QCOMPARE(f->slider()->value(), -108);
    }

    void load_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("flip");
        QTest::addColumn<StoredOptions>("stored");
        QTest::addColumn<bool>("infoEnabled");

        QTest::newRow("ter, relief and scaled water, level 0")
            << "Gradient.ter" << GradientTer(257) << false << StoredOptions {} << true;
        QTest::newRow("ter, no relief, level 100")
            << "Gradient.ter" << GradientTer(257) << false
            << StoredOptions { -100, false, true, true } << true;
        QTest::newRow("ter, unscaled water at level 0")
            << "Gradient.ter" << GradientTer(257) << false << StoredOptions { 0, true, false, true }
            << true;
        // 513 points a side have to be reduced to the 257 pixels of the preview. Scale 256 makes
        // one level one unit of altitude, so level 200 reads 100 + 72 = 172.
        QTest::newRow("ter drawn from a larger grid")
            << "Large.ter" << GradientTer(513, 256, 100) << false << StoredOptions { -200 } << true;
        QTest::newRow("mixed-case extension")
            << "Mixed.Ter" << GradientTer(257) << false << StoredOptions { -40 } << true;
        // Raw rows expect the info command to be disabled; the .ter rows expect it enabled.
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
        m_flip = [flip] { return flip; };
        auto f = make();

        f->viewer.LoadTerrain(path);

        const Expected expected(path, flip);
        // The sign turns the slider position into a level. The stored options are dereferenced
        // without a check, so a row added to load_data() must give the water level, relief and
        // scaled water a value.
        const int level = -*stored.waterLevel;
        QCOMPARE(f->shown(), expected.display(*stored.relief, *stored.scaled, level));
        QCOMPARE(f->viewer.windowTitle(), "Terrain Viewer - " + name);
        QCOMPARE(f->action("mmiInfo")->isEnabled(), infoEnabled);
        QCOMPARE(f->panel(3), "Water level: " + expected.altitude(level));
        QVERIFY(m_errors.isEmpty());
    }

    void rawWaterLevelTexts_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");

        QTest::newRow("bottom") << 0 << "C"
                                << "Water level: 0.000";
        // A raw file's levels are 0.25 apart, starting at 0, so the top level is 255 * 0.25 =
        // 63.75.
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
        // Starts at a position that no row uses. QSlider emits valueChanged only when the value
        // differs, so starting at 0 would leave the "bottom" row without any update to test.
        Store({ -30 });
        auto f = make();
        f->viewer.LoadTerrain(file("flat.raw", UniformRaw(100)));
        // Switched after loading, so the comma can come only from the text written by the slider
        // change below.
        QLocale::setDefault(QLocale(locale));

        f->slider()->setValue(position);

        QCOMPARE(f->panel(3), text);
    }

    void realtimeWaterRedrawsAtOnce()
    {
        Store({});
        const QString path = file("Gradient.ter", GradientTer(257));
        auto f = make();
        f->viewer.LoadTerrain(path);
        QVERIFY(f->showAndWait());
        PaintCounter paints(f->box());

        f->slider()->setValue(-120);

        // No event loop runs between the change and this check, so a repaint that was merely
        // scheduled would not be counted yet.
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
        // Created after the picture above was grabbed, since that grab would be counted too.
        PaintCounter paints(f->box());

        for (int level : { 10, 20, 30 }) {
            f->slider()->setValue(-level);
            // The text follows each change at once.
            QCOMPARE(f->panel(3), "Water level: " + expected.altitude(level));
        }
        QCOMPARE(paints.count, 0);

        QTRY_COMPARE_WITH_TIMEOUT(paints.count, 1, 5000);
        // Gives a second, unwanted redraw time to show up before the count is checked again.
        QTest::qWait(300);
        QCOMPARE(paints.count, 1);
        // Guards the next comparison: if both pictures were equal, it would also pass without a
        // redraw.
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

        // Three changes 50 ms apart, each timed just before it is made.
        QList<qint64> changedAt;
        for (int level : { 10, 20, 30 }) {
            // Taken before the change, so a redraw's measured distance from it is never shorter
            // than the real one.
            changedAt << paints.timer.elapsed();
            f->slider()->setValue(-level);
            if (level != 30)
                QTest::qWait(50);
        }
        // Waits for a paint later than the last change, as an earlier one may have come on a slow
        // machine.
        QTRY_VERIFY_WITH_TIMEOUT(
            !paints.paintedAt.isEmpty() && paints.paintedAt.last() > changedAt.last(), 5000);
        QTest::qWait(150);

        // Every redraw waited a full pause after the change before it, so none came between two
        // changes closer than that; the last shows the last level.
        int pauses = 1;
        // Adds one for each gap long enough for a redraw of its own. Changes at 0, 50 and 100 ms
        // allow one redraw; if the machine stalls and they fall at 0, 130 and 180 ms, two are
        // allowed.
        for (int i = 1; i < changedAt.size(); ++i)
            pauses += changedAt[i] - changedAt[i - 1] >= 100;
        QVERIFY2(paints.count <= pauses, qPrintable(QString::number(paints.count)));
        for (const qint64 paint : std::as_const(paints.paintedAt)) {
            qint64 lastChange = -1;
            // The times ascend, so this ends at the latest change before the paint. For changes at
            // 0, 50 and 100 ms and a paint at 205 ms it is 100, a wait of 105 ms.
            for (const qint64 change : std::as_const(changedAt))
                lastChange = change < paint ? change : lastChange;
            QVERIFY2(paint - lastChange >= 100,
                qPrintable(QStringLiteral("redrawn %1 ms after a change").arg(paint - lastChange)));
        }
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

        // With real-time water off this leaves a redraw pending. Switching the option on must
        // cancel it without drawing, so the picture stays at level 10 although the slider is at
        // -90.
        f->slider()->setValue(-90);
        QTest::keyClick(&f->viewer, Qt::Key_T, Qt::ControlModifier);
        QVERIFY(f->viewer.RealtimeWaterChecked());
        // Well past the 100 ms pause, so a redraw that was still pending would have happened by
        // now.
        QTest::qWait(400);

        QCOMPARE(paints.count, 0);
        QCOMPARE(f->shown(), expected.display(true, true, 10));

        // The next change draws at once.
        paints.count = 0;
        f->slider()->setValue(-91);
        QCOMPARE(paints.count, 1);
        QCOMPARE(f->shown(), expected.display(true, true, 91));
    }

    void optionShortcuts()
    {
        Store({ -100 });
        const QString path = file("Gradient.ter", GradientTer(257));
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
        QVERIFY(!f->viewer.ReliefEffectChecked());
        // Checked before shown(), whose grab would add to the count. The count is set back to 0
        // further down for the same reason.
        QCOMPARE(paints.count, 1);
        QCOMPARE(f->shown(), expected.display(false, true, 100));

        QTest::keyClick(&f->viewer, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!f->viewer.ScaledWaterChecked());
        QCOMPARE(f->shown(), expected.display(false, false, 100));

        QTest::keyClick(&f->viewer, Qt::Key_R, Qt::ControlModifier);
        QVERIFY(f->viewer.ReliefEffectChecked());
        QCOMPARE(f->shown(), expected.display(true, false, 100));

        paints.count = 0;
        QTest::keyClick(&f->viewer, Qt::Key_T, Qt::ControlModifier);
        QVERIFY(!f->viewer.RealtimeWaterChecked());
        QCOMPARE(paints.count, 0);
    }

    void wheel_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QList<int>>("deltas");
        QTest::addColumn<bool>("overSlider");
        QTest::addColumn<int>("position");
        // The number of valueChanged signals, which is also the number of repaints. A notch moves
        // the slider by 8, and an event of several notches is applied one at a time: 240 goes from
        // -100 to -108 to -116, two changes.
        QTest::addColumn<int>("changes");

        QTest::newRow("up a notch") << -100 << QList<int> { 120 } << false << -108 << 1;
        QTest::newRow("down a notch") << -100 << QList<int> { -120 } << false << -92 << 1;
        QTest::newRow("two notches at once") << -100 << QList<int> { 240 } << false << -116 << 2;
        // The first 60 moves nothing but is remembered; the second completes a notch of 120.
        QTest::newRow("half notches add up") << -100 << QList<int> { 60, 60 } << false << -108 << 1;
        // A clamped step still counts as a change, as it goes from -250 to -255. At the very end,
        // as in the next row, nothing changes and nothing is painted.
        QTest::newRow("up near the top clamps") << -250 << QList<int> { 120 } << false << -255 << 1;
        QTest::newRow("up at the top") << -255 << QList<int> { 120 } << false << -255 << 0;
        QTest::newRow("down at the bottom") << 0 << QList<int> { -120 } << false << 0 << 0;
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
        Store({ start });
        auto f = make();
        f->viewer.LoadTerrain(file("flat.raw", UniformRaw(100)));
        QVERIFY(f->showAndWait());
        const QString textBefore = f->panel(3);
        PaintCounter paints(f->box());
        QSignalSpy changed(f->slider(), &QSlider::valueChanged);

        for (int delta : deltas) {
            if (overSlider) {
                QVERIFY(f->wheel(f->slider(), delta));
            } else {
                // Only a test's own event stops where it is sent: the window gets it from the
                // preview, as the user's wheel would reach it.
                QVERIFY(!f->wheel(f->box(), delta));
                QVERIFY(f->wheel(&f->viewer, delta));
            }
        }

        QCOMPARE(f->slider()->value(), position);
        QCOMPARE(changed.count(), changes);
        // Real-time water is on by default here, so each change paints at once and the two counts
        // agree.
        QCOMPARE(paints.count, changes);
        if (changes == 0)
            QCOMPARE(f->panel(3), textBefore);
    }

    void readout_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<bool>("dragging");
        // The grid point expected in X and Y, while "pixel" is the preview pixel whose level gives
        // Z. The two differ when the grid is not 257 points wide or the pointer is outside.
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QPoint>("pixel");

        QTest::newRow("513 points, x 1, top row") << GradientTer(513) << "Large.ter" << QPoint(1, 0)
                                                  << false << QPoint(2, 0) << QPoint(1, 0);
        // The expected points agree with pointer * points / 257, rounded: 256 * 513 / 257 =
        // 511.004 gives 511, and 200 * 513 / 257 = 399.2 gives 399.
        QTest::newRow("513 points, x 256") << GradientTer(513) << "Large.ter" << QPoint(256, 200)
                                           << false << QPoint(511, 399) << QPoint(256, 200);
        QTest::newRow("raw reads the pointer's own coordinates")
            << GradientRaw() << "hills.raw" << QPoint(100, 37) << false << QPoint(100, 37)
            << QPoint(100, 37);
        // X and Y carry on past the edge, while Z is read from the nearest pixel inside: (-20,
        // 300) is held to (0, 256).
        QTest::newRow("dragged out to the left and below")
            << GradientTer(257) << "Gradient.ter" << QPoint(-20, 300) << true << QPoint(-20, 300)
            << QPoint(0, 256);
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
        // A grey pixel has equal channels, so red alone is its level.
        QCOMPARE(f->panel(2), "Z: " + expected.altitude(qRed(expected.base.pixel(pixel))));
    }

    void readoutWithoutPoints()
    {
        Store({});
        // No points across but 65 down. Both coordinates are then expected to be the pointer's
        // own: 50 stays 50 rather than 50 * 65 / 257, about 13. With scale 64 and base 32, level 0
        // reads 32 - 128 * 64 / 256 = 0.
        const QByteArray noPoints = QByteArray("TERRAGENTERRAIN ") + "SIZE" + U16(64) + U16(0)
            + "XPTS" + U16(0) + U16(0) + "YPTS" + U16(65) + U16(0) + "ALTW" + U16(64) + U16(32);
        auto f = make();
        f->viewer.LoadTerrain(file("empty.ter", noPoints));

        f->moveTo(QPoint(100, 50));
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

        // Loading alone leaves X, Y and Z as the last pointer move set them. The water text does
        // follow the new file: level 100 of a raw file is 100 * 0.25 = 25.
        QCOMPARE((QStringList { f->panel(0), f->panel(1), f->panel(2) }), readout);
        QCOMPARE(f->panel(3), QString("Water level: 25.000"));
        QCOMPARE(f->viewer.WaterLevelPosition(), -100);
        QVERIFY(!f->viewer.ReliefEffectChecked());
        QCOMPARE(f->viewer.windowTitle(), QString("Terrain Viewer - hills.raw"));
        QCOMPARE(f->shown(), Expected(second).display(false, true, 100));
    }

    void closeEndsModalView()
    {
        Store({ -20 });
        auto f = make();
        f->viewer.LoadTerrain(file("Gradient.ter", GradientTer(257)));
        bool seen = false;
        QTimer poll;
        // exec() blocks until the window closes, so the key has to be sent from a timer that runs
        // inside its event loop. It waits until the window is active, because the shortcut would
        // not be reached before.
        connect(&poll, &QTimer::timeout, this, [&] {
            if (!seen && QApplication::activeModalWidget() == &f->viewer
                && f->viewer.isActiveWindow()) {
                seen = true;
                QTest::keyClick(&f->viewer, Qt::Key_Escape);
            } else if (seen && f->viewer.isVisible()) {
                // The code -1 differs from QDialog::Rejected, so this way out fails the result
                // check below.
                f->viewer.done(-1); // the key did not close it; fail instead of hanging
            }
        });
        poll.start(20);

        const int result = f->viewer.exec();

        QVERIFY(seen);
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(f->viewer.WaterLevelPosition(), -20);
    }

    void infoCommand_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("shown");

        // Scale 256 and base 100 put level 0 at 100 - 128 = -28, the minimum altitude expected in
        // the form.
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

        bool seen = false;
        QStringList texts;
        QTimer poll;
        // Reads the labels while the form is open, then accepts it, which ends its modal loop and
        // lets the key click below return.
        connect(&poll, &QTimer::timeout, this, [&] {
            if (QApplication::activeModalWidget() == &f->info && f->info.isVisible()) {
                seen = true;
                for (const QLabel *label : f->info.findChildren<QLabel *>())
                    texts << label->objectName() + "=" + label->text();
                f->info.accept();
            }
        });
        // Must be running before the key is sent, since nothing else would close the form.
        poll.start(20);

        QTest::keyClick(&f->viewer, Qt::Key_F1);
        // When the form opens, the key click has returned only after it closed. For a raw file
        // there is nothing to wait on, so 200 ms are allowed for a form that should not appear.
        QTest::qWait(shown ? 0 : 200);
        poll.stop();

        QCOMPARE(seen, shown);
        if (!shown)
            return;
        QVERIFY(texts.contains("lblFilename=Filename: Gradient.ter"));
        QVERIFY(texts.contains("lblxPts=X Points: 65"));
        QVERIFY(texts.contains("lblMinAlt=Min. altitude: -28.000"));
        // The viewer's readout still uses its own header afterwards.
        f->moveTo(QPoint(256, 0));
        // 256 * 65 / 257 is about 64.7 and rounds to 65, which needs the 65 points of the loaded
        // file.
        QCOMPARE(f->panel(0), QString("X: 65"));
    }

    void titleShowsBracketsLiterally()
    {
        Store({});
        auto f = make();
        f->viewer.LoadTerrain(file("a[*].raw", UniformRaw(3)));
        QVERIFY(f->showAndWait());

        // Qt treats "[*]" in a widget's title as the place for a modified mark and removes it from
        // what is displayed. The native window's title is therefore checked, not windowTitle(),
        // and it exists only once the window has been shown.
        QCOMPARE(f->viewer.windowHandle()->title(), QString("Terrain Viewer - a[*].raw"));
    }
};

// Creates the QApplication that widgets need and runs the slots. The moc output is included after
// it because a class with Q_OBJECT is defined in this source file rather than in a header.
QTEST_MAIN(TestViewerForm)
#include "tst_viewerform.moc"
