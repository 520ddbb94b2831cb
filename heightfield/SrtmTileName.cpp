#include "SrtmTileName.h"

#include "FileSystem.h"
#include "GdalSession.h"
#include "platform/SystemPaths.h"

#include <cpl_vsi.h>

namespace {

const QLatin1String Hgt(".hgt");
const QLatin1String ZippedHgt(".hgt.zip");

bool IsDigits(QStringView text)
{
    return std::all_of(
        text.begin(), text.end(), [](QChar c) { return c.isDigit() && c < u'\x80'; });
}

// The hemisphere letter and the degrees after it, as GDAL's driver reads them; the degrees
// within the globe, so that the name places the tile on it.
bool IsTileName(const QString &name)
{
    if (name.size() < 11 || name[7] != u'.')
        return false;
    const QChar latitude = name[0].toLower();
    const QChar longitude = name[3].toLower();
    return (latitude == u'n' || latitude == u's') && (longitude == u'e' || longitude == u'w')
        && IsDigits(QStringView(name).mid(1, 2)) && IsDigits(QStringView(name).mid(4, 3))
        && name.mid(1, 2).toInt() <= 90 && name.mid(4, 3).toInt() <= 180;
}

} // namespace

TileRename CheckTileRename(const QString &path, const QString &newPath)
{
    const QString name = FileNamePart(path);
    const QString newName = FileNamePart(newPath);
    const bool zipped = name.endsWith(ZippedHgt, Qt::CaseInsensitive);
    if (!zipped && !name.endsWith(Hgt, Qt::CaseInsensitive))
        return TileRename::Fits;
    if (!IsTileName(newName) || !newName.endsWith(zipped ? ZippedHgt : Hgt, Qt::CaseInsensitive))
        return TileRename::NotATileName;
    if (!zipped)
        return TileRename::Fits;
    // GDAL's own zip reader is asked whether the zip holds the tile the new name leads to.
    const GdalSession session;
    const QByteArray member
        = "/vsizip/" + GdalFileName(path) + '/' + GdalFileName(ZippedTileName(newName));
    VSIStatBufL status;
    return VSIStatL(member.constData(), &status) == 0 ? TileRename::Fits
                                                      : TileRename::NotTheZippedTile;
}
