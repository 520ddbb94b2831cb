/*
 * Checks moving a file without replacing, turning typed Windows names into paths, and deleting, on
 * real files in a temporary folder made anew for each test. The file tests put small files there,
 * make one call, and then mostly compare the folder's listing and the files' contents as well as
 * the returned bool, so a call that reports failure but still changes something is caught. The
 * helpers above the class do the writing, reading and listing.
 */
#include "platform/FileOperations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/stat.h>

namespace {

// A failed check in here ends only this helper: the test counts as failed, but its caller runs on.
// The file is closed on return, so the content is on disk before the next call.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    QCOMPARE(file.write(content), content.size());
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // The marker keeps a missing file apart from an empty one when contents are compared.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QStringList entries(const QString &folder)
{
    // Hidden entries are listed too, so a leftover dot file would fail a comparison. The order by
    // name lets tests compare with a fixed list.
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

} // namespace

class tst_FileOperations : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void moveIntoFreeName();
    void moveNeverReplaces_data();
    void moveNeverReplaces();
    void moveOfMissingSourceFails();
    void moveRefusesWindowsCharacters_data();
    void moveRefusesWindowsCharacters();
    void moveAcceptsThoseCharactersInFolderNames();
    void moveIntoTypedSubfolder();
    void moveIntoMissingFolderFails();
    void moveOntoOtherFileSystemFails();
    void windowsNameToPath_data();
    void windowsNameToPath();

    void deleteRemovesTheFile();
    void deleteOfMissingFileFails();
    void deleteOfFolderFails();
    void deleteRemovesALinkNotItsTarget();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &name) const { return m_dir->filePath(name); }
};

void tst_FileOperations::init()
{
    // Replacing the pointer removes the previous folder with all its files, so no test or data row
    // sees what another left.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void tst_FileOperations::moveIntoFreeName()
{
    writeFile(path("hill.ter"), "hill data");
    QVERIFY(MoveFileNoReplace(path("hill.ter"), path("peaks.ter")));
    QCOMPARE(entries(m_dir->path()), QStringList { "peaks.ter" });
    QCOMPARE(readFile(path("peaks.ter")), QByteArray("hill data"));
}

void tst_FileOperations::moveNeverReplaces_data()
{
    // A plain POSIX rename silently replaces an existing file, which is the case the first row
    // guards against.
    QTest::addColumn<bool>("targetIsFolder");
    QTest::newRow("onto a file") << false;
    QTest::newRow("onto an empty folder") << true;
}

void tst_FileOperations::moveNeverReplaces()
{
    QFETCH(bool, targetIsFolder);
    writeFile(path("hill.ter"), "hill data");
    if (targetIsFolder)
        QVERIFY(QDir(m_dir->path()).mkdir("peaks.ter"));
    else
        writeFile(path("peaks.ter"), "peaks data");

    QVERIFY(!MoveFileNoReplace(path("hill.ter"), path("peaks.ter")));
    // The extra parentheses keep the macro from taking the comma inside the braces as one between
    // its arguments.
    QCOMPARE(entries(m_dir->path()), (QStringList { "hill.ter", "peaks.ter" }));
    QCOMPARE(readFile(path("hill.ter")), QByteArray("hill data"));
    // The target must still be of its own kind: a folder in one row, a file in the other.
    QCOMPARE(QFileInfo(path("peaks.ter")).isDir(), targetIsFolder);
    if (!targetIsFolder)
        QCOMPARE(readFile(path("peaks.ter")), QByteArray("peaks data"));
}

void tst_FileOperations::moveOfMissingSourceFails()
{
    QVERIFY(!MoveFileNoReplace(path("gone.ter"), path("peaks.ter")));
    // The failed move must not leave an empty target behind either.
    QVERIFY(entries(m_dir->path()).isEmpty());
}

void tst_FileOperations::moveRefusesWindowsCharacters_data()
{
    QTest::addColumn<QString>("name");
    // One row for each character, such as "pe:ks.ter" for the colon.
    for (QChar c : QStringLiteral(":*?\"<>|")) {
        const QString name = QStringLiteral("pe") + c + QStringLiteral("ks.ter");
        QTest::newRow(qPrintable(name)) << name;
    }
    // The check has to look at the part after the last slash, not only at names without a folder.
    QTest::newRow("in a subfolder's name part") << QStringLiteral("sub/pea?s.ter");
}

void tst_FileOperations::moveRefusesWindowsCharacters()
{
    QFETCH(QString, name);
    writeFile(path("hill.ter"), "hill data");
    // Made for every row, so that the row with "sub/" is refused for its "?" and not for a missing
    // folder.
    QVERIFY(QDir(m_dir->path()).mkdir("sub"));

    QVERIFY(!MoveFileNoReplace(path("hill.ter"), path(name)));
    QCOMPARE(entries(m_dir->path()), (QStringList { "hill.ter", "sub" }));
    QVERIFY(entries(path("sub")).isEmpty());
    QCOMPARE(readFile(path("hill.ter")), QByteArray("hill data"));
}

// Only the new name is checked: a Linux folder may hold any of those characters already.
void tst_FileOperations::moveAcceptsThoseCharactersInFolderNames()
{
    writeFile(path("hill.ter"), "hill data");
    QVERIFY(QDir(m_dir->path()).mkdir("a:b"));
    QVERIFY(MoveFileNoReplace(path("hill.ter"), path("a:b/peaks.ter")));
    QCOMPARE(readFile(path("a:b/peaks.ter")), QByteArray("hill data"));
    QVERIFY(!QFileInfo::exists(path("hill.ter")));
}

void tst_FileOperations::moveIntoTypedSubfolder()
{
    writeFile(path("hill.ter"), "hill data");
    QVERIFY(QDir(m_dir->path()).mkdir("sub"));
    // The typed sub\peaks becomes sub/peaks, and the extension is added after the conversion,
    // giving sub/peaks.ter in the temporary folder.
    const QString target = m_dir->path() + '/' + WindowsNameToPath("sub\\peaks") + ".ter";

    QVERIFY(MoveFileNoReplace(path("hill.ter"), target));
    // Only the subfolder is left at the top, so the source is gone from its old place.
    QCOMPARE(entries(m_dir->path()), QStringList { "sub" });
    QCOMPARE(entries(path("sub")), QStringList { "peaks.ter" });
    QCOMPARE(readFile(path("sub/peaks.ter")), QByteArray("hill data"));
}

void tst_FileOperations::moveIntoMissingFolderFails()
{
    writeFile(path("hill.ter"), "hill data");
    QVERIFY(!MoveFileNoReplace(path("hill.ter"), path("nosuch/peaks.ter")));
    // The missing folder is not made on the way, and the source stays.
    QCOMPARE(entries(m_dir->path()), QStringList { "hill.ter" });
    QCOMPARE(readFile(path("hill.ter")), QByteArray("hill data"));
}

void tst_FileOperations::moveOntoOtherFileSystemFails()
{
    // /dev/shm is a tmpfs of its own on most systems; where it is not, there is nothing to see.
    struct stat here = {}, there = {};
    // Equal device numbers mean one file system, where the move would simply succeed and the test
    // would check the wrong thing.
    if (::stat(QFile::encodeName(m_dir->path()).constData(), &here) != 0
        || ::stat("/dev/shm", &there) != 0 || here.st_dev == there.st_dev)
        QSKIP("No second file system beside the temporary folder (/dev/shm)");
    QTemporaryDir other(QStringLiteral("/dev/shm/orvanel-XXXXXX"));
    QVERIFY(other.isValid());

    writeFile(path("hill.ter"), "hill data");
    // The move is expected to fail rather than fall back to copying, and must leave no partial
    // file on the other side.
    QVERIFY(!MoveFileNoReplace(path("hill.ter"), other.filePath("peaks.ter")));
    QCOMPARE(entries(m_dir->path()), QStringList { "hill.ter" });
    QVERIFY(entries(other.path()).isEmpty());
}

void tst_FileOperations::windowsNameToPath_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain name") << "peaks"
                                << "peaks";
    QTest::newRow("subfolder") << "sub\\peaks"
                               << "sub/peaks";
    QTest::newRow("two levels") << "a\\b\\peaks"
                                << "a/b/peaks";
    // Slashes already typed stay, so both separators may be mixed in one name.
    QTest::newRow("slash kept") << "a/b\\peaks"
                                << "a/b/peaks";
    // Characters that the move refuses pass through unchanged here; refusing them is left to
    // MoveFileNoReplace.
    QTest::newRow("other characters kept") << "pe*ks ?"
                                           << "pe*ks ?";
}

