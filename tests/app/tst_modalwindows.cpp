/*
 * Opens four of the program's modal windows by key and checks that each comes up centred on the
 * screen that holds the main window. The two screens are set up in main() before the application
 * exists, and each data row pairs a keystroke with a function that picks the expected window out
 * of ProgramWindows. The test puts the browser on the right screen, lists a folder of one file,
 * arms a WhenShown on that window and only then sends the key. The handler notes the frame and
 * closes the window, so the comparison runs once the key has been dealt with.
 */
#include "app/ProgramWindows.h"
#include "browser/MainForm.h"
#include "browser/TerragenCommand.h"
#include "controls/DrawGrid.h"
#include "controls/ShellTree.h"
#include "dialogs/InfoForm.h"
#include "dialogs/RenameForm.h"
#include "dialogs/WarningForm.h"
#include "tests/common/BrowserWindow.h"
#include "tests/common/MessageBoxAnswerer.h"
#include "tests/common/SettingsSandbox.h"
#include "tests/common/TerrainFixtures.h"
#include "tests/common/WhenShown.h"
#include "viewer/ViewerForm.h"

#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace fixtures;

namespace {

using WindowOf = std::function<QWidget &(const ProgramWindows &)>;

// Two screens side by side, the second larger, with window frames, so that the main window's
// screen, the primary screen and the main window itself each have a centre of their own.
const char *TwoScreens = R"({
    "windowFrameMargins": true,
    "screens": [
        { "name": "left", "x": 0, "y": 0, "width": 1024, "height": 768,
          "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 },
        { "name": "right", "x": 1024, "y": 0, "width": 1280, "height": 1024,
          "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 }
    ]
})";

} // namespace

// A QTest column keeps its values in QVariant, which needs this declaration ahead of the first
// addColumn<WindowOf>() and outside the unnamed namespace.
Q_DECLARE_METATYPE(WindowOf)

class TestModalWindows : public QObject
{
    Q_OBJECT

    QTemporaryDir sandbox;
    SettingsSandbox settings;
    std::unique_ptr<MessageBoxAnswerer> answerer;

private slots:
    void initTestCase()
    {
        QVERIFY(sandbox.isValid());
        QVERIFY(settings.isValid());
        QVERIFY(QDir().mkpath(sandbox.filePath("terrains")));
        // One terrain gives every key an entry to act on, and is the count that ListFolder later
        // waits for.
        QVERIFY(WriteFile(sandbox.filePath("terrains/a.ter"), UniformTerrain(40)));
        answerer = std::make_unique<MessageBoxAnswerer>(
            [](const MessageBoxRequest &) { return QMessageBox::Ok; });
    }

    void cleanupTestCase() { answerer.reset(); }

    void centredOnTheMainWindowsScreen_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<WindowOf>("window");
        // The explicit WindowOf matters because a streamed value must have exactly its column's
        // type. The written return type keeps the lambda from returning the window by value.
        QTest::newRow("viewer") << int(Qt::Key_Return) << int(Qt::NoModifier)
                                << WindowOf([](const ProgramWindows &w) -> QWidget & {
                                       return w.Viewer();
                                   });
        QTest::newRow("information")
            << int(Qt::Key_F1) << int(Qt::NoModifier)
            << WindowOf([](const ProgramWindows &w) -> QWidget & { return w.Info(); });
        QTest::newRow("rename") << int(Qt::Key_F2) << int(Qt::NoModifier)
                                << WindowOf([](const ProgramWindows &w) -> QWidget & {
                                       return w.Rename();
                                   });
        QTest::newRow("warning") << int(Qt::Key_O) << int(Qt::ControlModifier)
                                 << WindowOf([](const ProgramWindows &w) -> QWidget & {
                                        return w.Warning();
                                    });
    }

    void centredOnTheMainWindowsScreen()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(WindowOf, window);
        const QList<QScreen *> screens = QGuiApplication::screens();
        // A failed check returns from the test, so screens[1] is not read on a platform with fewer
        // screens.
        QVERIFY2(screens.size() == 2, "the test needs the two offscreen screens it configures");
        const QRect right = screens[1]->availableGeometry();

        ProgramWindows windows;
        // A Terragen window is open, so that Open With Terragen warns.
        windows.Main().SetTerragenAsks({ [](const std::function<bool(const QString &)> &callback) {
                                            callback(QStringLiteral("Terragen  - scene"));
                                        },
            {} });
        // Near the right screen's top-left corner, away from its centre.
        windows.Main().move(right.topLeft() + QPoint(40, 30));
        // The move comes before the show, so the window first appears on the right screen, at
        // (1064, 30) if all of that screen is available.
        ShowBrowser(windows.Main());
        QVERIFY(ListFolder(windows.Main(), sandbox.filePath("terrains"), 1));
        QCOMPARE(windows.Main().screen(), screens[1]);

        QWidget &modal = window(windows);
        QRect frame;
        // The modal window holds up keyClick until it closes, so the reading and the closing have
        // to be arranged beforehand.
        WhenShown user(modal, [&] {
            frame = modal.frameGeometry();
            modal.close();
        });
        auto *grid = BrowserGrid(windows.Main());
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

        // Had the window not been shown, frame would still be an empty rectangle and its centre
        // would mean nothing.
        QCOMPARE(user.shown, 1);
        // Within a pixel: an odd difference of sizes cannot be halved exactly.
        const QPoint offset = frame.center() - right.center();
        // For example, a frame 401 wide on a screen 1280 wide has 879 pixels to spare: a left
        // margin of 439 gives an offset of 0, one of 440 an offset of 1.
        QVERIFY2(qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1,
            qPrintable(QStringLiteral("frame %1,%2 %3x%4 is off the centre by %5,%6")
                           .arg(frame.x())
                           .arg(frame.y())
                           .arg(frame.width())
                           .arg(frame.height())
                           .arg(offset.x())
                           .arg(offset.y())));
    }
};

int main(int argc, char **argv)
{
    // The offscreen platform (as the tests run) is given the two screens.
    QTemporaryDir configuration;
    const QString screens = configuration.filePath("screens.json");
    // The platform plugin reads this variable while QApplication is constructed, so it has to
    // change before that. Only the plain value is replaced; another platform, or offscreen with
    // its own parameters, stays as it is.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen") {
        if (!WriteFile(screens, TwoScreens))
            qFatal("cannot write %s", qPrintable(screens));
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens));
    }
    QApplication app(argc, argv);
    TestModalWindows test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_modalwindows.moc"
