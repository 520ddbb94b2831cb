#include "controls/ShellTree.h"

#include "controls/FocusRing.h"
#include "controls/FolderIcons.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QPainter>
#include <QScrollBar>

namespace {

// The top of the tree: the file-system root, or on Windows the computer, which holds the drives.
#ifdef Q_OS_WIN
const QString RootPath;
#else
const QString RootPath = QStringLiteral("/");
#endif

bool isRoot(const QString &folder)
{
    return QDir(folder).isRoot();
}

QString nearestFolder(const QString &path)
{
    QString folder = QDir::cleanPath(QDir::root().absoluteFilePath(path));
    while (!isRoot(folder) && !QFileInfo(folder).isDir())
        folder = QFileInfo(folder).path();
    return folder;
}

// The folders above path, from its root ("/", or a drive's "C:/") down to its parent.
QStringList foldersAbove(const QString &path)
{
    QStringList folders;
    for (QString folder = path; !isRoot(folder);) {
        folder = QFileInfo(folder).path();
        folders.prepend(folder);
    }
    return folders;
}

} // namespace

ShellTree::ShellTree(QWidget *parent)
    : QTreeView(parent)
    , m_model(new QFileSystemModel(this))
{
    m_changeTimer.setParent(this);
    m_changeTimer.setObjectName(QStringLiteral("changeTimer"));
    m_changeTimer.setSingleShot(true);
    m_changeTimer.setTimerType(Qt::PreciseTimer);
    m_changeTimer.setInterval(50);
    connect(&m_changeTimer, &QTimer::timeout, this, &ShellTree::onChangeTimeout);

    // The model's gatherer thread may still ask for icons while the model goes, so the
    // provider, which holds nothing, outlives every tree.
    static FolderIcons icons;
    m_model->setIconProvider(&icons);
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
    connect(m_model, &QFileSystemModel::directoryLoaded, this, &ShellTree::onDirectoryLoaded);
    m_model->setRootPath(RootPath);

    setModel(m_model);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, [this] {
        if (m_keepInView)
            scrollTo(currentIndex());
    });
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
        [this] { m_keepInView = false; });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &ShellTree::onSelectionChanged);
    for (int column = 1; column < m_model->columnCount(); ++column)
        setColumnHidden(column, true);
    setHeaderHidden(true);
    // The file-system root is the one top-level item: it needs its own expander, or a mouse
    // could never open it again once closed. It starts open.
    setRootIsDecorated(true);
    setIndentation(19);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    expand(m_model->index(RootPath));
}

void ShellTree::setSelectedPath(const QString &path)
{
    m_pendingPath = nearestFolder(path);
    m_keepInView = false;
    for (const QString &folder : foldersAbove(m_pendingPath)) {
        const QModelIndex index = m_model->index(folder);
        if (m_model->canFetchMore(index))
            m_model->fetchMore(index);
        expand(index);
    }
    continuePending();
}

QString ShellTree::selectedPath() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    // As the system writes paths: C:\Terrains on Windows.
    return rows.isEmpty() ? QString() : QDir::toNativeSeparators(m_model->filePath(rows.first()));
}

void ShellTree::paintEvent(QPaintEvent *event)
{
    QTreeView::paintEvent(event);
    if (hasFocus()) {
        QPainter painter(viewport());
        DrawFocusRing(painter, *viewport());
    }
}

void ShellTree::focusInEvent(QFocusEvent *event)
{
    QTreeView::focusInEvent(event);
    viewport()->update();
}

void ShellTree::focusOutEvent(QFocusEvent *event)
{
    QTreeView::focusOutEvent(event);
    viewport()->update();
}

void ShellTree::scrollContentsBy(int dx, int dy)
{
    QTreeView::scrollContentsBy(dx, dy);
    // Scrolling moves the pixels drawn, the ring's with them: it is drawn again in its place.
    if (hasFocus())
        viewport()->update();
}

void ShellTree::onDirectoryLoaded(const QString &path)
{
    m_loadedDirs.insert(path);
    continuePending();
}

void ShellTree::continuePending()
{
    if (m_pendingPath.isEmpty())
        return;
    // Selecting before the folders above have listed would leave the item to move about as
    // its siblings arrive.
    const QStringList above = foldersAbove(m_pendingPath);
    for (const QString &folder : above) {
        if (!m_loadedDirs.contains(folder))
            return;
    }
    const QModelIndex target = m_model->index(m_pendingPath);
    if (!target.isValid()) {
        // Removed while its parents loaded: fall back to what is left of it.
        m_pendingPath = nearestFolder(m_pendingPath);
        if (m_model->index(m_pendingPath).isValid())
            continuePending();
        else
            m_pendingPath.clear();
        return;
    }
    m_pendingPath.clear();
    m_selectingByCode = true;
    setCurrentIndex(target);
    m_selectingByCode = false;
    scrollTo(target);
    m_keepInView = true;
    if (m_changePending && !m_changeTimer.isActive())
        m_changeTimer.start();
}

void ShellTree::onSelectionChanged()
{
    const QString path = selectedPath();
    if (path == m_lastPath)
        return;
    m_lastPath = path;
    if (!m_selectingByCode) {
        m_pendingPath.clear();
        m_keepInView = false;
    }
    m_changePending = true;
    m_changeTimer.start();
}

void ShellTree::onChangeTimeout()
{
    // continuePending starts the timer again once the requested folder is selected.
    if (isLoading())
        return;
    m_changePending = false;
    emit changed();
}
