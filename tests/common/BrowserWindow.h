#pragma once

#include "browser/MainForm.h"
#include "controls/DrawGrid.h"
#include "controls/ShellTree.h"
#include "controls/StatusPanels.h"

#include <QDir>
#include <QTest>

// The browser window's parts as the tests reach them, and the waits before a test may look.

inline DrawGrid *BrowserGrid(const TfrmMain &form)
{
    return form.findChild<DrawGrid *>("dgdThumbs");
}

inline ShellTree *BrowserTree(const TfrmMain &form)
{
    return form.findChild<ShellTree *>("tvwFolders");
}

inline StatusPanels *BrowserPanels(const TfrmMain &form)
{
    return form.findChild<StatusPanels *>("sbrDirectory");
}

// Shows the browser and waits until it is on the screen; a browser that never shows ends the
// test program, since nothing after it could mean anything.
inline void ShowBrowser(TfrmMain &form)
{
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        qFatal("the browser never showed");
}

// Points the tree at the folder and waits until the folder panel names it and its listing and
// every thumbnail are made, those that workers make included.
inline bool ListFolder(TfrmMain &form, const QString &folder, int files, int timeout = 10000)
{
    BrowserTree(form)->setSelectedPath(folder);
    return QTest::qWaitFor(
        [&] {
            return BrowserPanels(form)->panelText(0) == QDir::toNativeSeparators(folder)
                && form.Files().size() == files
                && form.Thumbnails().count() == files && form.ThumbnailsToCome() == 0;
        },
        timeout);
}
