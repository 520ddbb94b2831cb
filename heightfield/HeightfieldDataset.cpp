#include "HeightfieldDataset.h"

#include "FileSystem.h"
#include "HeightfieldFile.h"
#include "HeightfieldName.h"
#include "platform/FileOperations.h"
#include "platform/SystemPaths.h"

#include <QDir>

#include <algorithm>

namespace {

QString FolderOf(const QString &path)
{
    return path.left(path.size() - FileNamePart(path).size());
}

// The name before its last full stop; a leading full stop starts a hidden name, not an extension.
QStringView StemOf(QStringView name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

// Side files named after the heightfield's whole name (dem.tif.aux.xml) and after its name
// without extension (dem.prj); the world files after its extension are worked out apart.
const char *const WholeNameSuffixes[] = { "aux.xml", "xml", "ovr", "msk" };
const char *const StemSuffixes[] = { "prj", "hdr", "stx", "wld" };

// What follows "base." at the start of the name, in any letter case; empty when it does not.
QStringView SuffixAfter(QStringView name, QStringView base)
{
    if (name.size() <= base.size() + 1 || !name.startsWith(base, Qt::CaseInsensitive)
        || name[base.size()] != QLatin1Char('.'))
        return {};
    return name.mid(base.size() + 1);
}

bool IsAnyOf(QStringView suffix, const auto &suffixes)
{
    return std::any_of(std::begin(suffixes), std::end(suffixes), [&](const char *known) {
        return suffix.compare(QLatin1String(known), Qt::CaseInsensitive) == 0;
    });
}

// The names of the folder's entries that are not folders; a dangling link or a FIFO is a name
// that a move or delete acts on all the same.
QStringList FolderEntryNames(const QString &folder)
{
    return QDir(folder.isEmpty() ? QStringLiteral(".") : folder)
        .entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
}

// True when another heightfield candidate of the folder has the side file too. Only candidates
// whose name without extension starts the side file's name can have it, so the others cost a
// comparison each and no more.
bool UsedByAnother(const QString &side, const QString &name, const QStringList &entries)
{
    return std::any_of(entries.begin(), entries.end(), [&](const QString &entry) {
        return entry != name && !SuffixAfter(side, StemOf(entry)).isEmpty()
            && IsHeightfieldCandidateName(entry) && IsSideFileName(side, entry);
    });
}

// The folder's own spelling of a name GDAL gave: where the file system ignores letter case, GDAL
// finds site.STX under the name site.stx that it asked for.
QString AsSpelledIn(const QStringList &entries, const QString &name)
{
    if (entries.contains(name))
        return name;
    const auto found = std::find_if(entries.begin(), entries.end(),
        [&](const QString &entry) { return entry.compare(name, Qt::CaseInsensitive) == 0; });
    return found != entries.end() ? *found : name;
}

// Whether two folders are one, GDAL joining names with either separator on Windows.
bool SameFolder(const QString &a, const QString &b)
{
    return QDir::toNativeSeparators(a) == QDir::toNativeSeparators(b);
}

bool ByName(const QString &a, const QString &b)
{
    const int order = a.compare(b, Qt::CaseInsensitive);
    return order != 0 ? order < 0 : a < b;
}

} // namespace

bool IsSideFileName(const QString &name, const QString &heightfieldName)
{
    if (IsAnyOf(SuffixAfter(name, heightfieldName), WholeNameSuffixes))
        return true;
    const QStringView stem = StemOf(heightfieldName);
    const QStringView suffix = SuffixAfter(name, stem);
    if (suffix.isEmpty())
        return false;
    if (IsAnyOf(suffix, StemSuffixes))
        return true;
    // GDAL's world files: dem.tif's dem.tfw and dem.tifw, site.bil's site.blw and site.bilw.
    const QStringView extension = QStringView(heightfieldName).mid(stem.size() + 1);
    if (extension.isEmpty())
        return false;
    const QString shortWorld = QString(extension.front()) + extension.back() + QLatin1Char('w');
    const QString longWorld = extension.toString() + QLatin1Char('w');
    return suffix.compare(shortWorld, Qt::CaseInsensitive) == 0
        || suffix.compare(longWorld, Qt::CaseInsensitive) == 0;
}

QStringList HeightfieldDatasetFiles(const QString &path)
{
    if (!IsHeightfieldCandidateName(path))
        return { path };
    const GdalSession session;
    return HeightfieldDatasetFiles(HeightfieldFile(path));
}

QStringList HeightfieldDatasetFiles(const HeightfieldFile &heightfield)
{
    const QString path = FromGdalFileName(heightfield.path());
    const QString folder = FolderOf(path);
    const QString name = FileNamePart(path);

    const QStringList entries = FolderEntryNames(folder);
    QStringList own;
    for (const QString &file : heightfield.files()) {
        if (SameFolder(FolderOf(file), folder))
            own.append(AsSpelledIn(entries, FileNamePart(file)));
    }
    // GDAL lists only the side files it reads: a GeoTIFF's .tfw is not when the GeoTIFF holds its
    // own georeferencing, nor ESRI's .tif.xml; they belong to the dataset all the same.
    for (const QString &entry : entries) {
        if (IsSideFileName(entry, name))
            own.append(entry);
    }
    own.removeDuplicates();
    own.removeAll(name);
    // Another heightfield, or a side file that another one needs too, is not this one's to take.
    own.removeIf([&](const QString &file) {
        return IsHeightfieldCandidateName(file) || UsedByAnother(file, name, entries);
    });
    std::sort(own.begin(), own.end(), ByName);

    QStringList files { path };
    for (const QString &file : own)
        files.append(folder + file);
    return files;
}

QList<FileMove> DatasetMoves(const QStringList &files, const QString &path, const QString &newPath)
{
    const QString oldName = FileNamePart(path);
    const QString oldStem = StemOf(oldName).toString();
    const QString newName = FileNamePart(newPath);
    const QString newStem = StemOf(newName).toString();
    const QString newFolder = FolderOf(newPath);

    QList<FileMove> moves;
    for (const QString &file : files) {
        const QString name = FileNamePart(file);
        QString renamed;
        if (file == path)
            renamed = newName;
        else if (name.startsWith(oldName + QLatin1Char('.'), Qt::CaseInsensitive))
            renamed = newName + name.mid(oldName.size()); // x.bil.aux.xml
        else if (name.startsWith(oldStem + QLatin1Char('.'), Qt::CaseInsensitive))
            renamed = newStem + name.mid(oldStem.size()); // x.hdr
        else
            continue;
        moves.append({ file, newFolder + renamed });
    }
    return moves;
}

DatasetRename MoveAllNoReplace(const QList<FileMove> &moves)
{
    for (const FileMove &move : moves) {
        if (NameIsTaken(GdalFileName(move.second)))
            return DatasetRename::NameTaken;
    }
    for (qsizetype i = 0; i < moves.size(); ++i) {
        if (MoveFileNoReplace(moves[i].first, moves[i].second))
            continue;
        // A half-renamed dataset is lost data: put back what was moved, latest first.
        while (--i >= 0)
            MoveFileNoReplace(moves[i].second, moves[i].first);
        return DatasetRename::Failed;
    }
    return DatasetRename::Renamed;
}

DatasetRename RenameHeightfieldDataset(const QString &path, const QString &newPath)
{
    return MoveAllNoReplace(DatasetMoves(HeightfieldDatasetFiles(path), path, newPath));
}
