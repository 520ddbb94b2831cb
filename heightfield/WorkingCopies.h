#pragma once

#include <QString>

// The working copies Orvanel keeps in the temporary folder while it reads or fills a large
// heightfield carry the id of the process that made them: "orvanel-fill-<pid>-XXXXXX". A process
// killed before it could remove its own leaves them behind; the next finds them by that id and
// removes them. Nothing named otherwise is ever touched.

// A template for QTemporaryFile or QTemporaryDir: a working copy of the kind ("fill", "rows")
// made by this process in the folder.
QString WorkingCopyTemplate(const QString &folder, const char *kind);

// Removes the working copies in the folder (files, and folders with all they hold) of processes
// no longer running. Those of a running process, this one's too, stay.
void RemoveLeftWorkingCopies(const QString &folder);
