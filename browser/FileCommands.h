#pragma once

#include <QString>

class TfrmRename;

// True when the typed name holds a character that a file name cannot contain.
bool HasInvalidChar(const QString &name);

// One attempt at renaming the file at currentPath into folder, under the name typed in the
// rename dialog plus extension. True when the command is finished: renamed (newPath then holds
// the file's new path) or cancelled (newPath empty). False after a failure was reported, so that
// the user is asked again.
bool TryRename(TfrmRename &rename, const QString &folder, const QString &currentPath,
    const QString &extension, QString &newPath);
