#include "browser/MainForm.h"

#include "browser/GridGeometry.h"

#include "controls/DrawGrid.h"
#include "controls/ShellTree.h"
#include "controls/StatusPanels.h"
#include "platform/Registry.h"
#include "tests/common/BrowserWindow.h"
#include "tests/common/MessageBoxAnswerer.h"
#include "tests/common/SettingsSandbox.h"
#include "tests/common/TerrainFolders.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace fixtures;

// The browser window's layout as the window is resized and the splitter dragged.
class TestBrowserLayout : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> sandbox;
    std::unique_ptr<SettingsSandbox> settings;
    std::unique_ptr<MessageBoxAnswerer> answerer;
    QString folder;

    // The browser at its first start, shown and listing the folder of n terrains.
    std::unique_ptr<TfrmMain> Open(int files)
    {
        NumberedFolder(folder, files);
        auto form = std::make_unique<TfrmMain>();
        ShowBrowser(*form);
        if (!ListFolder(*form, folder, files))
            qFatal("the folder was never listed");
        return form;
    }

    // Sends a mouse event to the splitter's handle as the user's pointer would, at a point on
    // the screen: the handle moves under the pointer while it is dragged.
    static void Mouse(QWidget *handle, QEvent::Type type, QPoint onScreen, Qt::MouseButtons buttons)
    {
        QMouseEvent event(
            type, handle->mapFromGlobal(onScreen), onScreen, Qt::LeftButton, buttons, {});
        QApplication::sendEvent(handle, &event);
    }

