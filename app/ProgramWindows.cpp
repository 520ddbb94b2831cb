#include "app/ProgramWindows.h"

#include "browser/MainForm.h"
#include "dialogs/InfoForm.h"
#include "dialogs/MessageBox.h"
#include "dialogs/RenameForm.h"
#include "dialogs/SaveTerrainCommand.h"
#include "dialogs/SaveTerrainForm.h"
#include "dialogs/WarningForm.h"
#include "landscape/LandscapeForm.h"
#include "platform/Registry.h"
#include "viewer/ViewerForm.h"

#include <QCoreApplication>

#include <cstdlib>

ProgramWindows::ProgramWindows()
    : frmMain(std::make_unique<TfrmMain>())
{
    if (const QString kept = TakeDamagedSettingsNotice(); !kept.isEmpty())
        //: %1 is the path the damaged settings file was kept at
        ShowErrorBox(QCoreApplication::translate("ProgramWindows",
            "The settings file could not be read, so Orvanel starts with "
            "its first-start settings. The damaged file was kept as %1")
                         .arg(kept));
    frmViewer = std::make_unique<TfrmViewer>(frmMain.get());
    frmInfo = std::make_unique<TfrmInfo>(frmMain.get());
    frmWarning = std::make_unique<TfrmWarning>(frmMain.get());
    frmRename = std::make_unique<TfrmRename>(frmMain.get());
    frmLandscape = std::make_unique<TfrmLandscape>(frmViewer.get());
    frmSaveTerrain = std::make_unique<TfrmSaveTerrain>(frmMain.get());

    TfrmMain *main = frmMain.get();
    TfrmViewer *viewer = frmViewer.get();
    TfrmInfo *info = frmInfo.get();
    TfrmLandscape *landscape = frmLandscape.get();
    TfrmSaveTerrain *saveTerrain = frmSaveTerrain.get();
    main->SetDialogs(frmWarning.get(), frmRename.get());
    viewer->SetFlipVerticalSource([main] { return main->FlipVertical(); });

    // The browser's commands.
    QObject::connect(main, &TfrmMain::ViewRequested, viewer, &TfrmViewer::ViewTerrain);
    const auto showInformation
        = [info](const QString &path) { ShowTerrainInformation(*info, path); };
    QObject::connect(main, &TfrmMain::InformationRequested, info, showInformation);
    // The landscape's water stands where the viewer has it.
    QObject::connect(main, &TfrmMain::LandscapeRequested, landscape,
        [viewer, landscape](const QString &path, bool flipRaw) {
            landscape->ShowTerrain(path, flipRaw, std::abs(viewer->WaterLevelPosition()));
        });
    QObject::connect(main, &TfrmMain::WritingSettings, viewer, &TfrmViewer::WriteSettings);
    // An open landscape window closes with the program, and stores its place as it does.
    QObject::connect(main, &TfrmMain::Closing, landscape, [landscape] {
        if (landscape->isVisible())
            landscape->close();
    });

    // The viewer's commands, and its water, which the landscape shows too.
    QObject::connect(viewer, &TfrmViewer::InformationRequested, info, showInformation);
    QObject::connect(
        viewer, &TfrmViewer::LandscapeRequested, landscape, &TfrmLandscape::ShowTerrain);
    QObject::connect(
        viewer, &TfrmViewer::WaterLevelChanged, landscape, &TfrmLandscape::SetWaterLevel);
    QObject::connect(
        viewer, &TfrmViewer::ScaledWaterChanged, landscape, &TfrmLandscape::SetScaledWater);
    landscape->SetScaledWater(viewer->ScaledWaterChecked());

    // Save as Terrain, asked over the window that asks; the terrain saved shows in the list.
    const auto saveOver = [main, saveTerrain](QWidget *window) {
        return [window, main, saveTerrain](const QString &path, bool flipRaw) {
            const QString saved = SaveAsTerrain(window, *saveTerrain, path, flipRaw);
            if (!saved.isEmpty())
                main->ShowSavedFile(saved);
        };
    };
    QObject::connect(main, &TfrmMain::SaveAsTerrainRequested, main, saveOver(main));
    QObject::connect(viewer, &TfrmViewer::SaveAsTerrainRequested, viewer, saveOver(viewer));
}

// Defined here because deleting the windows needs their complete types, which the header only
// forward-declares.
ProgramWindows::~ProgramWindows() = default;
