#pragma once

#include "ScanVerdicts.h"

#include <QStringList>

// Which files of a folder the browser lists as heightfields.

// True for a candidate (HeightfieldName.h) that is a regular file and that GDAL reads as a
// heightfield (HeightfieldFile::isHeightfield).
bool IsHeightfield(const QString &path);

// The names (not paths) of the folder's heightfields, in no particular order; none for a folder
// that cannot be read. Only regular files are looked into; a candidate beside a FIFO or device
// that shares its base name is passed over, as GDAL would block on or read that sidecar. Sidecar
// files (.hdr, .prj, .aux.xml, .tfw, .ovr) are never candidates.
// With verdicts, a candidate whose verdict is remembered under its present stamp is not opened,
// and the verdicts on the others are remembered.
QStringList ScanHeightfieldFolder(const QString &folder, ScanVerdicts *verdicts = nullptr);
