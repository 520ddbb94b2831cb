#include "dialogs/FolderDialog.h"

#include <QFileDialog>

namespace {

using Chooser = std::function<bool(const QString &, QString &)>;

Chooser &CurrentChooser()
{
    static Chooser chooser;
    return chooser;
}

} // namespace

bool BrowseForFolder(QWidget *parent, const QString &title, QString &folder)
{
    if (const Chooser chooser = CurrentChooser())
        return chooser(title, folder);
    folder = QFileDialog::getExistingDirectory(parent, title);
    return !folder.isEmpty();
}

void SetFolderChooser(Chooser chooser)
{
    CurrentChooser() = std::move(chooser);
}
