#include "browser/TerrainDrag.h"

#include <QDrag>
#include <QImage>
#include <QMimeData>
#include <QPixmap>
#include <QWidget>
#include <QUrl>

std::unique_ptr<QMimeData> TerrainFileMimeData(const QString &path)
{
    auto data = std::make_unique<QMimeData>();
    data->setUrls({ QUrl::fromLocalFile(path) });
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
