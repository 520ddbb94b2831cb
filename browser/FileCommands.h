#pragma once

#include <QString>

class QWidget;
class TfrmRename;

// True when the typed name holds a character that a file name cannot contain.
bool HasInvalidChar(const QString &name);

// One attempt at renaming the file at currentPath into folder, under the name typed in the
// rename dialog plus extension. True when the command is finished: renamed (newPath then holds
// the file's new path) or cancelled (newPath empty). False after a failure was reported, so that
// the user is asked again.
bool TryRename(TfrmRename &rename, const QString &folder, const QString &currentPath,
    const QString &extension, QString &newPath);

// Asks whether to delete the file at path for good and deletes it; a failure is reported in a
// box. True when the file is gone.
bool ConfirmAndDelete(QWidget *parent, const QString &path);

// Asks for a new name for the file at path in the rename dialog, starting from its name without
// the extension, until it is renamed or the dialog is cancelled. The new path, or "" when
// cancelled.
QString RenameInDialog(TfrmRename &rename, const QString &folder, const QString &path);
