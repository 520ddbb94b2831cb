#include "OrvanelApplication.h"

#include "browser/MainForm.h"
#include "dialogs/InfoForm.h"
#include "dialogs/MessageBox.h"
#include "dialogs/RenameForm.h"
#include "dialogs/WarningForm.h"
#include "platform/Registry.h"
#include "viewer/ViewerForm.h"

#include <QFileInfo>

int main(int argc, char *argv[])
{
    OrvanelApplication app(argc, argv);

    // The windows are made once, in this order, each running its creation handler as it is
    // made: the browser writes the first start's defaults before the viewer reads them.
    TfrmMain frmMain;
    if (const QString kept = TakeDamagedSettingsNotice(); !kept.isEmpty())
        ShowErrorBox(QStringLiteral("The settings file could not be read, so Orvanel starts with "
                                    "its first-start settings. The damaged file was kept as %1")
                         .arg(kept));
    TfrmViewer frmViewer(&frmMain);
    TfrmInfo frmInfo(&frmMain);
    TfrmWarning frmWarning(&frmMain);
    TfrmRename frmRename(&frmMain);

    frmMain.SetWindows(&frmViewer, &frmInfo, &frmWarning, &frmRename);
    frmViewer.SetInfoForm(&frmInfo);
    frmViewer.SetFlipVerticalSource([&frmMain] { return frmMain.FlipVertical(); });

    // A folder or terrain named on the command line (as a file manager's "Open With" does) is
    // shown instead of the last folder.
    if (const QStringList arguments = app.arguments(); arguments.size() > 1)
        frmMain.ShowFolderOf(QFileInfo(arguments.at(1)).absoluteFilePath());

    frmMain.show();
    return app.exec();
}
