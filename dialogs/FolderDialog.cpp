/*
 * Asks the given chooser, otherwise Qt's folder dialog, where a cancel leaves folder empty.
 */
#include "dialogs/FolderDialog.h"

#include <QFileDialog>

bool BrowseForFolder(
    QWidget *parent, const QString &title, QString &folder, const FolderChooser &chooser)
{
    if (chooser)
        return chooser(title, folder);
    folder = QFileDialog::getExistingDirectory(parent, title);
    return !folder.isEmpty();
}
