#pragma once

#include <QString>

#include <functional>

class QWidget;

// Answers for the user who chooses a folder: receives the title, true with the folder's path.
using FolderChooser = std::function<bool(const QString &title, QString &folder)>;

// Asks the user to choose a folder in a dialog, or the chooser when one is given (a test's). True
// with the chosen folder's path, false when cancelled.
bool BrowseForFolder(
    QWidget *parent, const QString &title, QString &folder, const FolderChooser &chooser = {});
