#include "terrain/ElevationRowsError.h"

#include "terrain/TerrainElevationRows.h"

#include <QCoreApplication>

#include <string_view>

// The terrain core's messages, as it writes them in English.
static_assert(std::string_view(TerrainCannotBeOpened) == "The file cannot be opened.");
static_assert(std::string_view(TerrainCutShort)
    == "It claims more than it holds: a grid of more points than the file has bytes for.");

QString ElevationRowsError(const ElevationRows &rows)
{
    if (rows.error() == TerrainCannotBeOpened)
        //: A terrain file that cannot be read
        return QCoreApplication::translate("TerrainElevationRows", "The file cannot be opened.");
    if (rows.error() == TerrainCutShort)
        //: "It" is a terrain file whose header claims more points than the file holds
        return QCoreApplication::translate("TerrainElevationRows",
            "It claims more than it holds: a grid of more points than the file has bytes for.");
    return QString::fromStdString(rows.error());
}
