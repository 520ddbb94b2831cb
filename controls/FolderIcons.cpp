#include "controls/FolderIcons.h"

#include <QCoreApplication>
#include <QFileInfo>

FolderIcons::FolderIcons()
    : m_drive(QAbstractFileIconProvider::icon(Drive))
    , m_folder(QAbstractFileIconProvider::icon(Folder))
    , m_file(QAbstractFileIconProvider::icon(File))
{
}

QIcon FolderIcons::icon(IconType type) const
{
    switch (type) {
    case Drive:
        return m_drive;
    case Folder:
        return m_folder;
    case File:
        return m_file;
    default:
        return QAbstractFileIconProvider::icon(type);
    }
}

QIcon FolderIcons::icon(const QFileInfo &info) const
{
    if (info.isRoot())
        return m_drive;
    return info.isDir() ? m_folder : m_file;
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
