/*
 * Cuts off the folders first, so a dot in a folder's name is not taken for an extension's.
 */
#include "browser/PathParts.h"

#include "platform/SystemPaths.h"

QString FileNameOf(const QString &path)
{
    return FileNamePart(path);
}

QString ExtensionOf(const QString &path)
{
    const QString name = FileNameOf(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}
