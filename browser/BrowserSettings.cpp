/*
 * Carries the main window's state between runs through the registry: the folder, the menu choices,
 * the window's bounds and the tree's width. ReadSettings either loads an existing key into the
 * controls or, when there is none, creates it and stores defaults. WriteSettings saves the current
 * state under that same key and lets listeners add their values through a signal.
 */
#include "browser/BrowserSettings.h"

#include "ui_MainForm.h"

#include "browser/MainForm.h"
#include "controls/OuterBounds.h"
#include "heightfield/OtherHeightfields.h"
#include "platform/Registry.h"
#include "platform/SettingNames.h"
#include "platform/SystemPaths.h"
#include "viewer/ViewerSettings.h"

// The caller must already have opened the key, as the values go into whichever key the registry
// object has open.
void WriteFirstStartSettings(TRegistry &registry)
{
    WriteViewerSettings(registry);
    registry.WriteBool(SettingName::ShowRaw, true);
    registry.WriteBool(SettingName::FlipVert, true);
}

void TfrmMain::ReadSettings()
{
    TRegistry registry;
    if (registry.KeyExists(OrvanelKey)) {
        registry.OpenKey(OrvanelKey, false);
        ui->tvwFolders->setSelectedPath(registry.ReadString(SettingName::LastDir));
        ui->pmiShowRaw->setChecked(registry.ReadBool(SettingName::ShowRaw));
        ui->pmiFlipVert->setChecked(registry.ReadBool(SettingName::FlipVert));
        // The stored bounds are the whole window's, its frame included.
        auto *bounds = new OuterBounds(*this);
        bounds->setLeft(registry.ReadInteger(SettingName::X));
        bounds->setTop(registry.ReadInteger(SettingName::Y));
        bounds->setWidth(registry.ReadInteger(SettingName::Width));
        bounds->setHeight(registry.ReadInteger(SettingName::Height));
        const int treeWidth = registry.ReadInteger(SettingName::TreeWidth);
        // The second pane gets what the tree and the handle leave: a 1000-pixel window with a
        // 250-pixel tree and a 5-pixel handle gives 745. The lower bound of 0 keeps a tree wider
        // than the window from producing a negative size.
        ui->splMain->setSizes(
            { treeWidth, std::max(0, width() - treeWidth - ui->splMain->handleWidth()) });
        // Newer than the other values: a store without it shows no other heightfields.
        if (OtherHeightfieldsAvailable() && registry.ValueExists(SettingName::ShowOther))
            ui->pmiShowOther->setChecked(registry.ReadBool(SettingName::ShowOther));
    } else {
        // First start: the folder is the file-system root, and the viewer finds its defaults.
        registry.OpenKey(OrvanelKey, true);
        registry.WriteString(SettingName::LastDir, RootFolder());
        ui->tvwFolders->setSelectedPath(RootFolder());
        WriteFirstStartSettings(registry);
    }
    registry.CloseKey();
}

void TfrmMain::WriteSettings()
{
    TRegistry registry;
    registry.OpenKey(OrvanelKey, false);
    registry.WriteString(SettingName::LastDir, ui->tvwFolders->selectedPath());
    // Emitted while the key is still open, so directly connected receivers can write through the
    // same registry object; they must leave the key open for the writes below.
    emit WritingSettings(registry);
    registry.WriteBool(SettingName::ShowRaw, ui->pmiShowRaw->isChecked());
    registry.WriteBool(SettingName::FlipVert, ui->pmiFlipVert->isChecked());
    // For a top-level window x() and y() include the frame, as frameGeometry() does, which matches
    // the outer bounds that ReadSettings restores.
    registry.WriteInteger(SettingName::X, x());
    registry.WriteInteger(SettingName::Y, y());
    registry.WriteInteger(SettingName::Width, frameGeometry().width());
    registry.WriteInteger(SettingName::Height, frameGeometry().height());
    registry.WriteInteger(SettingName::TreeWidth, ui->tvwFolders->width());
    // Where other heightfields are unavailable the stored choice is left alone, so it is not
    // overwritten by a menu item that ReadSettings never set.
    if (OtherHeightfieldsAvailable())
        registry.WriteBool(SettingName::ShowOther, ui->pmiShowOther->isChecked());
    registry.CloseKey();
}
