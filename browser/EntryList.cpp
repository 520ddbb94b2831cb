#include "browser/EntryList.h"

#include "browser/FolderScan.h"

void RemoveEntry(QStringList &files, ImageList &thumbnails, int index)
{
    files.removeAt(index);
    // An entry past the thumbnails made has none to remove.
    thumbnails.removeAt(index);
}

void MoveEntry(QStringList &files, ImageList &thumbnails, int index, const QString &newPath,
    const std::function<QImage(const QString &)> &makeThumbnail)
{
    const bool hadThumbnail = index < thumbnails.count();
    const QImage thumbnail = thumbnails.image(index);
    RemoveEntry(files, thumbnails, index);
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
