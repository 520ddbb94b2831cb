#include "controls/ShellTree.h"
#include "platform/SystemPaths.h"
#include "tests/common/FocusVisibility.h"

#include <QAbstractFileIconProvider>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileSystemModel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace {

// a/ with a hidden folder, three plain ones and a file; a/b/ with a folder and a file; beside
// a/, more folders than the tree shows at once, so that sorting them moves a/ about.
bool makeFolders(const QString &top)
{
    QDir dir(top);
    for (const char *path : { "a/.hidden", "a/b/c", "a/d", "a/e" }) {
        if (!dir.mkpath(QString::fromLatin1(path)))
            return false;
    }
    for (int i = 0; i < 40; ++i) {
        if (!dir.mkpath(QStringLiteral("crowd%1").arg(i, 2, 10, QLatin1Char('0'))))
            return false;
    }
    for (const char *path : { "a/file.ter", "a/b/notes.txt" }) {
        QFile file(dir.filePath(QString::fromLatin1(path)));
        if (!file.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

QTimer *changeTimer(const ShellTree &tree)
{
    return tree.findChild<QTimer *>(QStringLiteral("changeTimer"));
}

QFileSystemModel *modelOf(const ShellTree &tree)
{
    return qobject_cast<QFileSystemModel *>(tree.model());
}

QStringList childNames(const ShellTree &tree, const QString &path)
{
    QFileSystemModel *model = modelOf(tree);
    const QModelIndex parent = model->index(path);
    QStringList names;
    for (int row = 0; row < model->rowCount(parent); ++row)
        names.append(model->fileName(model->index(row, 0, parent)));
    names.sort();
    return names;
}

// A shown tree over a fresh folder tree, with its change signals and the path each reported.
struct Fixture
{
    Fixture()
    {
        QObject::connect(
            &tree, &ShellTree::changed, &tree, [this] { reported.append(tree.selectedPath()); });
    }

    bool setUp()
    {
        if (!dir.isValid() || !makeFolders(dir.path()))
            return false;
        tree.resize(300, 600);
        tree.show();
        return QTest::qWaitForWindowExposed(&tree);
    }

    // A folder's path as the tree reports it: C:\Temp\a on Windows.
    QString path(const QString &relative) const
    {
        return QDir::toNativeSeparators(dir.filePath(relative));
    }
    void select(const QString &relative)
    {
        tree.setCurrentIndex(modelOf(tree)->index(path(relative)));
    }

    QTemporaryDir dir;
    ShellTree tree;
    QStringList reported;
};

} // namespace

class TestShellTree : public QObject
{
    Q_OBJECT

private slots:
    void pointAtPath_data();
    void pointAtPath();
    void changedWaitsForLoading();
    void changedOnceAfterBurst();
    void changeDelayRestarts();
    void listsFoldersOnly();
    void iconsOpenNoFile();
    void rightClickSelects();
    void rootOpensAndClosesByMouse();
    void focusShowsWithoutTab();
};

void TestShellTree::pointAtPath_data()
{
    // "@" stands for the temporary folder, "#" for the file-system root ("C:\" on Windows).
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("nested folder") << "@/a/b/c"
                                   << "@/a/b/c";
    QTest::newRow("hidden folder") << "@/a/.hidden"
                                   << "@/a/.hidden";
    QTest::newRow("untidy path") << "@/a//d/../b/c/"
                                 << "@/a/b/c";
    QTest::newRow("missing folder") << "@/a/b/gone/deeper"
                                    << "@/a/b";
    QTest::newRow("file") << "@/a/file.ter"
                          << "@/a";
    QTest::newRow("empty") << ""
                           << "#";
    QTest::newRow("root") << "/"
                          << "#";
}

void TestShellTree::pointAtPath()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    Fixture f;
    QVERIFY(f.setUp());
    path.replace(QLatin1Char('@'), f.dir.path());
    expected = expected == u"#" ? RootFolder()
                                : QDir::toNativeSeparators(expected.replace(u'@', f.dir.path()));

    f.tree.setSelectedPath(path);

    QTRY_COMPARE(f.reported, QStringList { expected });
    QCOMPARE(f.tree.selectedPath(), expected);
    QVERIFY(!f.tree.isLoading());
    // The folders above it were opened, so the selected item can be seen.
    QTRY_VERIFY(f.tree.viewport()->rect().contains(f.tree.visualRect(f.tree.currentIndex())));
    // Nothing more is due.
    QVERIFY(!changeTimer(f.tree)->isActive());
    QCoreApplication::processEvents();
    QCOMPARE(f.reported.size(), 1);
}

void TestShellTree::changedWaitsForLoading()
{
    Fixture f;
    QVERIFY(f.setUp());
    changeTimer(f.tree)->setInterval(0);
    f.tree.setSelectedPath(QStringLiteral("/"));
    QTRY_COMPARE(f.reported, QStringList { RootFolder() });

    // A change of the user's, due at once, is held back while the tree loads toward a folder.
    f.tree.setCurrentIndex(modelOf(f.tree)->index(QDir::tempPath()));
    f.tree.setSelectedPath(f.path(QStringLiteral("a/b/c")));
    QVERIFY(f.tree.isLoading());
    QTRY_COMPARE(f.reported.size(), 2);
    QCOMPARE(f.reported.last(), f.path(QStringLiteral("a/b/c")));
    QVERIFY(!changeTimer(f.tree)->isActive());
    QCoreApplication::processEvents();
    QCOMPARE(f.reported.size(), 2);
}

void TestShellTree::changedOnceAfterBurst()
{
    Fixture f;
    QVERIFY(f.setUp());
    QCOMPARE(changeTimer(f.tree)->interval(), 50);
    f.tree.setSelectedPath(f.path(QStringLiteral("a/b")));
    QTRY_COMPARE(f.reported.size(), 1);

    // No event is handled between the changes, so they can give one signal only, and the clock
    // starts before the last of them, whose delay the signal waits out.
    for (const char *folder : { "a/d", "a/e", "a/.hidden" })
        f.select(QString::fromLatin1(folder));
    QElapsedTimer sinceLast;
    sinceLast.start();
    f.select(QStringLiteral("a/d"));
    qint64 after = -1;
    connect(&f.tree, &ShellTree::changed, this, [&] { after = sinceLast.elapsed(); });

    QTRY_COMPARE(f.reported.size(), 2);
    QCOMPARE(f.reported.last(), f.path(QStringLiteral("a/d")));
    QVERIFY2(after >= 50, qPrintable(QString::number(after)));
    QVERIFY(!changeTimer(f.tree)->isActive());
    QCoreApplication::processEvents();
    QCOMPARE(f.reported.size(), 2);
}

void TestShellTree::changeDelayRestarts()
{
    Fixture f;
    QVERIFY(f.setUp());
    changeTimer(f.tree)->setInterval(300);
    f.tree.setSelectedPath(f.path(QStringLiteral("a/b")));
    QTRY_COMPARE(f.reported.size(), 1);

    // Each clock reading is taken before the change it times, so that the delays read from it are
    // never longer than the tree's own. The thread sleeps between the changes, so no timer can
    // fire there: a/d is never reported.
    QElapsedTimer clock;
    clock.start();
    f.select(QStringLiteral("a/d"));
    QTest::qSleep(100);
    const qint64 secondChangeAt = clock.elapsed();
    f.select(QStringLiteral("a/e"));
    qint64 reportedAt = -1;
    connect(&f.tree, &ShellTree::changed, this, [&] { reportedAt = clock.elapsed(); });

    QTRY_COMPARE(f.reported.last(), f.path(QStringLiteral("a/e")));
    // The second change started the delay again: its signal waits a whole delay from it.
    QVERIFY2(reportedAt - secondChangeAt >= 300,
        qPrintable(QStringLiteral("%1 ms").arg(reportedAt - secondChangeAt)));
    QCOMPARE(
        f.reported, (QStringList { f.path(QStringLiteral("a/b")), f.path(QStringLiteral("a/e")) }));
}

void TestShellTree::listsFoldersOnly()
{
    Fixture f;
    QVERIFY(f.setUp());
    f.tree.setSelectedPath(f.path(QStringLiteral("a/b")));
    QTRY_COMPARE(f.reported.size(), 1);
    QTRY_COMPARE(childNames(f.tree, f.path(QStringLiteral("a"))),
        (QStringList { ".hidden", "b", "d", "e" }));

    f.tree.expand(modelOf(f.tree)->index(f.path(QStringLiteral("a/b"))));
    QTRY_COMPARE(childNames(f.tree, f.path(QStringLiteral("a/b"))), QStringList { "c" });
}

// The tree's icons and types come from the kind of entry alone, never from what a file holds:
// reading it would block the window on a file that never answers (/proc/kmsg, a hung network
// file system). A file whose bytes say PNG and whose name says nothing is a plain file to it.
void TestShellTree::iconsOpenNoFile()
{
    Fixture f;
    QVERIFY(f.setUp());
    const QString picture = f.path(QStringLiteral("a/heightmap"));
    QFile file(picture);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)) == 16);
    file.close();
    const QAbstractFileIconProvider *icons = modelOf(f.tree)->iconProvider();
    QVERIFY(icons);
    QCOMPARE(icons->type(QFileInfo(picture)), QStringLiteral("File"));
    QCOMPARE(icons->type(QFileInfo(f.path(QStringLiteral("a/b")))), QStringLiteral("Folder"));
    QFile::remove(picture);
}

