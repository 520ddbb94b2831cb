#include "app/ProgramWindows.h"
#include "browser/MainForm.h"
#include "controls/DrawGrid.h"
#include "landscape/LandscapeForm.h"
#include "platform/Registry.h"
#include "tests/common/BrowserWindow.h"
#include "tests/common/MessageBoxAnswerer.h"
#include "tests/common/SettingsSandbox.h"
#include "tests/common/TerrainFolders.h"
#include "tests/common/WhenShown.h"
#include "tests/landscape/HillTerrain.h"
#include "viewer/ViewerForm.h"

#include <QAction>
#include <QMenu>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <memory>

using namespace fixtures;
using namespace hillterrain;

namespace {

QRgb Centre(const QImage &picture)
{
    return picture.pixel(picture.width() / 2, picture.height() / 2);
}

} // namespace

// The landscape window as the program wires it: F3 from the browser and from the viewer, the
// viewer's water, and its place stored when the program closes.
class TestLandscapeWiring : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> sandbox;
    std::unique_ptr<SettingsSandbox> settings;
    QStringList boxes;
    std::unique_ptr<MessageBoxAnswerer> answerer;

    std::unique_ptr<ProgramWindows> Start()
    {
        const QString folder = MakeFolder(sandbox->filePath("terrains"),
            { { "a.ter", HillTerrain() }, { "b.raw", UniformRaw(90) } });
        auto windows = std::make_unique<ProgramWindows>();
        ShowBrowser(windows->Main());
        if (!ListFolder(windows->Main(), folder, 2))
            qFatal("the folder was never listed");
        return windows;
    }

    static QAction *Item(const ProgramWindows &windows, const char *name)
    {
        return windows.Main().findChild<QAction *>(name);
    }

private slots:
    void init()
    {
        sandbox = std::make_unique<QTemporaryDir>();
        QVERIFY(sandbox->isValid());
        settings = std::make_unique<SettingsSandbox>();
        boxes.clear();
        answerer = std::make_unique<MessageBoxAnswerer>([this](const MessageBoxRequest &request) {
            boxes.append(request.text);
            return QMessageBox::Ok;
        });
    }

    void cleanup()
    {
        answerer.reset();
        settings.reset();
    }

    void popupItemFollowsView()
    {
        auto windows = Start();
        QAction *item = Item(*windows, "pmiLandscape");
        QVERIFY(item);
        QCOMPARE(item->text(), QString("View in &Perspective"));
        QCOMPARE(item->shortcut(), QKeySequence(Qt::Key_F3));
        const QList<QAction *> items = windows->Main().findChild<QMenu *>("pmuThumbs")->actions();
        QCOMPARE(items.value(items.indexOf(Item(*windows, "pmiView")) + 1), item);
    }

    void browserOpensTheSelectedFile_data()
    {
        QTest::addColumn<bool>("byMenu");
        QTest::newRow("F3") << false;
        QTest::newRow("the popup's item") << true;
    }

    // F3 or the item opens the window on the selected file, with the water where the viewer
    // has it; the browser stays usable.
    void browserOpensTheSelectedFile()
    {
        QFETCH(bool, byMenu);
        auto windows = Start();
        windows->Viewer().findChild<QSlider *>("trkWaterLevel")->setValue(-255);
        DrawGrid *grid = BrowserGrid(windows->Main());
        grid->setFocus();
        QVERIFY(grid->setCurrentCell(0, 0));
        if (byMenu) {
            auto *menu = windows->Main().findChild<QMenu *>("pmuThumbs");
            QAction *item = Item(*windows, "pmiLandscape");
            WhenShown user(*menu, [menu, item] {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
            });
            QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, grid->cellRect(0, 0).center());
        } else {
            QTest::keyClick(grid, Qt::Key_F3);
        }
        TfrmLandscape &landscape = windows->Landscape();
        QVERIFY(landscape.isVisible());
        QVERIFY(!landscape.isModal());
        QCOMPARE(landscape.windowTitle(), QString("Terrain Perspective - a.ter"));
        // The water at the top covers the hill.
        QVERIFY(!IsGrey(Centre(landscape.Picture())));
        QVERIFY(boxes.isEmpty());
    }

    // F3 in the viewer opens the viewed file; the landscape takes input while the viewer is
    // shown modally, and follows its water slider.
    void viewerOpensItsFile()
    {
        auto windows = Start();
        TfrmViewer &viewer = windows->Viewer();
        TfrmLandscape &landscape = windows->Landscape();
        QAction *item = viewer.findChild<QAction *>("mmiLandscape");
        QCOMPARE(item->shortcut(), QKeySequence(Qt::Key_F3));
        QString title;
        bool hillDry = false, hillFlooded = false;
        double turned = 0;
        WhenShown user(viewer, [&] {
            // The offscreen screen leaves the browser active under a modal window.
            QApplication::setActiveWindow(&viewer);
            if (!QTest::qWaitForWindowActive(&viewer)) {
                viewer.close();
                return;
            }
            QTest::keyClick(&viewer, Qt::Key_F3);
            title = landscape.windowTitle();
            hillDry = IsGrey(Centre(landscape.Picture()));
            viewer.findChild<QSlider *>("trkWaterLevel")->setValue(-255);
            hillFlooded = !IsGrey(Centre(landscape.Picture()));
            // Through the window system, which holds back input to windows a modal one blocks.
            QTest::keyClick(landscape.windowHandle(), Qt::Key_Right);
            turned = landscape.View().turn;
            viewer.close();
        });
        BrowserGrid(windows->Main())->setFocus();
        QVERIFY(BrowserGrid(windows->Main())->setCurrentCell(0, 0));
        QTest::keyClick(BrowserGrid(windows->Main()), Qt::Key_Return);
        QCOMPARE(user.shown, 1);
        QCOMPARE(title, QString("Terrain Perspective - a.ter"));
        QVERIFY(hillDry);
        QVERIFY(hillFlooded);
        QCOMPARE(turned, 15.0);
        // It stays open when the viewer closes; Esc closes it.
        QVERIFY(landscape.isVisible());
        QTest::keyClick(&landscape, Qt::Key_Escape);
        QVERIFY(!landscape.isVisible());
    }

    // An open landscape window closes with the program and stores its place and size.
    void programCloseStoresThePlace()
    {
        auto windows = Start();
        QVERIFY(BrowserGrid(windows->Main())->setCurrentCell(1, 0));
        BrowserGrid(windows->Main())->setFocus();
        QTest::keyClick(BrowserGrid(windows->Main()), Qt::Key_F3);
        TfrmLandscape &landscape = windows->Landscape();
        QCOMPARE(landscape.windowTitle(), QString("Terrain Perspective - b.raw"));
        landscape.resize(600, 420);
        QTRY_COMPARE(landscape.size(), QSize(600, 420));
        const QSize outer = landscape.frameGeometry().size();
        windows->Main().close();
        QVERIFY(!landscape.isVisible());
        TRegistry registry;
        QVERIFY(registry.OpenKey(OrvanelKey, false));
        QCOMPARE(registry.ReadInteger("PerspectiveWidth"), outer.width());
        QCOMPARE(registry.ReadInteger("PerspectiveHeight"), outer.height());
        QCOMPARE(registry.ReadInteger("PerspectiveX"), landscape.x());
        registry.CloseKey();
        QVERIFY(boxes.isEmpty());
    }
};

QTEST_MAIN(TestLandscapeWiring)
#include "tst_landscapewiring.moc"
