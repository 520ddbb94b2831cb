// The thumbnail popup's commands on the selected file.
#include "browser/MainForm.h"

#include "ui_MainForm.h"

#include "browser/EntryList.h"
#include "browser/FileCommands.h"
#include "browser/TerragenCommand.h"
#include "browser/ThumbnailWorkers.h"
#include "dialogs/TerrainForTerragen.h"
#include "sources/HeightfieldSource.h"

#include <QFileInfo>

void TfrmMain::pmuThumbsPopup()
{
    const int index = SelectedIndex();
    if (index >= TerrainFiles.size())
        return;
    const auto source = OpenHeightfieldSource(TerrainFiles.at(index));
    ui->pmiInformation->setEnabled(source->hasInformation());
    ui->pmiLoadWithTg->setEnabled(source->handedToTerragen());
    ui->pmiFlipVert->setEnabled(ui->pmiShowRaw->isChecked());
}

void TfrmMain::pmiLandscapeClick()
{
    const int index = SelectedIndex();
    if (HasEntry(index))
        emit LandscapeRequested(TerrainFiles.at(index), FlipVertical());
}

void TfrmMain::pmiInformationClick()
{
    const int index = SelectedIndex();
    if (index < TerrainFiles.size())
        emit InformationRequested(TerrainFiles.at(index));
}

void TfrmMain::pmiDeleteClick()
{
    const int index = SelectedIndex();
    if (!HasEntry(index))
        return;
    const QString path = TerrainFiles.at(index);
    const ThumbnailWorkers::Hold held(*Workers, path);
    if (!held.WaitForReaders(this) || !ConfirmAndDelete(this, path))
        return;
    // The list may have changed while the box was open (a load runs the message loop).
    if (const int at = int(TerrainFiles.indexOf(path)); at >= 0)
        RemoveEntry(TerrainFiles, imlThumbs, at);
    ShowChangedEntries();
}

void TfrmMain::pmiRenameClick()
{
    const int index = SelectedIndex();
    if (!HasEntry(index) || !frmRename)
        return;
    const QString path = TerrainFiles.at(index);
    const QString newPath = [&] {
        const ThumbnailWorkers::Hold held(*Workers, path);
        if (!held.WaitForReaders(this))
            return QString();
        return RenameInDialog(this, *frmRename, ui->tvwFolders->selectedPath(), path);
    }();
    const int at = int(TerrainFiles.indexOf(path));
    if (newPath.isEmpty() || at < 0)
        return;
    // The new name shows at once, in its place in the list; a file moved into another folder
    // leaves the list.
    if (QFileInfo(newPath).absolutePath() == QFileInfo(path).absolutePath()) {
        MoveEntry(TerrainFiles, imlThumbs, at, newPath,
            [this](const QString &file) { return ThumbnailOrRequest(file); });
        // A thumbnail still to come was asked for under the old name.
        const int to = int(TerrainFiles.indexOf(newPath));
        if (to < imlThumbs.count() && imlThumbs.image(to).isNull())
            Workers->request(newPath, ThumbnailRatio);
        ShowChangedEntries();
        // The selection follows the file to its new place.
        SelectEntry(to);
    } else {
        RemoveEntry(TerrainFiles, imlThumbs, at);
        ShowChangedEntries();
    }
}

void TfrmMain::pmiSaveAsTerrainClick()
{
    const int index = SelectedIndex();
    if (HasEntry(index))
        emit SaveAsTerrainRequested(TerrainFiles.at(index), FlipVertical());
}

void TfrmMain::pmiLoadWithTgClick()
{
    const int index = SelectedIndex();
    if (!HasEntry(index))
        return;
    // Terragen reads its own terrains alone: another heightfield is handed to it as one.
    const QString terrain = TerrainForTerragen(this, TerrainFiles.at(index));
    if (!terrain.isEmpty())
        OpenWithTerragen(this, frmWarning, terrain, Terragen);
}