void tst_FileOperations::windowsNameToPath()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QCOMPARE(WindowsNameToPath(typed), expected);
}

void tst_FileOperations::deleteRemovesTheFile()
{
    writeFile(path("hill.ter"), "hill data");
    // A second file shows that only the named one goes.
    writeFile(path("peaks.ter"), "peaks data");
    QVERIFY(DeleteTerrainFile(path("hill.ter")));
    QCOMPARE(entries(m_dir->path()), QStringList { "peaks.ter" });
}

void tst_FileOperations::deleteOfMissingFileFails()
{
    QVERIFY(!DeleteTerrainFile(path("gone.ter")));
}

void tst_FileOperations::deleteOfFolderFails()
{
    // The folder is empty and named like a terrain file, so neither its name nor a call that also
    // removes empty folders may get it deleted.
    QVERIFY(QDir(m_dir->path()).mkdir("hill.ter"));
    QVERIFY(!DeleteTerrainFile(path("hill.ter")));
    QVERIFY(QFileInfo(path("hill.ter")).isDir());
}

void tst_FileOperations::deleteRemovesALinkNotItsTarget()
{
    writeFile(path("real.ter"), "hill data");
    // The first argument is the existing file, the second the link that will point to it.
    QVERIFY(QFile::link(path("real.ter"), path("link.ter")));
    QVERIFY(DeleteTerrainFile(path("link.ter")));
    // Had the delete followed the link, real.ter would be missing here.
    QCOMPARE(entries(m_dir->path()), QStringList { "real.ter" });
    QCOMPARE(readFile(path("real.ter")), QByteArray("hill data"));
}

// Runs with a core application only, so no display is needed.
QTEST_GUILESS_MAIN(tst_FileOperations)
#include "tst_fileoperations.moc"
