#pragma once

#include <QString>
#include <QStringList>

// Deleting and renaming a listed file. Both calls act on the name itself: a symbolic link is
// removed or renamed, never the file it points to.

// Removes the file for good (there is no recycle bin). False when it cannot be removed: the
// name is missing, the user lacks the rights, or the name is a folder.
bool DeleteTerrainFile(const QString &path);

// Removes every one of the files, going on past any that cannot be removed. False when any of
// them could not be.
inline bool DeleteFiles(const QStringList &files)
{
    bool all = true;
    for (const QString &file : files)
        all = DeleteTerrainFile(file) && all;
    return all;
}

// Gives the entry `from` the name `to`. A rename never replaces an entry that already has the
// new name: the file system refuses it in the same step as the rename, so no other program can
// slip a file in between a check and the move. Refused without touching anything: a file-name
// part of `to` (after its last '/') holding any of : * ? " < > |, the characters that Windows
// refuses in a name besides the folder separators, so names stay usable on a Windows share.
// False on any failure (new name taken, `from` missing, a folder of `to` missing, `to` on
// another file system); a false result leaves both names as they were.
bool MoveFileNoReplace(const QString &from, const QString &to);

// A name typed as on Windows, where a backslash separates folders: "sub\name" is the entry
// `name` in the subfolder `sub`. Callers map a typed name through this before they join it to a
// folder and hand it to MoveFileNoReplace, which takes '/' as its only separator.
QString WindowsNameToPath(const QString &typed);