private slots:
    void init()
    {
        sandbox = std::make_unique<QTemporaryDir>();
        QVERIFY(sandbox->isValid());
        settings.reset();
        settings = std::make_unique<SettingsSandbox>();
        QVERIFY(settings->isValid());
        folder = sandbox->filePath("terrains");
        QVERIFY(QDir().mkpath(folder));
        answerer = std::make_unique<MessageBoxAnswerer>([](const MessageBoxRequest &request) {
            qWarning("unexpected box: %s", qPrintable(request.text));
            return QMessageBox::Ok;
        });
    }

    void cleanup() { answerer.reset(); }

    // The folder panel's design text is the root; the first listing replaces it.
    void folderPanelShowsTheRootUntilTheFirstListing()
    {
        {
            TRegistry registry;
            QVERIFY(registry.OpenKey(OrvanelKey, true));
            for (const char *name : { "ShowRaw", "FlipVert" })
                registry.WriteBool(name, true);
            for (const char *name : { "x", "y" })
                registry.WriteInteger(name, 0);
            registry.WriteInteger("Width", 529);
            registry.WriteInteger("Height", 424);
            registry.WriteInteger("TreeWidth", 201);
            registry.WriteString("LastDir", folder);
        }
        TfrmMain form;
        QCOMPARE(BrowserPanels(form)->panelText(0), QString("/"));
        QCOMPARE(BrowserPanels(form)->panelText(1), QString("0 Terrains"));
        form.show();
        QTRY_COMPARE(BrowserPanels(form)->panelText(0), folder);
    }

    // Whatever the window's width does, the tree keeps its width and the grid takes the change;
    // the close stores the tree's width unchanged.
    void treeKeepsItsWidth()
    {
        auto form = Open(2);
        QCOMPARE(BrowserTree(*form)->width(), 201);
        for (const QSize size : { QSize(640, 480), QSize(1100, 480), QSize(700, 600) }) {
            form->resize(size);
            QCOMPARE(BrowserTree(*form)->width(), 201);
        }
        form->showMaximized();
        QTRY_VERIFY(form->isMaximized());
        QCOMPARE(BrowserTree(*form)->width(), 201);
        form->showNormal();
        form->close();
        TRegistry registry;
        QVERIFY(registry.OpenKey(OrvanelKey, false));
        QCOMPARE(registry.ReadInteger("TreeWidth"), 201);
    }

    void columnsFollowTheWindowsWidth_data()
    {
        QTest::addColumn<int>("clientWidth");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        // k columns fit from a client width of 97 k + 1.
        QTest::newRow("194") << 194 << 1 << 3;
        QTest::newRow("195") << 195 << 2 << 2;
        QTest::newRow("291") << 291 << 2 << 2;
        QTest::newRow("292") << 292 << 3 << 1;
    }

    // Resizing the window lays the grid out again; panel 0 stays 100 pixels narrower than the
    // window.
    void columnsFollowTheWindowsWidth()
    {
        QFETCH(int, clientWidth);
        QFETCH(int, columns);
        QFETCH(int, rows);
        auto form = Open(3);
        // What the window has beside the grid's client area: the tree, the splitter, frames.
        const int besides = form->width() - BrowserGrid(*form)->clientWidth();
        form->resize(besides + clientWidth, 500);
        QCOMPARE(BrowserGrid(*form)->clientWidth(), clientWidth);
        QCOMPARE(BrowserGrid(*form)->colCount(), columns);
        QCOMPARE(BrowserGrid(*form)->rowCount(), rows);
        QCOMPARE(BrowserPanels(*form)->panelWidth(0), form->width() - 100);
        QCOMPARE(BrowserTree(*form)->width(), 201);
    }

    void columnsFollowTheWidthAfterAStartUpErrorBox_data()
    {
        QTest::addColumn<QString>("missing");
        // Each is read after the tree was pointed at the folder, so the folder's listing comes
        // while the box is open; a missing position keeps the designed size, a missing tree
        // width the designed tree.
        for (const char *name : { "ShowRaw", "x", "Width", "TreeWidth" })
            QTest::newRow(name) << QString(name);
    }

    // The tree's change comes 50 ms after the start points it at the folder: with a value
    // missing that is inside the error box's loop, before the window has ever been shown. Once
    // the box is answered and the window shows, the grid's columns are those its width holds.
    void columnsFollowTheWidthAfterAStartUpErrorBox()
    {
        QFETCH(QString, missing);
        NumberedFolder(folder, 4);
        {
            TRegistry registry;
            QVERIFY(registry.OpenKey(OrvanelKey, true));
            registry.WriteString("LastDir", folder);
            const QList<std::pair<QString, int>> values { { "ShowRaw", 1 }, { "FlipVert", 1 },
                { "x", 40 }, { "y", 40 }, { "Width", 529 }, { "Height", 424 },
                { "TreeWidth", 201 } };
            for (const auto &[name, value] : values) {
                if (name != missing)
                    registry.WriteInteger(name, value);
            }
        }

        bool listedInsideTheBox = false;
        QString boxText;
        answerer->setAnswer([&](const MessageBoxRequest &request) {
            boxText = request.text;
            // As a user who takes a moment to read the box.
            listedInsideTheBox = QTest::qWaitFor([] {
                for (QWidget *window : QApplication::topLevelWidgets()) {
                    if (auto *browser = qobject_cast<TfrmMain *>(window))
                        return browser->Files().size() == 4;
                }
                return false;
            });
            return QMessageBox::Ok;
        });
        TfrmMain form;
        QCOMPARE(boxText, QString("Failed to get data for '%1'").arg(missing));
        QVERIFY(listedInsideTheBox);
        ShowBrowser(form);

        const int clientWidth = BrowserGrid(form)->clientWidth();
        QVERIFY2(clientWidth >= 2 * 97 + 1, qPrintable(QString::number(clientWidth)));
        const GridCounts counts = GridSize(4, clientWidth);
        QCOMPARE(BrowserGrid(form)->colCount(), counts.columns);
        QCOMPARE(BrowserGrid(form)->rowCount(), counts.rows);
        QCOMPARE(BrowserPanels(form)->panelWidth(0), form.width() - 100);
    }

    // The panes follow the splitter while it is dragged; the columns are laid out again when
    // the button is let go.
    void splitterDragLaysOutOnRelease()
    {
        auto form = Open(5);
        const int besides = form->width() - BrowserGrid(*form)->clientWidth();
        form->resize(besides + 291, 500);
        QCOMPARE(BrowserGrid(*form)->colCount(), 2);
        QSplitterHandle *handle = form->findChild<QSplitter *>("splMain")->handle(1);
        const QPoint grip = handle->mapToGlobal(handle->rect().center());

        Mouse(handle, QEvent::MouseButtonPress, grip, Qt::LeftButton);
        Mouse(handle, QEvent::MouseMove, grip - QPoint(60, 0), Qt::LeftButton);
        Mouse(handle, QEvent::MouseMove, grip - QPoint(110, 0), Qt::LeftButton);
        QCOMPARE(BrowserTree(*form)->width(), 201 - 110);
        QCOMPARE(BrowserGrid(*form)->clientWidth(), 291 + 110);
        QCOMPARE(BrowserGrid(*form)->colCount(), 2);

        Mouse(handle, QEvent::MouseButtonRelease, grip - QPoint(110, 0), Qt::NoButton);
        QCOMPARE(BrowserGrid(*form)->colCount(), 4);
        QCOMPARE(BrowserGrid(*form)->rowCount(), 2);

        // The tree keeps the width it was dragged to when the window is resized again.
        form->resize(form->width() + 50, 500);
        QCOMPARE(BrowserTree(*form)->width(), 91);
    }
};

QTEST_MAIN(TestBrowserLayout)
#include "tst_browserlayout.moc"
