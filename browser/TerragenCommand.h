#pragma once

#include <QString>

// Called for each top-level window's title: notes whether it is an open Terragen's window, and
// answers false (stop looking) once one is found.
bool EnumTerragenWindows(const QString &title);

// Whether the last look through the windows found Terragen; cleared before each look.
extern bool TerragenRunning;

// The full path of the entry named terragen.exe (in any letter case) in folder, or "" when the
// folder holds none. An empty folder means the root folder.
QString FindTerragenProgram(const QString &folder);
