#pragma once

#include <QList>
#include <QStringList>

#include <utility>

class HeightfieldFile;

// A heightfield is a dataset: a .bil is nothing without its .hdr, a GeoTIFF loses its place on
// the map without its .tfw. Deleting and renaming act on all of its own files together, and on
// none that another file of the folder reads: another heightfield, a shapefile (site.prj of
// site.shp), a photo (ortho.wld of ortho.jpg), whatever GDAL or OGR opens there.

// The files of a dataset, by whom they serve. Files GDAL names outside the folder are in neither.
struct DatasetFiles
{
    // The given file first, then by name the files GDAL reads with it and the side files of its
    // name beside it that GDAL, ESRI's programs or QGIS keep (IsSideFileName), which no other
    // file of the folder reads. They go with it.
    QStringList own;
    // By name, the files GDAL reads with it that another file of the folder reads too
    // (shared.prj of shared.asc and shared.bil, site.prj of site.asc and the shapefile site.shp).
    // They stay for the other; a renamed dataset takes a copy of each.
    QStringList shared;

    // Every file the dataset is read from: the given one first, then the others by name.
    QStringList all() const;
};

// Another file of the folder reads a file when GDAL lists it among the files of the dataset that
// GDAL or OGR opens there: dem.tif does not read dem.hdr, though the name would fit it. Only the
// files whose name without extension starts the side file's name are opened. A side file by
// name alone that another reads and this one does not is the other's (ortho.wld of ortho.jpg
// beside a GeoTIFF that holds its own georeferencing). A file that is itself a heightfield
// candidate is never a side file. Just the given path for a name that is no candidate (a .ter).
DatasetFiles HeightfieldDatasetParts(const QString &path);
// The same for a heightfield already open (hold a GdalSession around it).
DatasetFiles HeightfieldDatasetParts(const HeightfieldFile &heightfield);

// The own files alone: what deleting the heightfield deletes.
QStringList HeightfieldDatasetFiles(const QString &path);

// What a write that replaces the file at path replaces with it, so that GDAL reads the new file
// alone: the file and its own side files that exist, of any name, a .ter's or .r16's too (their
// .aux.xml, .prj, world file by the names GDAL looks for); none that another heightfield of the
// folder reads. Empty when nothing takes the name.
QStringList ReplacedDatasetFiles(const QString &path);

// True when the file name (not a path) is, in any letter case, a side file of the heightfield
// named heightfieldName (dem.tif, site.bil):
// - after its whole name: .aux.xml (GDAL's statistics), .xml (ESRI's metadata), .ovr, .msk,
//   .vat.dbf (ESRI's attribute table);
// - after its name without extension: .prj, .hdr, .stx (ESRI's statistics), .tab (MapInfo's
//   georeferencing), .qml (QGIS's style), and the world files .wld, first and last letter of the
//   extension + "w" (.tfw, .blw) and extension + "w" (.tifw).
// A bare dem.xml beside dem.tif is not ESRI's metadata of it, nor dem.ovr its overviews: GDAL
// and ESRI never name them so, and such a name may well be another program's file.
bool IsSideFileName(const QString &name, const QString &heightfieldName);

enum class DatasetRename { Renamed, NameTaken, Failed };

// Gives the dataset the new name newPath for its file `path`; its own files follow its base name
// (x.bil → y.bil moves x.hdr to y.hdr and x.bil.aux.xml to y.bil.aux.xml), and its shared files
// are copied under the new name. Never replaces a file: when any new name is taken nothing is
// renamed (NameTaken). A failure part way puts the files already renamed back and removes the
// copies (Failed).
DatasetRename RenameHeightfieldDataset(const QString &path, const QString &newPath);

using FileMove = std::pair<QString, QString>;

// The moves that rename the files of a dataset whose file `path` becomes newPath. Files whose
// names do not start with the old base name are left where they are.
QList<FileMove> DatasetMoves(const QStringList &files, const QString &path, const QString &newPath);

// Makes all the copies and moves or none, never replacing a file.
DatasetRename MoveAllNoReplace(const QList<FileMove> &moves, const QList<FileMove> &copies = {});

// The name the dataset's data goes by, without extensions: the name a copy of it takes. The
// file's name without its format's extension (site.v2 of site.v2.tif), and for a zipped SRTM tile
// the name of the .hgt inside that GDAL reads (N45E006 of N45E006.hgt.zip and of
// N45E006.SRTMGL1.hgt.zip). The name without its last extension for a name that is no candidate.
QString HeightfieldDatasetName(const QString &path);
