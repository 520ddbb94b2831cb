/*
 * Edits the path list and the thumbnail list in step, so that after a removal or a rename an index
 * still means the same file in both, and looks entries up for the load and by path.
 */
#include "browser/EntryList.h"

#include "browser/FolderScan.h"

#include <QDir>

void RemoveEntry(QStringList &files, ImageList &thumbnails, int index)
{
    files.removeAt(index);
    // An entry past the thumbnails made has none to remove.
    thumbnails.removeAt(index);
}

void MoveEntry(QStringList &files, ImageList &thumbnails, int index, const QString &newPath,
    const std::function<QImage(const QString &)> &makeThumbnail)
{
    // Both are read before RemoveEntry, after which index names the following entry.
    const bool hadThumbnail = index < thumbnails.count();
    const QImage thumbnail = thumbnails.image(index);
    RemoveEntry(files, thumbnails, index);
    // Searched with the old entry already out, so the result is the insertion index: renaming a to
    // c in a, b, d finds 1 in b, d.
    const int to = int(SortedPosition(files, newPath));
    files.insert(to, newPath);
    if (to < thumbnails.count())
        thumbnails.insert(to, hadThumbnail ? thumbnail : makeThumbnail(newPath));
    else if (to == thumbnails.count() && hadThumbnail)
        thumbnails.insert(to, thumbnail);
}

int NextFileToLoad(const QStringList &files, const ImageList &thumbnails)
{
    return thumbnails.count() < files.size() ? thumbnails.count() : -1;
}

int IndexOfFile(const QStringList &files, const QString &path)
{
#ifdef Q_OS_WIN
    constexpr Qt::CaseSensitivity fileNameCase = Qt::CaseInsensitive;
#else
    constexpr Qt::CaseSensitivity fileNameCase = Qt::CaseSensitive;
#endif
    // Cleaned once here, as each entry is below, so that doubled separators or "." parts do not
    // prevent a match.
    const QString wanted = QDir::cleanPath(path);
    for (int index = 0; index < files.size(); ++index) {
        if (QDir::cleanPath(files.at(index)).compare(wanted, fileNameCase) == 0)
            return index;
    }
    return -1;
}
