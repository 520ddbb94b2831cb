#include "app/ProgramWindows.h"

#include "browser/MainForm.h"
#include "dialogs/InfoForm.h"
#include "dialogs/MessageBox.h"
#include "dialogs/RenameForm.h"
#include "dialogs/WarningForm.h"
#include "landscape/LandscapeForm.h"
#include "platform/Registry.h"
#include "viewer/ViewerForm.h"

ProgramWindows::ProgramWindows()
    : frmMain(std::make_unique<TfrmMain>())
{
    if (const QString kept = TakeDamagedSettingsNotice(); !kept.isEmpty())
        ShowErrorBox(QStringLiteral("The settings file could not be read, so Orvanel starts with "
                                    "its first-start settings. The damaged file was kept as %1")
                         .arg(kept));
    frmViewer = std::make_unique<TfrmViewer>(frmMain.get());
    frmInfo = std::make_unique<TfrmInfo>(frmMain.get());
    frmWarning = std::make_unique<TfrmWarning>(frmMain.get());
    frmRename = std::make_unique<TfrmRename>(frmMain.get());
    frmLandscape = std::make_unique<TfrmLandscape>(frmViewer.get());

    frmMain->SetWindows(frmViewer.get(), frmInfo.get(), frmWarning.get(), frmRename.get());
    frmMain->SetLandscapeForm(frmLandscape.get());
    frmViewer->SetInfoForm(frmInfo.get());
    frmViewer->SetLandscapeForm(frmLandscape.get());
    frmViewer->SetFlipVerticalSource([main = frmMain.get()] { return main->FlipVertical(); });
}

ProgramWindows::~ProgramWindows() = default;
