#pragma once

#include "dialogs/FolderDialog.h"

#include <QString>

#include <functional>

class QWidget;
class TfrmWarning;

// Called for each top-level window's title: notes whether it is an open Terragen's window, and
// answers false (stop looking) once one is found.
bool EnumTerragenWindows(const QString &title);

// Whether the last look through the windows found Terragen; cleared before each look.
extern bool TerragenRunning;

// The full path of the entry named terragen.exe (in any letter case) in folder, or "" when the
// folder holds none. An empty folder means the root folder.
QString FindTerragenProgram(const QString &folder);

// Calls back with each top-level window's title until the callback answers false.
using WindowTitleLister = std::function<void(const std::function<bool(const QString &)> &)>;

// What Open With Terragen asks of the system, which a test answers itself: the titles of the
// top-level windows (the display's when empty) and the folder the user chooses (in the folder
// dialog when empty).
struct TerragenAsks
{
    WindowTitleLister windowTitles;
    FolderChooser chooseFolder;
};

// Open With Terragen for the terrain at terrainPath: when a Terragen window is open, first the
// warning (unless the user turned it off), which may cancel; then Terragen's folder, from the
// settings or asked for; then Terragen started with the terrain. Failures are reported in boxes.
void OpenWithTerragen(QWidget *parent, TfrmWarning *warning, const QString &terrainPath,
    const TerragenAsks &asks = {});
