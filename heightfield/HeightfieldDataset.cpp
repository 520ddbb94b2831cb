#include "HeightfieldDataset.h"

#include "FileSystem.h"
#include "GdalSession.h"
#include "HeightfieldFile.h"
#include "HeightfieldName.h"
#include "platform/FileOperations.h"
#include "platform/SystemPaths.h"

#include <cpl_string.h>
#include <cpl_vsi.h>

#include <QDir>
#include <QFile>
#include <QHash>

#include <algorithm>

namespace {

QString FolderOf(const QString &path)
{
    return path.left(path.size() - FileNamePart(path).size());
}

// The name before its last full stop; a leading full stop starts a hidden name, not an extension.
// Side files named after the heightfield's whole name (dem.tif.aux.xml) and after its name
// without extension (dem.prj); the world files after its extension are worked out apart.
const char *const WholeNameSuffixes[] = { "aux.xml", "xml", "ovr", "msk", "vat.dbf" };
const char *const StemSuffixes[] = { "prj", "hdr", "stx", "wld", "tab", "qml" };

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

// Whether any other file of the folder reads a file, by GDAL's file list of the dataset GDAL or
// OGR opens there (a shapefile reads site.prj, a photo ortho.wld), which is asked once. GDAL
// names the files it reads with a dataset after it, so only a file whose name without extension
// starts the file's name is opened at all; the heightfield's own files are never asked.
class OtherReaders
{
public:
    OtherReaders(const QString &folder, const QStringList &ours, const QStringList &entries)
        : m_folder(folder)
        , m_ours(ours)
        , m_entries(entries)
    {
    }

    bool read(const QString &file)
    {
        return std::any_of(m_entries.begin(), m_entries.end(), [&](const QString &entry) {
            return !SuffixAfter(file, FileStem(entry)).isEmpty()
                && !m_ours.contains(entry, Qt::CaseInsensitive)
                && filesOf(entry).contains(file, Qt::CaseInsensitive);
        });
    }

private:
    // The names of the folder's files that GDAL reads with the entry; none when GDAL cannot
    // open it, as then it reads nothing. A heightfield candidate opens as the listing opens it.
    const QStringList &filesOf(const QString &entry)
    {
        auto found = m_files.find(entry);
        if (found == m_files.end()) {
            QStringList names;
            const QString path = m_folder + entry;
            GdalDataset dataset = IsHeightfieldCandidateName(entry) ? OpenCandidate(path) : nullptr;
            if (!dataset)
                dataset = OpenAnyDataset(path);
            if (dataset) {
                char **list = GDALGetFileList(dataset.get());
                for (char **name = list; name && *name; ++name) {
                    const QString listed = FromGdalFileName(*name);
                    if (SameFolder(FolderOf(listed), m_folder))
                        names.append(FileNamePart(listed));
                }
                CSLDestroy(list);
            }
            found = m_files.insert(entry, names);
        }
        return *found;
    }

    const QString &m_folder;
    const QStringList &m_ours;
    const QStringList &m_entries;
    QHash<QString, QStringList> m_files;
};

} // namespace

