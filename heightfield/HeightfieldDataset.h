#pragma once

#include <QList>
#include <QStringList>

#include <utility>

class HeightfieldFile;

// A heightfield is a dataset: a .bil is nothing without its .hdr, a GeoTIFF loses its place on
// the map without its .tfw. Deleting and renaming act on all of its own files together, and on
// none that another heightfield of the folder needs.

// The dataset's own files: the given one first, then by name the files GDAL reads with it and the
// side files of its name beside it that GDAL or ESRI's programs keep (IsSideFileName). A file
// that is itself a heightfield candidate, or a side file that another candidate of the folder
// has too (shared.prj of shared.asc and shared.bil), is left out: it is not this dataset's alone.
// Files GDAL names outside the folder are left out as well. Just the given path for a name that
// is no candidate (a .ter).
QStringList HeightfieldDatasetFiles(const QString &path);
// The same for a heightfield already open (hold a GdalSession around it).
QStringList HeightfieldDatasetFiles(const HeightfieldFile &heightfield);

// True when the file name (not a path) is, in any letter case, a side file of the heightfield
// named heightfieldName (dem.tif, site.bil):
// - after its whole name: .aux.xml (GDAL's statistics), .xml (ESRI's metadata), .ovr, .msk;
// - after its name without extension: .prj, .hdr, .stx (ESRI's statistics), and the world files
//   .wld, first and last letter of the extension + "w" (.tfw, .blw) and extension + "w" (.tifw).
// A bare dem.xml beside dem.tif is not ESRI's metadata of it, nor dem.ovr its overviews: GDAL
// and ESRI never name them so, and such a name may well be another program's file.
bool IsSideFileName(const QString &name, const QString &heightfieldName);

enum class DatasetRename { Renamed, NameTaken, Failed };

// Gives the dataset the new name newPath for its file `path`; the other files follow its base
// name (x.bil → y.bil moves x.hdr to y.hdr and x.bil.aux.xml to y.bil.aux.xml). Never replaces
// a file: when any new name is taken nothing is renamed (NameTaken). A failure part way puts
// the files already renamed back (Failed).
DatasetRename RenameHeightfieldDataset(const QString &path, const QString &newPath);

using FileMove = std::pair<QString, QString>;

// The moves that rename the files of a dataset whose file `path` becomes newPath. Files whose
// names do not start with the old base name are left where they are.
QList<FileMove> DatasetMoves(const QStringList &files, const QString &path, const QString &newPath);

// Makes all the moves or none, never replacing a file.
DatasetRename MoveAllNoReplace(const QList<FileMove> &moves);
