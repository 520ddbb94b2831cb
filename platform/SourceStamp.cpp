#include "platform/SourceStamp.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

qint64 ModifiedMs(const QFileInfo &info)
{
    return info.exists() ? info.lastModified().toMSecsSinceEpoch() : 0;
}

} // namespace

SourceStamp StampOfSource(const QString &path)
{
    const QFileInfo file(path);
    if (!file.isFile())
        return {};
    return { file.size(), ModifiedMs(file),
        ModifiedMs(QFileInfo(path + QStringLiteral(".aux.xml"))) };
}
