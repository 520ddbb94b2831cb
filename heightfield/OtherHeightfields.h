#pragma once

#include "heightfield/HeightfieldInfo.h"
#include "heightfield/HeightfieldPicture.h"
#include "heightfield/ScanVerdicts.h"
#include "heightfield/SrtmTileName.h"
#include "terrain/ElevationRows.h"
#include "terrain/TerrainData.h"

#include <QSize>
#include <QStringList>

#include <functional>
#include <memory>

class QImage;

// Heightfields of other formats (GeoTIFF, 16-bit PNG, SRTM, ASCII grids, ...) as the browser, the
// viewer and the information dialog use them. GDAL reads them; a build without GDAL
// (ORVANEL_WITH_GDAL off) has none: nothing is listed and every call fails.

bool OtherHeightfieldsAvailable();

// True for a file name whose extension may hold such a heightfield (.tif .png .hgt ...).
bool IsOtherHeightfieldName(const QString &path);
// True for a file the browser lists among them: a name of theirs that GDAL reads as a
// heightfield. It opens the file.
bool IsOtherHeightfield(const QString &path);
// The format its extension names, as a user knows it ("GeoTIFF"); empty for any other name.
QString OtherHeightfieldFormatName(const QString &path);

// The names (not paths) of the folder's heightfields, in no particular order. With verdicts, a
// file whose verdict an earlier scan left under its present stamp is not opened again.
QStringList OtherHeightfieldNames(const QString &folder, ScanVerdicts *verdicts = nullptr);

// Draws the heightfield in grey over the whole image (32-bit RGB, or 8-bit grey and 24-bit RGB
// without the NoData colour), north up, each pixel the level of the point under its centre
// stretched over the band's true range, points without data in the NoData colour. False when it
// cannot be read: the image is left as it was. info and picture as DrawHeightfield fills them:
// the file's values, and the elevations and grid points under the image's pixels.
bool DrawOtherHeightfield(const QString &path, QImage &image, PointSource source,
    HeightfieldInfo *info = nullptr, HeightfieldPicture *picture = nullptr);

// The heightfield's point counts (columns, rows) as GDAL opens it, without reading a point; 0 × 0
// when it cannot be read.
QSize OtherHeightfieldPoints(const QString &path);

// The file's values with its true range and its files. False when it cannot be read: info is
// then not readable and says why.
bool ReadOtherHeightfieldInfo(const QString &path, HeightfieldInfo &info);

// Reads the whole grid once for its exact range, which its later pictures in this process then
// stretch over instead of the estimate a grid of over 2^28 points is first drawn with. Gives up
// (false) once stillWanted answers false; true when the range is known.
bool MeasureOtherHeightfieldRange(const QString &path, const std::function<bool()> &stillWanted);

// The heightfield's elevations row by row, north up, in metres, with its exact range; points
// without data NaN, or filled in from the nearest points that hold data, preparing told how far
// the fill has come and answering false to stop it. A file that cannot be read, or a fill
// stopped, gives rows that say why. Use them on one thread.
std::unique_ptr<ElevationRows> OpenOtherHeightfieldRows(
    const QString &path, NoDataPoints noData, const RowProgress &preparing = {});

// The dataset's own files, the heightfield first and the rest by name: what GDAL reads with it
// and the side files of its name beside it (a .bil's .hdr and .prj, a GeoTIFF's .tfw and
// .tif.aux.xml), less any that another file of the folder reads too (shared.prj of shared.asc
// and shared.bil, site.prj of the shapefile site.shp). Just the path for any other file (a .ter,
// or in a build without GDAL).
QStringList OtherHeightfieldFiles(const QString &path);

// The name the heightfield's data goes by, without extensions, for a copy of it: site.v2 of
// site.v2.tif, N45E006 of N45E006.hgt.zip (the .hgt inside it); the name without its last
// extension for any other file.
QString OtherHeightfieldDatasetName(const QString &path);

// What a write that replaces the file at path (of any format, a .ter too) replaces with it: the
// file and its own side files that exist, none that another file of the folder reads;
// empty when nothing takes the name. Just the file itself in a build without GDAL.
QStringList ReplacedHeightfieldFiles(const QString &path);

// The files of a dataset by whom they serve: its own (OtherHeightfieldFiles), and those it reads
// that another file of the folder reads too, which stay where they are.
struct OtherHeightfieldParts
{
    QStringList own;
    QStringList shared;
};
// Opens the files of the folder that may read the dataset's side files: it may take long.
OtherHeightfieldParts FindOtherHeightfieldParts(const QString &path);

// Renames every own file of the dataset to the new base name and copies each shared one under
// it, never replacing a file. True when all were renamed; otherwise (a name taken, a failure part
// way) none is.
bool RenameOtherHeightfield(const QString &path, const QString &newPath);
bool RenameOtherHeightfield(
    const OtherHeightfieldParts &parts, const QString &path, const QString &newPath);

// Whether GDAL still reads the heightfield under the new name (SrtmTileName.h): an SRTM tile
// takes its place from its name. Fits for every other file, and in a build without GDAL.
TileRename CheckOtherHeightfieldRename(const QString &path, const QString &newPath);

// The VRT mosaics of the files' folder that refer to any of the files (HeightfieldMosaics.h);
// none in a build without GDAL.
QStringList MosaicsReferringTo(const QStringList &files);

// The viewer's relief strength, on the scale of a .ter file's, and the altitude of a grey level.
ReliefStrengths OtherHeightfieldReliefStrength(const HeightfieldInfo &info);
double OtherHeightfieldLevelAltitude(int level, const HeightfieldInfo &info);
