#pragma once

#include <QString>

class HeightfieldSource;
class QWidget;
class TfrmRename;
struct OtherHeightfieldParts;

// True when the typed name holds a character that a file name cannot contain.
bool HasInvalidChar(const QString &name);

// One attempt at renaming the source's file with its parts into folder, under the name typed in
// the rename dialog plus extension. True when the command is finished: renamed (newPath then
// holds the file's new path) or cancelled (newPath empty). False after a failure or a name the
// file cannot take was reported, so that the user is asked again.
bool TryRename(TfrmRename &rename, const QString &folder, const HeightfieldSource &source,
    const OtherHeightfieldParts &parts, const QString &extension, QString &newPath);

// Asks whether to delete the file at path for good and deletes it; a failure is reported in a
// box. A VRT mosaic of the folder that reads the file is named in a question first. True when
// the file is gone.
bool ConfirmAndDelete(QWidget *parent, const QString &path);

// Asks for a new name for the file at path in the rename dialog, starting from its name without
// the extension, until it is renamed or the dialog is cancelled; a VRT mosaic of the folder that
// reads the file is named in a question first. The new path, or "" when cancelled.
QString RenameInDialog(
    QWidget *parent, TfrmRename &rename, const QString &folder, const QString &path);
