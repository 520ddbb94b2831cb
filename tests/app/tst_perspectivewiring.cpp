#include "app/ProgramWindows.h"
#include "browser/MainForm.h"
#include "controls/DrawGrid.h"
#include "dialogs/MessageBox.h"
#include "perspective/PerspectiveForm.h"
#include "platform/Registry.h"
#include "tests/common/BrowserWindow.h"
#include "tests/common/SettingsSandbox.h"
#include "tests/common/TerrainFolders.h"
#include "tests/common/WhenShown.h"
#include "tests/perspective/HillTerrain.h"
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

// The perspective window as the program wires it: F3 from the browser and from the viewer, the
// viewer's water, and its place stored when the program closes.
class TestPerspectiveWiring : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> sandbox;
    std::unique_ptr<SettingsSandbox> settings;
    QStringList boxes;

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
        SetMessageBoxAnswerer([this](const MessageBoxRequest &request) {
            boxes.append(request.text);
            return QMessageBox::Ok;
        });
    }

    void cleanup()
    {
        SetMessageBoxAnswerer(nullptr);
        settings.reset();
    }

    void popupItemFollowsView()
    {
        auto windows = Start();
        QAction *item = Item(*windows, "pmiPerspective");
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
            QAction *item = Item(*windows, "pmiPerspective");
            WhenShown user(*menu, [menu, item] {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
            });
            QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, grid->cellRect(0, 0).center());
        } else {
            QTest::keyClick(grid, Qt::Key_F3);
        }
        TfrmPerspective &perspective = windows->Perspective();
        QVERIFY(perspective.isVisible());
        QVERIFY(!perspective.isModal());
        QCOMPARE(perspective.windowTitle(), QString("Terrain Perspective - a.ter"));
        // The water at the top covers the hill.
        QVERIFY(!IsGrey(Centre(perspective.Picture())));
        QVERIFY(boxes.isEmpty());
    }

    // F3 in the viewer opens the viewed file; the perspective takes input while the viewer is
    // shown modally, and follows its water slider.
    void viewerOpensItsFile()
    {
        auto windows = Start();
        TfrmViewer &viewer = windows->Viewer();
        TfrmPerspective &perspective = windows->Perspective();
        QAction *item = viewer.findChild<QAction *>("mmiPerspective");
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
            title = perspective.windowTitle();
            hillDry = IsGrey(Centre(perspective.Picture()));
            viewer.findChild<QSlider *>("trkWaterLevel")->setValue(-255);
            hillFlooded = !IsGrey(Centre(perspective.Picture()));
            // Through the window system, which holds back input to windows a modal one blocks.
            QTest::keyClick(perspective.windowHandle(), Qt::Key_Right);
            turned = perspective.View().turn;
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
        QVERIFY(perspective.isVisible());
        QTest::keyClick(&perspective, Qt::Key_Escape);
        QVERIFY(!perspective.isVisible());
    }

    // An open perspective window closes with the program and stores its place and size.
    void programCloseStoresThePlace()
    {
        auto windows = Start();
        QVERIFY(BrowserGrid(windows->Main())->setCurrentCell(1, 0));
        BrowserGrid(windows->Main())->setFocus();
        QTest::keyClick(BrowserGrid(windows->Main()), Qt::Key_F3);
        TfrmPerspective &perspective = windows->Perspective();
        QCOMPARE(perspective.windowTitle(), QString("Terrain Perspective - b.raw"));
        perspective.resize(600, 420);
        QTRY_COMPARE(perspective.size(), QSize(600, 420));
        const QSize outer = perspective.frameGeometry().size();
        windows->Main().close();
        QVERIFY(!perspective.isVisible());
        TRegistry registry;
        QVERIFY(registry.OpenKey(OrvanelKey, false));
        QCOMPARE(registry.ReadInteger("PerspectiveWidth"), outer.width());
        QCOMPARE(registry.ReadInteger("PerspectiveHeight"), outer.height());
        QCOMPARE(registry.ReadInteger("PerspectiveX"), perspective.x());
        registry.CloseKey();
        QVERIFY(boxes.isEmpty());
    }
};

QTEST_MAIN(TestPerspectiveWiring)
#include "tst_perspectivewiring.moc"
