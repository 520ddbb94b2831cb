#pragma once

#include <QString>

#include <functional>

class QWidget;

// Asks the user to choose a folder. True with the chosen folder's path, false when cancelled.
bool BrowseForFolder(QWidget *parent, const QString &title, QString &folder);

// While a chooser is set no dialog is shown: it receives the title and answers as the user
// would. An empty function shows real dialogs again.
void SetFolderChooser(std::function<bool(const QString &title, QString &folder)> chooser);
