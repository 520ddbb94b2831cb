#pragma once

#include "app/ProgramWindows.h"
#include "browser/MainForm.h"
#include "controls/DrawGrid.h"
#include "controls/ShellTree.h"
#include "dialogs/InfoForm.h"
#include "dialogs/RenameForm.h"
#include "dialogs/WarningForm.h"
#include "tests/common/BrowserWindow.h"
#include "tests/common/RenameDriver.h"
#include "tests/common/WhenShown.h"
#include "viewer/PaintBox.h"
#include "viewer/ViewerForm.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// The program's five windows, wired as the program wires them, and the few ways the tests that
// need all of them drive them.
struct Browser
{
    ProgramWindows windows;
    TfrmMain &main = windows.Main();
    TfrmViewer &viewer = windows.Viewer();
    TfrmRename &rename = windows.Rename();

    ShellTree *tree() { return BrowserTree(main); }
    DrawGrid *grid() { return BrowserGrid(main); }
    void trigger(const char *action) { main.findChild<QAction *>(action)->trigger(); }

    // Points the tree at the folder and waits until its listing and every thumbnail are made; the
    // strange entries of the reliability tests may each take a while to give up on.
    bool list(const QString &folder, int files) { return ListFolder(main, folder, files, 20000); }

    void select(int index)
    {
        grid()->setCurrentCell(index % grid()->colCount(), index / grid()->colCount());
    }

    // What the viewer's preview shows for a listed file, opened as the user opens it: its cell
    // made current and Enter pressed on the grid. A null image when no viewer opened.
    QImage view(const QString &path)
    {
        const int index = int(main.Files().indexOf(path));
        if (index < 0)
            return {};
        select(index);
        grid()->setFocus();
        QImage shown;
        WhenShown answer(viewer, [&] {
            shown = viewer.findChild<PaintBox *>("pbxHeightmap")
                        ->grab()
                        .toImage()
                        .convertToFormat(QImage::Format_RGB32);
            viewer.close();
        });
        QTest::keyClick(grid(), Qt::Key_Return);
        return shown;
    }
};

inline std::unique_ptr<Browser> OpenBrowser()
{
    auto browser = std::make_unique<Browser>();
    ShowBrowser(browser->main);
    return browser;
}

// The windows with the browser shown and listing the folder, which holds the given number of
// files; a folder that is never listed ends the test program.
inline std::unique_ptr<Browser> OpenBrowser(const QString &folder, int files)
{
    auto browser = OpenBrowser();
    if (!browser->list(folder, files))
        qFatal("the folder was never listed");
    return browser;
}
