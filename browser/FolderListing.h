#pragma once

#include <QStringList>

// The names of a folder's entries that the browser lists, in the folder's own order: every entry
// named *.ter (folders too), and with showRaw every regular *.raw file of exactly 257 × 257 bytes.
// Extensions match in any letter case; hidden entries count. A folder that cannot be read gives
// no names.
QStringList ListTerrainNames(const QString &folder, bool showRaw);
