/*
 * Runs the program's windows as a wired set, gives them keys and mouse clicks through the
 * thumbnail grid, and checks what opens, what is shown and what is stored. Before each test,
 * init() renews the sandboxes, the message box answerer, the counters and the answers to Open With
 * Terragen. A test makes a folder, has Start() build the windows and wait for the listing, arms a
 * WhenShown on a window it expects, and calls Give() with an input. What the callbacks of init()
 * gather lets a test also prove that nothing was asked.
 */
#include "app/ProgramWindows.h"
#include "browser/MainForm.h"
#include "browser/TerragenCommand.h"
#include "controls/DrawGrid.h"
#include "controls/ShellTree.h"
#include "controls/StatusPanels.h"
#include "dialogs/FolderDialog.h"
#include "dialogs/InfoForm.h"
#include "dialogs/RenameForm.h"
#include "dialogs/WarningForm.h"
#include "platform/RegStore.h"
#include "platform/Registry.h"
#include "tests/common/BrowserWindow.h"
#include "tests/common/MessageBoxAnswerer.h"
#include "tests/common/SettingsSandbox.h"
#include "tests/common/TerrainFolders.h"
#include "tests/common/WhenShown.h"
#include "viewer/PaintBox.h"
#include "viewer/ViewerForm.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace fixtures;

namespace {

// The order counts: Give() makes the cell current for every value up to CtrlO, so keys belong
// before DoubleClick and mouse inputs from there on.
enum class Input { F1, Return, KeypadEnter, Delete, F2, CtrlO, DoubleClick, RightClick, ViewItem };

// Everything the settings file holds ahead of its first value. The close test writes it alone and
// expects the values directly after it.
const QByteArray SettingsHeader = "Windows Registry Editor Version 5.00\n\n"
                                  "[HKEY_CURRENT_USER\\Software\\Orvanel]\n";

// A raw heightmap whose first 128 rows are bright and the rest dark.
QByteArray HalfBrightRaw()
{
    // One byte for each height, 257 to a row: 32896 bright bytes and 33153 dark ones make 66049,
    // which is 257 x 257.
    return QByteArray(128 * 257, char(200)) + QByteArray(129 * 257, char(20));
}

} // namespace

Q_DECLARE_METATYPE(Input)

// The program's five windows as the program wires them, driven as the user drives them.
class TestProgramWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> sandbox;
    std::unique_ptr<SettingsSandbox> sandboxSettings;
    // The message boxes asked for in the running test, in order; the answerer made in init() fills
    // it.
    QList<MessageBoxRequest> boxes;
    std::unique_ptr<MessageBoxAnswerer> answerer;
    // How often the list of open windows was asked for; the next counter does the same for the
    // folder dialog.
    int looks = 0;
    int foldersAsked = 0;
    // What Open With Terragen asks of the system, as the test answers it.
    TerragenAsks asks;

    // The file itself, so that a test can replace or read its raw text without going through
    // TRegistry.
    QString SettingsFile() const
    {
        return sandboxSettings->configFolder() + "/Orvanel/registry.reg";
    }

    QString Folder(const QString &name, const QList<FolderFile> &files)
    {
        return MakeFolder(sandbox->filePath(name), files);
    }

    // Builds the windows over the folder and returns once the given number of files is listed.
    // Other files do not count, so a folder holding just a text file is started with 0. A failure
    // is fatal because QVERIFY cannot be used in a function that returns a value.
    std::unique_ptr<ProgramWindows> Start(const QString &folder, int files)
    {
        auto windows = std::make_unique<ProgramWindows>();
        windows->Main().SetTerragenAsks(asks);
        ShowBrowser(windows->Main());
        if (!ListFolder(windows->Main(), folder, files))
            qFatal("the folder was never listed");
        return windows;
    }

    static DrawGrid *Grid(const ProgramWindows &windows) { return BrowserGrid(windows.Main()); }

    // The input as the user gives it on the grid: a key with cell (col, row) made current
    // first, the mouse on that cell.
    static void Give(const ProgramWindows &windows, Input input, int col, int row)
    {
        DrawGrid *grid = Grid(windows);
        grid->setFocus();
        // Mouse inputs leave the current cell alone, so the click itself has to select. The result
        // is not checked, which lets Give() serve an empty folder too.
        if (input <= Input::CtrlO)
            grid->setCurrentCell(col, row);
        const QPoint at = grid->cellRect(col, row).center();
        auto *menu = windows.Main().findChild<QMenu *>("pmuThumbs");
        switch (input) {
        case Input::F1:
            return QTest::keyClick(grid, Qt::Key_F1);
        case Input::Return:
            return QTest::keyClick(grid, Qt::Key_Return);
        case Input::KeypadEnter:
            return QTest::keyClick(grid, Qt::Key_Enter, Qt::KeypadModifier);
        case Input::Delete:
            return QTest::keyClick(grid, Qt::Key_Delete);
        case Input::F2:
            return QTest::keyClick(grid, Qt::Key_F2);
        case Input::CtrlO:
            return QTest::keyClick(grid, Qt::Key_O, Qt::ControlModifier);
        case Input::DoubleClick:
            // This first click makes the cell current, as the user's would, before the
            // double-click acts on it.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
            return QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        case Input::RightClick:
            return QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, at);
        case Input::ViewItem: {
            // The popup opens at the right-click; the user clicks its View item.
            auto *view = windows.Main().findChild<QAction *>("pmiView");
            // Armed before the right-click, because the popup shows while that click is handled.
            // The item's rectangle is asked for in the handler, when the menu is on screen and
            // laid out.
            WhenShown user(*menu, [menu, view] {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(view).center());
            });
            return QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, at);
        }
        }
    }

