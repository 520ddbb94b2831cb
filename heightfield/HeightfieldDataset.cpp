#include "HeightfieldDataset.h"

#include "HeightfieldFile.h"
#include "platform/FileOperations.h"
#include "platform/SystemPaths.h"

#include <QFile>

#include <sys/stat.h>

namespace {

QString FolderOf(const QString &path)
{
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// The name before its last full stop; a leading full stop starts a hidden name, not an extension.
QString StemOf(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

// Whether the entry exists in any form: a dangling link or a FIFO takes a name too.
bool NameIsTaken(const QString &path)
{
    struct stat status;
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

} // namespace

QStringList HeightfieldDatasetFiles(const QString &path)
{
    QStringList files;
    {
        const GdalSession session;
        files = HeightfieldFile(path).files();
    }
    files.removeAll(path);
    files.prepend(path);
    return files;
}

bool DeleteHeightfieldDataset(const QString &path)
{
    bool all = true;
    for (const QString &file : HeightfieldDatasetFiles(path))
        all = DeleteTerrainFile(file) && all;
    return all;
}

QList<FileMove> DatasetMoves(const QStringList &files, const QString &path, const QString &newPath)
{
    const QString oldName = FileNamePart(path);
    const QString oldStem = StemOf(oldName);
    const QString newName = FileNamePart(newPath);
    const QString newStem = StemOf(newName);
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
        if (NameIsTaken(move.second))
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
