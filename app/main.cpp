#include "OrvanelApplication.h"

#include "browser/MainForm.h"
#include "dialogs/InfoForm.h"
#include "dialogs/MessageBox.h"
#include "dialogs/RenameForm.h"
#include "dialogs/WarningForm.h"
#include "platform/Registry.h"
#include "viewer/ViewerForm.h"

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

    frmMain.show();
    return app.exec();
}
