#include "terrain/ElevationRowsError.h"

#include "terrain/TerrainElevationRows.h"

#include <QCoreApplication>

#include <string_view>

// The terrain core's one message, as it writes it in English.
static_assert(std::string_view(TerrainCannotBeOpened) == "The file cannot be opened.");

QString ElevationRowsError(const ElevationRows &rows)
{
    if (rows.error() == TerrainCannotBeOpened)
        //: A terrain file that cannot be read
        return QCoreApplication::translate("TerrainElevationRows", "The file cannot be opened.");
    return QString::fromStdString(rows.error());
}
