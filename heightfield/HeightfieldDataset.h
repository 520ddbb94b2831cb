#pragma once

#include <QList>
#include <QStringList>

#include <utility>

// A heightfield is a dataset: a .bil is nothing without its .hdr. Deleting and renaming act on
// all of its files together.

// GDAL's list of the dataset's files, the given one first; just the given one when GDAL cannot
// open it.
QStringList HeightfieldDatasetFiles(const QString &path);

// Removes every file of the dataset. False when any of them could not be removed.
bool DeleteHeightfieldDataset(const QString &path);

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
