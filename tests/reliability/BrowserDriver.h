#pragma once

#include "app/ProgramWindows.h"
#include "browser/MainForm.h"
#include "controls/DrawGrid.h"
#include "controls/ShellTree.h"
#include "dialogs/InfoForm.h"
#include "dialogs/RenameForm.h"
#include "dialogs/WarningForm.h"
#include "tests/common/RenameDriver.h"
#include "tests/common/WhenShown.h"
#include "viewer/PaintBox.h"
#include "viewer/ViewerForm.h"

#include <QAction>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

// The program's five windows, wired as the program wires them, and the few ways the reliability
// tests drive them.
struct Browser
{
    ProgramWindows windows;
    TfrmMain &main = windows.Main();
    TfrmViewer &viewer = windows.Viewer();
    TfrmRename &rename = windows.Rename();

    ShellTree *tree() { return main.findChild<ShellTree *>("tvwFolders"); }
    DrawGrid *grid() { return main.findChild<DrawGrid *>("dgdThumbs"); }
    void trigger(const char *action) { main.findChild<QAction *>(action)->trigger(); }

    // Points the tree at the folder and waits until its listing and every thumbnail are made.
    bool list(const QString &folder, int files)
    {
        tree()->setSelectedPath(folder);
        const QString prefix = folder + QLatin1Char('/');
        return QTest::qWaitFor(
            [&] {
                return main.Files().size() == files && main.Thumbnails().count() == files
                    && (files == 0 || main.Files().constFirst().startsWith(prefix));
            },
            20000);
    }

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
    browser->main.show();
    if (!QTest::qWaitForWindowExposed(&browser->main))
        qFatal("the browser never showed");
    return browser;
}

// The grey level of a thumbnail that is one level throughout, else -1.
inline int UniformLevel(const QImage &image)
{
    if (image.isNull())
        return -1;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const QRgb first = rgb.pixel(0, 0);
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x) {
            if (rgb.pixel(x, y) != first)
                return -1;
        }
    }
    return qRed(first) == qGreen(first) && qGreen(first) == qBlue(first) ? qRed(first) : -1;
}
