#include "controls/FolderIcons.h"

#include <QCoreApplication>
#include <QFileInfo>

QIcon FolderIcons::icon(const QFileInfo &info) const
{
    if (info.isRoot())
        return icon(Drive);
    return icon(info.isDir() ? Folder : File);
}

QString FolderIcons::type(const QFileInfo &info) const
{
    if (info.isRoot())
        //: The kind of an entry of the folder tree
        return QCoreApplication::translate("FolderIcons", "Drive");
    if (info.isDir())
        //: The kind of an entry of the folder tree
        return QCoreApplication::translate("FolderIcons", "Folder");
    //: The kind of an entry of the folder tree
    return QCoreApplication::translate("FolderIcons", "File");
}
