#pragma once

#include <QString>

// Starting Terragen with a terrain, without waiting for it. The program gets an argument
// vector, never a command line, so blanks and quotes in a path cannot split or end an argument.

struct LaunchResult
{
    bool started = false;
    QString error; // why the start failed, as one sentence for the user; empty once started
};

// Starts `program` with the arguments "/t" and the terrain's absolute path. On Windows it starts
// in Orvanel's own working folder, as WinExec starts a program; on Linux in the program's own
// folder. A program file whose first two bytes are "MZ" is a Windows program (an MS-DOS or
// PE executable) and is run by `wine` from $PATH, with the terrain path as Wine's Z: drive
// names it. Any other file counts as a native program, and must be executable by the user.
LaunchResult LaunchTerragen(const QString &program, const QString &terrainPath);

// The name under which a Windows program run by Wine sees a Linux path: Wine's Z: drive is the
// file-system root, so /home/a b/x.ter is Z:\home\a b\x.ter. A relative path is made absolute
// against the current folder first.
QString WinePath(const QString &unixPath);
