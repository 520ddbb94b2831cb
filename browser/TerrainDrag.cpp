#include "browser/TerrainDrag.h"

#include "heightfield/OtherHeightfields.h"

#include <QDrag>
#include <QImage>
#include <QMimeData>
#include <QPixmap>
#include <QUrl>
#include <QWidget>

std::unique_ptr<QMimeData> TerrainFileMimeData(const QString &path)
{
    // A heightfield of another format is of no use to the receiver without its side files: a
    // .bil without its .hdr cannot be read. A terrain file goes alone.
    QList<QUrl> urls;
    for (const QString &file : OtherHeightfieldFiles(path))
        urls.append(QUrl::fromLocalFile(file));
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    return data;
}

void DragTerrainFile(QWidget *source, const QString &path, const QImage &thumbnail)
{
    // Qt deletes the drag once it has ended.
    auto *drag = new QDrag(source);
    drag->setMimeData(TerrainFileMimeData(path).release());
    if (!thumbnail.isNull())
        drag->setPixmap(QPixmap::fromImage(thumbnail));
    drag->exec(Qt::CopyAction | Qt::LinkAction, Qt::CopyAction);
}
