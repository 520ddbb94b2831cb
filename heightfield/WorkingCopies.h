#pragma once

#include <QFileInfoList>
#include <QString>

// The working copies Orvanel keeps in the temporary folder while it reads or fills a large
// heightfield, and while it writes an export, carry the id of the process that made them:
// "orvanel-fill-<pid>-XXXXXX". A process
// killed before it could remove its own leaves them behind; the next finds them by that id and
// removes them. Nothing named otherwise is ever touched.

// What a working copy is, and where: in the temporary folder, or hidden in the user's folder (an
// export written beside its target before it takes the target's name: ".orvanel-export-...").
enum class WorkingCopy { Fill, Rows, Export };

// A template for QTemporaryFile or QTemporaryDir: a working copy of the kind made by this
// process in the folder.
QString WorkingCopyTemplate(const QString &folder, WorkingCopy kind);

// The working copies in the folder of processes no longer running. Those of a running process,
// this one's too, are not among them.
QFileInfoList LeftWorkingCopies(const QString &folder);

// Removes the left working copies in the folder: files, and folders with all they hold.
void RemoveLeftWorkingCopies(const QString &folder);
