#pragma once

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

// While a lister is set, Open With Terragen looks through its titles instead of the display's
// windows, so that a test decides what is open. An empty function looks at the display again.
void SetWindowTitleLister(WindowTitleLister lister);

// Open With Terragen for the terrain at terrainPath: when a Terragen window is open, first the
// warning (unless the user turned it off), which may cancel; then Terragen's folder, from the
// settings or asked for; then Terragen started with the terrain. Failures are reported in boxes.
void OpenWithTerragen(QWidget *parent, TfrmWarning *warning, const QString &terrainPath);
