#pragma once

#include <QSet>
#include <QString>
#include <QTimer>
#include <QTreeView>

class QFileSystemModel;

// The folders of the file system as a tree under the root "/", which is itself the top item and
// can be selected. Hidden folders are listed, files are not. Folder contents load in the
// background as folders are opened. A press of any mouse button, the right one included, selects
// the item under the pointer (the item view's own handling).
class ShellTree : public QTreeView
{
    Q_OBJECT

public:
    explicit ShellTree(QWidget *parent = nullptr);

    // Selects the folder that path names, opening the folders above it as their contents load;
    // the selection is made once they have loaded, and isLoading() is true until then. A path
    // that names no folder selects the nearest existing folder above it (a file's path selects
    // its folder); an empty path selects "/"; a relative path counts from "/". A newer call
    // replaces one still loading, and so does a selection by the user.
    void setSelectedPath(const QString &path);
    // The selected folder's path, or "" when nothing is selected.
    QString selectedPath() const;
    bool isLoading() const { return !m_pendingPath.isEmpty(); }

signals:
    // The selected folder changed and the selection has then stayed unchanged for 50 ms (the
    // interval of the child timer "changeTimer"), so that a quick run of changes gives one
    // signal. Held back while setSelectedPath is still loading toward its folder.
    void changed();

protected:
    // The focus shows as a ring round the folders (FocusRing.h).
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void onDirectoryLoaded(const QString &path);
    void onSelectionChanged();
    void onChangeTimeout();
    void continuePending();

    QFileSystemModel *m_model;
    QTimer m_changeTimer;
    QString m_pendingPath;
    QString m_lastPath;
    // Folders whose contents the model has finished listing at least once.
    QSet<QString> m_loadedDirs;
    bool m_selectingByCode = false;
    // The folder selected by setSelectedPath is kept in view while the model sorts the
    // folders it has just listed, until the user scrolls or selects.
    bool m_keepInView = false;
    bool m_changePending = false;
};