void TestShellTree::rightClickSelects()
{
    Fixture f;
    QVERIFY(f.setUp());
    f.tree.setSelectedPath(f.path(QStringLiteral("a/b")));
    QTRY_COMPARE(f.reported.size(), 1);

    const QModelIndex target = modelOf(f.tree)->index(f.path(QStringLiteral("a/e")));
    f.tree.scrollTo(target);
    QTRY_VERIFY(f.tree.viewport()->rect().contains(f.tree.visualRect(target)));
    QTest::mouseClick(f.tree.viewport(), Qt::RightButton, {}, f.tree.visualRect(target).center());

    QCOMPARE(f.tree.selectedPath(), f.path(QStringLiteral("a/e")));
    QTRY_COMPARE(f.reported.size(), 2);
}

void TestShellTree::rootOpensAndClosesByMouse()
{
    Fixture f;
    QVERIFY(f.setUp());
    const QModelIndex root = modelOf(f.tree)->index(QDir::fromNativeSeparators(RootFolder()));
#ifdef Q_OS_WIN
    // On Windows the top items are the drives, which open as the user opens them.
    f.tree.expand(root);
#endif
    QVERIFY(f.tree.isExpanded(root));
    f.tree.scrollTo(root);
    // The expander sits in the indentation left of the item's text.
    const QRect item = f.tree.visualRect(root);
    const QPoint expander(item.left() - f.tree.indentation() / 2, item.center().y());
    QVERIFY(expander.x() >= 0);

    QTest::mouseClick(f.tree.viewport(), Qt::LeftButton, {}, expander);
    QTRY_VERIFY(!f.tree.isExpanded(root));
    QTest::mouseClick(f.tree.viewport(), Qt::LeftButton, {}, expander);
    QTRY_VERIFY(f.tree.isExpanded(root));
}

// The browser gives the tree the focus as it opens: it shows at once, without Tab first, as a
// ring of clear contrast round most of the tree (not where it crosses the selected folder's row,
// which has the ring's colour).
void TestShellTree::focusShowsWithoutTab()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *tree = new ShellTree;
    tree->setFixedSize(201, 300);
    auto *other = new QPushButton(QStringLiteral("Other"));
    layout->addWidget(tree);
    layout->addWidget(other);
    tree->setSelectedPath(RootFolder());
    QTRY_VERIFY(!tree->isLoading());
    const int changed = focusvisibility::PixelsTheFocusChanges(*tree, *other);
    const int ring = focusvisibility::TwoPixelRing(*tree);
    QVERIFY2(
        changed >= ring * 2 / 3, qPrintable(QStringLiteral("%1 of %2").arg(changed).arg(ring)));
}

QTEST_MAIN(TestShellTree)
#include "tst_shelltree.moc"
