#pragma once

#include <QString>

// GDAL's SRTM driver reads a tile's place from its name alone (N46E007.hgt is the square degree
// north of 46° N and east of 7° E): a tile under any other name is a file GDAL no longer opens.

enum class TileRename {
    Fits, // not a tile, or GDAL reads the tile under the new name
    NotATileName, // the new name is no name GDAL reads a tile's place from
    NotTheZippedTile, // GDAL would look in the zip for a tile it does not hold
};

// Whether GDAL still reads the SRTM tile at path (.hgt, or zipped as .hgt.zip) when it is named
// newPath. GDAL takes a name of seven characters, the latitude (N or S and two digits) and the
// longitude (E or W and three digits) in any letter case, and then .hgt, or any further words
// after a full stop before it (N46E007.alps.hgt); a zipped tile's name ends in .hgt.zip and its
// first seven characters name the .hgt that GDAL opens in the zip.
TileRename CheckTileRename(const QString &path, const QString &newPath);

// The name of the .hgt that GDAL reads in a zipped tile of this name (N45E006.hgt of
// N45E006.v2.hgt.zip).
inline QString ZippedTileName(const QString &zipName)
{
    return zipName.left(7) + QLatin1String(".hgt");
}
