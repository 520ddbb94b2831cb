#pragma once

#include "heightfield/ScanVerdicts.h"

#include <QStringList>

// The terrain files of a folder, as full paths in the order of the user's locale, letter case
// ignored: every entry named *.ter (folders too), and with showRaw every regular *.raw file of
// exactly 257 × 257 bytes, and with showOther the heightfields of other formats that GDAL reads
// (OtherHeightfields.h). Extensions match in any letter case; hidden entries count. An empty path
// or a folder that cannot be read gives no entries. Verdicts, when given, spare the other formats'
// files that an earlier scan looked into (ScanVerdicts.h).
QStringList ScanTerrainFolder(
    const QString &folder, bool showRaw, bool showOther = false, ScanVerdicts *verdicts = nullptr);

// Where path goes in a list kept in the scan's order, after any entries equal to it.
qsizetype SortedPosition(const QStringList &sortedPaths, const QString &path);
