#pragma once

#include <QAbstractFileIconProvider>
#include <QIcon>

// The folder tree's icons and type names, told from the kind of entry alone (a drive, a folder,
// a file), never from what a file holds: Qt's own provider reads the start of a file to tell its
// type, which blocks the window on a device, a pipe or a hung network file system. The three
// icons are looked up in the theme once, as the provider is made: the model asks for one for
// every entry it lists, and a theme lookup searches the disk.
class FolderIcons : public QAbstractFileIconProvider
{
public:
    FolderIcons();

    QIcon icon(IconType type) const override;
    QIcon icon(const QFileInfo &info) const override;
    QString type(const QFileInfo &info) const override;

private:
    QIcon m_drive;
    QIcon m_folder;
    QIcon m_file;
};
