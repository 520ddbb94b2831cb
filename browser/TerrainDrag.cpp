#include "browser/TerrainDrag.h"

#include <QMimeData>
#include <QUrl>

std::unique_ptr<QMimeData> TerrainFileMimeData(const QString &path)
{
    auto data = std::make_unique<QMimeData>();
    data->setUrls({ QUrl::fromLocalFile(path) });
    return data;
}
