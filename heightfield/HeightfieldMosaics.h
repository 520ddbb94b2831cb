#pragma once

#include <QStringList>

// A VRT mosaic refers to its tiles by name: renaming or deleting a tile leaves it unreadable.

// The VRTs of the folder of the files (all in one folder) that refer to any of them, by path,
// sorted by name. A VRT refers to a file when GDAL lists the file among the VRT's files, or when
// its XML names the file as a SourceFilename, which it does also where GDAL no longer opens it.
QStringList VrtsReferringTo(const QStringList &files);