bool IsSideFileName(const QString &name, const QString &heightfieldName)
{
    if (IsAnyOf(SuffixAfter(name, heightfieldName), WholeNameSuffixes))
        return true;
    const QStringView stem = FileStem(heightfieldName);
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

QStringList DatasetFiles::all() const
{
    QStringList others = own.mid(1) + shared;
    std::sort(others.begin(), others.end(), ByName);
    return own.mid(0, 1) + others;
}

DatasetFiles HeightfieldDatasetParts(const QString &path)
{
    if (!IsHeightfieldCandidateName(path))
        return { { path }, {} };
    const GdalSession session;
    return HeightfieldDatasetParts(HeightfieldFile(path));
}

namespace {

// The parts of the dataset at path, which GDAL reads from the files gdalFiles (none for a file
// GDAL does not read, whose side files are then known by name alone).
DatasetFiles PartsOf(const QString &path, const QStringList &gdalFiles)
{
    const QString folder = FolderOf(path);
    const QString name = FileNamePart(path);
    const QStringList entries = FolderEntryNames(folder);

    // What GDAL reads with it that lies elsewhere, is no ordinary file or is named after another
    // (a picture that an .aux.xml names as its overview) is not the dataset's own.
    QStringList read;
    for (const QString &file : gdalFiles) {
        const QString fileName = FileNamePart(file);
        if (SameFolder(FolderOf(file), folder) && KindOf(GdalFileName(file)) == EntryKind::Regular
            && (fileName == name || !SuffixAfter(fileName, FileStem(name)).isEmpty()))
            read.append(AsSpelledIn(entries, fileName));
    }
    // GDAL lists only the side files it reads: a GeoTIFF's .tfw is not when the GeoTIFF holds its
    // own georeferencing, nor ESRI's .tif.xml; they belong to the dataset all the same.
    QStringList candidates = read;
    for (const QString &entry : entries) {
        if (IsSideFileName(entry, name))
            candidates.append(entry);
    }
    candidates.removeDuplicates();

    // The heightfield and the files that are its by GDAL's list or by name are never asked.
    const QStringList ours = QStringList { name } + candidates;
    OtherReaders others(folder, ours, entries);
    QStringList own, shared;
    for (const QString &file : std::as_const(candidates)) {
        if (file == name || IsHeightfieldCandidateName(file))
            continue;
        if (!others.read(file))
            own.append(file);
        else if (read.contains(file))
            shared.append(file);
    }
    std::sort(own.begin(), own.end(), ByName);
    std::sort(shared.begin(), shared.end(), ByName);

    DatasetFiles parts { { path }, {} };
    for (const QString &file : std::as_const(own))
        parts.own.append(folder + file);
    for (const QString &file : std::as_const(shared))
        parts.shared.append(folder + file);
    return parts;
}

} // namespace

DatasetFiles HeightfieldDatasetParts(const HeightfieldFile &heightfield)
{
    return PartsOf(FromGdalFileName(heightfield.path()), heightfield.files());
}

QStringList ReplacedDatasetFiles(const QString &path)
{
    DatasetFiles parts;
    if (IsHeightfieldCandidateName(path)) {
        parts = HeightfieldDatasetParts(path);
    } else {
        const GdalSession session;
        parts = PartsOf(path, {});
    }
    QStringList replaced;
    for (const QString &file : std::as_const(parts.own)) {
        if (NameIsTaken(GdalFileName(file)))
            replaced.append(file);
    }
    return replaced;
}

QStringList HeightfieldDatasetFiles(const QString &path)
{
    return HeightfieldDatasetParts(path).own;
}

QList<FileMove> DatasetMoves(const QStringList &files, const QString &path, const QString &newPath)
{
    const QString oldName = FileNamePart(path);
    const QString oldStem = FileStem(oldName).toString();
    const QString newName = FileNamePart(newPath);
    const QString newStem = FileStem(newName).toString();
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

namespace {

// Whether the two names name one file: on Windows, whose names match in any letter case, a name
// only in other letters (N45E006.hgt as n45e006.hgt) is the file's own, not one taken.
bool SameFileByName(const QString &a, const QString &b)
{
#ifdef Q_OS_WIN
    return QDir::cleanPath(a).compare(QDir::cleanPath(b), Qt::CaseInsensitive) == 0;
#else
    Q_UNUSED(a);
    Q_UNUSED(b);
    return false;
#endif
}

} // namespace

DatasetRename MoveAllNoReplace(const QList<FileMove> &moves, const QList<FileMove> &copies)
{
    for (const FileMove &step : moves + copies) {
        if (NameIsTaken(GdalFileName(step.second)) && !SameFileByName(step.first, step.second))
            return DatasetRename::NameTaken;
    }
    // A half-renamed dataset is lost data: what was done is undone, latest first.
    qsizetype copied = 0;
    const auto removeCopies = [&] {
        while (--copied >= 0)
            QFile::remove(copies[copied].second);
    };
    for (; copied < copies.size(); ++copied) {
        // QFile::copy never replaces a file.
        if (!QFile::copy(copies[copied].first, copies[copied].second)) {
            removeCopies();
            return DatasetRename::Failed;
        }
    }
    for (qsizetype i = 0; i < moves.size(); ++i) {
        if (MoveFileNoReplace(moves[i].first, moves[i].second))
            continue;
        while (--i >= 0)
            MoveFileNoReplace(moves[i].second, moves[i].first);
        removeCopies();
        return DatasetRename::Failed;
    }
    return DatasetRename::Renamed;
}

DatasetRename RenameHeightfieldDataset(const QString &path, const QString &newPath)
{
    const DatasetFiles parts = HeightfieldDatasetParts(path);
    return MoveAllNoReplace(
        DatasetMoves(parts.own, path, newPath), DatasetMoves(parts.shared, path, newPath));
}

QString HeightfieldDatasetName(const QString &path)
{
    const QString name = FileNamePart(path);
    const QString extension = HeightfieldExtension(name);
    if (extension.compare(QLatin1String(".hgt.zip"), Qt::CaseInsensitive) == 0) {
        // GDAL reads the tile inside the zip, whose name need not be the zip's.
        const GdalSession gdal;
        const CPLStringList entries(VSIReadDir(("/vsizip/" + GdalFileName(path)).constData()));
        QStringList tiles;
        for (int i = 0; i < entries.size(); ++i) {
            const QString entry = FromGdalFileName(entries[i]);
            if (entry.endsWith(QLatin1String(".hgt"), Qt::CaseInsensitive))
                tiles << entry;
        }
        if (tiles.size() == 1)
            return FileStem(FileNamePart(tiles.first())).toString();
    }
    if (!extension.isEmpty() && extension.size() < name.size())
        return name.left(name.size() - extension.size());
    return FileStem(name).toString();
}
