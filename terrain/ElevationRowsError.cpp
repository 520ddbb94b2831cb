#include "terrain/ElevationRowsError.h"

#include "terrain/TerrainElevationRows.h"

#include <QCoreApplication>

#include <string_view>

namespace {

// Every message of the terrain core's rows, as it writes them.
constexpr const char *CoreMessages[] = {
    //: A terrain file that cannot be read
    QT_TRANSLATE_NOOP("TerrainElevationRows", "The file cannot be opened."),
};
static_assert(std::string_view(CoreMessages[0]) == TerrainCannotBeOpened);

} // namespace

QString ElevationRowsError(const ElevationRows &rows)
{
    const std::string &error = rows.error();
    for (const char *message : CoreMessages) {
        if (error == message)
            return QCoreApplication::translate("TerrainElevationRows", message);
    }
    return QString::fromStdString(error);
}