private slots:
    void init()
    {
        sandbox = std::make_unique<QTemporaryDir>();
        QVERIFY(sandbox->isValid());
        // Ends the old sandbox before the next is built. The assignment alone would construct the
        // new one first and run the old one's destructor after it.
        sandboxSettings.reset();
        sandboxSettings = std::make_unique<SettingsSandbox>();
        QVERIFY(sandboxSettings->isValid());
        boxes.clear();
        // Takes Yes wherever a box offers it, so a command that asks for confirmation goes ahead
        // instead of being held back by the answer.
        answerer = std::make_unique<MessageBoxAnswerer>([this](const MessageBoxRequest &request) {
            boxes.append(request);
            return request.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
        });
        // A Terragen window is open, so a command that went on would warn.
        looks = 0;
        foldersAsked = 0;
        // The first function reports a single title and counts the call; the second counts and
        // returns false, leaving its second argument untouched.
        asks = { [this](const std::function<bool(const QString &)> &callback) {
                    ++looks;
                    callback(QStringLiteral("Terragen  - scene"));
                },
            [this](const QString &, QString &) {
                ++foldersAsked;
                return false;
            } };
    }

    // The windows are locals of the tests, so they are gone by now and boxes were answered
    // throughout their lives.
    void cleanup() { answerer.reset(); }

    void browserCaption()
    {
        auto windows = Start(Folder("caption", { { "a.ter", UniformTerrain(40) } }), 1);
        QCOMPARE(windows->Main().windowTitle(), QString("Orvanel 0.812"));
    }

    // The close stores the twelve values in their order, the viewer's four as the viewer holds
    // them (clamped, and Booleans as 0 or 1), all in one durable change of the file that is on
    // disk when the close returns; the next start restores the window's place.
    void twelveValuesAtClose()
    {
        const QString folder = Folder("close", { { "a.ter", UniformTerrain(40) } });
        {
            // The block ends this registry object before the program starts and reads the values.
            TRegistry registry;
            QVERIFY(registry.OpenKey(OrvanelKey, true));
            registry.WriteString("LastDir", folder);
            // Below the slider's lowest position, so the viewer holds -255 and that is what the
            // close stores.
            registry.WriteInteger("GlobalWaterLevel", -300);
            // A 2 is neither of the two Boolean values: it reads as checked and goes back as 1.
            // The same holds for the other two values given as 2.
            registry.WriteInteger("ReliefEffect", 2);
            registry.WriteBool("ScaledWater", false);
            registry.WriteInteger("RealTimeWater", 2);
            registry.WriteInteger("ShowRaw", 2);
            registry.WriteBool("FlipVert", false);
            registry.WriteInteger("x", 30);
            registry.WriteInteger("y", 40);
            registry.WriteInteger("Width", 600);
            registry.WriteInteger("Height", 450);
            registry.WriteInteger("TreeWidth", 180);
            registry.WriteBool("NoShowWarning", false);
        }
        auto windows = Start(folder, 1);
        QCOMPARE(windows->Viewer().findChild<QSlider *>("trkWaterLevel")->value(), -255);
        QVERIFY(windows->Viewer().findChild<QAction *>("mmiReliefEffect")->isChecked());
        windows->Main().move(130, 90);
        windows->Main().resize(640, 480);
        // The whole window's size, its frame included, is what is stored.
        const QSize outer = windows->Main().frameGeometry().size();
        // Eight hexadecimal digits, as the file writes a number: 640 becomes 00000280. The sizes
        // need it because the frame's share is known only at run time.
        const auto dword
            = [](int value) { return QString::number(value, 16).rightJustified(8, u'0'); };
        // Emptied, so that the file holds what the close writes, in the order it writes it.
        QVERIFY(WriteFile(SettingsFile(), SettingsHeader));
        // The counters are running totals, so the difference around the close leaves out the
        // writes made before it.
        const RegStore::DiskWrites before = RegStore::DiskWritesSoFar();
        windows->Main().close();
        const RegStore::DiskWrites after = RegStore::DiskWritesSoFar();
        QCOMPARE(after.rewrites - before.rewrites, 1);
        QCOMPARE(after.fileSyncs - before.fileSyncs, 1);
        QCOMPARE(after.folderSyncs - before.folderSyncs, 1);

        QFile settings(SettingsFile());
        QVERIFY(settings.open(QIODevice::ReadOnly));
        // Comparing the whole text makes an extra, missing or misplaced value fail. The numbers
        // are the ones set above: -255 is ffffff01 in 32 bits, 130 is 82, 90 is 5a and the tree's
        // 180 is b4. NoShowWarning is absent, since the close does not write it.
        QCOMPARE(QString::fromUtf8(settings.readAll()),
            QString::fromUtf8(SettingsHeader) + "\"LastDir\"=\"" + folder
                + "\"\n"
                  "\"GlobalWaterLevel\"=dword:ffffff01\n"
                  "\"ReliefEffect\"=dword:00000001\n"
                  "\"ScaledWater\"=dword:00000000\n"
                  "\"RealTimeWater\"=dword:00000001\n"
                  "\"ShowRaw\"=dword:00000001\n"
                  "\"FlipVert\"=dword:00000000\n"
                  "\"x\"=dword:00000082\n"
                  "\"y\"=dword:0000005a\n"
                  "\"Width\"=dword:"
                + dword(outer.width()) + "\n\"Height\"=dword:" + dword(outer.height())
                + "\n"
                  "\"TreeWidth\"=dword:000000b4\n"
                  "\"ShowOther\"=dword:00000000\n\n");
        QVERIFY(boxes.isEmpty());

        // The old set goes first, so that the two never exist side by side. Start() is not used
        // for the second run, so the test picks no folder and the window is measured as the
        // program itself placed it.
        windows.reset();
        windows = std::make_unique<ProgramWindows>();
        windows->Main().SetTerragenAsks(asks);
        windows->Main().show();
        QVERIFY(QTest::qWaitForWindowExposed(&windows->Main()));
        QCOMPARE(windows->Main().pos(), QPoint(130, 90));
        // size() leaves the frame out while the stored size includes it, so this holds only when
        // the restore takes the frame off again.
        QCOMPARE(windows->Main().size(), QSize(640, 480));
        QCOMPARE(BrowserTree(windows->Main())->width(), 180);
        QCOMPARE(windows->Viewer().WaterLevelPosition(), -255);
        QVERIFY(boxes.isEmpty());
    }

    void terrainInfoShowsTheSelectedFile()
    {
        const QString folder = Folder("info",
            { { "a.ter", UniformTerrain(40) },
                { "b.ter",
                    TerrainBytes(
                        33, 17, [](int, int) { return 0; }, -1, 256, 100) } });
        auto windows = Start(folder, 2);
        // The second file is chosen, so a window that read the first entry would show other texts.
        Grid(*windows)->setCurrentCell(1, 0);
        QStringList shown;
        // The labels are read while the window is open, and the button then closes it. If it never
        // opened, the list stays empty and the comparison fails.
        WhenShown user(windows->Info(), [&] {
            for (const char *label : { "lblFilename", "lblxPts", "lblyPts", "lblMinAlt" })
                shown << windows->Info().findChild<QLabel *>(label)->text();
            QTest::mouseClick(windows->Info().findChild<QPushButton *>("btnOk"), Qt::LeftButton);
        });
        Give(*windows, Input::F1, 1, 0);
        QCOMPARE(shown,
            (QStringList {
                "Filename: b.ter", "X Points: 33", "Y Points: 17", "Min. altitude: -28.000" }));
        QVERIFY(!windows->Info().isVisible());
    }

    void viewOpensTheSelectedFile_data()
    {
        QTest::addColumn<Input>("input");
        QTest::newRow("double-click") << Input::DoubleClick;
        QTest::newRow("Return") << Input::Return;
        QTest::newRow("keypad Enter") << Input::KeypadEnter;
        QTest::newRow("the View item") << Input::ViewItem;
    }

    void viewOpensTheSelectedFile()
    {
        QFETCH(Input, input);
        const QString folder
            = Folder("view", { { "a.ter", UniformTerrain(40) }, { "b.raw", HalfBrightRaw() } });
        auto windows = Start(folder, 2);
        // Qt prints the keypad key as "Enter" and the main one as "Return", so the shortcut covers
        // just the keypad key; a row of its own tests Return.
        QCOMPARE(windows->Main().findChild<QAction *>("pmiView")->shortcut().toString(),
            QString("Enter"));
        // No relief and the water at its lowest: the preview shows the grey levels.
        windows->Viewer().findChild<QAction *>("mmiReliefEffect")->setChecked(false);

        // With Flip Vertical checked the file's first row is drawn at the top; the viewer asks
        // the browser at each load.
        for (const bool flip : { true, false }) {
            windows->Main().findChild<QAction *>("pmiFlipVert")->setChecked(flip);
            // Each pass starts from the first file, so the input itself has to lead to b.raw.
            QVERIFY(Grid(*windows)->setCurrentCell(0, 0));
            QString title;
            QImage preview;
            WhenShown user(windows->Viewer(), [&] {
                title = windows->Viewer().windowTitle();
                preview = windows->Viewer().findChild<PaintBox *>("pbxHeightmap")->grab().toImage();
                windows->Viewer().close();
            });
            Give(*windows, input, 1, 0);
            QCOMPARE(user.shown, 1);
            QCOMPARE(title, QString("Terrain Viewer - b.raw"));
            // Rows 10 and 246 lie equally far from the two edges, so a flip swaps them: one falls
            // in the bright part and the other in the dark. Only their order is compared, not the
            // exact greys.
            QCOMPARE(qGray(preview.pixel(128, 10)) > qGray(preview.pixel(128, 246)), flip);
        }
        QVERIFY(boxes.isEmpty());
    }

    // ViewItem has no row, because its click needs the popup, and the right-click row shows that
    // the popup stays shut.
    void emptyFolderCommandsDoNothing_data()
    {
        QTest::addColumn<Input>("input");
        QTest::newRow("F1") << Input::F1;
        QTest::newRow("Return") << Input::Return;
        QTest::newRow("keypad Enter") << Input::KeypadEnter;
        QTest::newRow("double-click") << Input::DoubleClick;
        QTest::newRow("right-click") << Input::RightClick;
        QTest::newRow("Del") << Input::Delete;
        QTest::newRow("F2") << Input::F2;
        QTest::newRow("Ctrl+O") << Input::CtrlO;
    }

    // No window opens, no box asks, no window list is looked through: the commands find no entry
    // at the current cell and read none.
    void emptyFolderCommandsDoNothing()
    {
        QFETCH(Input, input);
        // A file that is no terrain, so the folder has content on disk but lists nothing.
        const QString folder = Folder("empty", { { "notes.txt", "x" } });
        auto windows = Start(folder, 0);
        int opened = 0;
        // Arms a watcher that counts a window and closes it at once, so a command that wrongly
        // opens one ends in a failed count, not in a wait for the user.
        const auto count = [&opened](QWidget &window) {
            return std::make_unique<WhenShown>(window, [&opened, &window] {
                ++opened;
                window.close();
            });
        };
        // The watchers are kept in named variables so that they last through the input; an unnamed
        // one would be destroyed straight away and count nothing.
        const auto viewer = count(windows->Viewer());
        const auto info = count(windows->Info());
        const auto rename = count(windows->Rename());
        const auto warning = count(windows->Warning());
        const auto menu = count(*windows->Main().findChild<QMenu *>("pmuThumbs"));

        Give(*windows, input, 0, 0);

        QCOMPARE(opened, 0);
        QVERIFY(boxes.isEmpty());
        // Zero shows that Ctrl+O gave up before it looked for Terragen windows, though init() has
        // one ready to be found.
        QCOMPARE(looks, 0);
        QCOMPARE(foldersAsked, 0);
        QCOMPARE(windows->Main().Files(), QStringList());
    }
};

QTEST_MAIN(TestProgramWindows)
#include "tst_programwindows.moc"
