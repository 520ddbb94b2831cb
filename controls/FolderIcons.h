#pragma once

#include <QAbstractFileIconProvider>

// The folder tree's icons and type names, told from the kind of entry alone (a drive, a folder,
// a file), never from what a file holds: Qt's own provider reads the start of a file to tell its
// type, which blocks the window on a device, a pipe or a hung network file system.
class FolderIcons : public QAbstractFileIconProvider
{
public:
    using QAbstractFileIconProvider::icon;
    QIcon icon(const QFileInfo &info) const override;
    QString type(const QFileInfo &info) const override;
};
