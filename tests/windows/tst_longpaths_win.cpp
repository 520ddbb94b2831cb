// Paths longer than Windows' 260 characters: how they are named to the file calls, and a folder
// that deep listed, drawn from, renamed in and deleted from.
#include "browser/FolderListing.h"
#include "platform/FileOperations.h"
#include "terrain/LongPath_win.h"
#include "terrain/TerrainData.h"
#include "terrain/TerrainFile.h"
#include "tests/common/TerrainFixtures.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace fixtures;

namespace {

// LongPath() works on std::wstring; this converts both ways so that the rows can be written and
// compared as QString.
QString Long(const QString &path)
{
    return QString::fromStdWString(LongPath(path.toStdWString()));
}

} // namespace

// The tests share one deep folder with hill.ter and flat.raw in it. The listing test expects
// exactly these two names, so a test that adds a file has to remove it again, as the rename test
// does.
class TestLongPaths : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString deep; // a folder whose path is longer than 300 characters

private slots:
    void initTestCase();
    void pathsAreNamedForAnyLength_data();
    void pathsAreNamedForAnyLength();
    void aDeepFolderIsListed();
    void aDeepTerrainIsDrawn();
    void aDeepTerrainIsRenamedAndDeleted();
};

void TestLongPaths::initTestCase()
{
    QVERIFY(dir.isValid());
    deep = QDir::toNativeSeparators(dir.path());
    // Each level adds 34 characters, so every single name stays far below the limit for one name
    // while the whole path passes 300. A temporary path of 40 characters takes eight levels: 40 +
    // 8 * 34 = 312.
    for (int level = 0; deep.size() <= 300; ++level)
        deep += QStringLiteral("\\Terrains of the northern valley %1").arg(level);
    QVERIFY(QDir().mkpath(deep));
    QVERIFY(WriteFile(deep + "\\hill.ter", UniformTerrain(100, 33)));
    QVERIFY(WriteFile(deep + "\\flat.raw", UniformRaw(30)));
}

void TestLongPaths::pathsAreNamedForAnyLength_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected"); // %1 stands for the current folder

    QTest::newRow("drive") << "C:\\Terrains\\hill.ter"
                           << "\\\\?\\C:\\Terrains\\hill.ter";
    QTest::newRow("drive with slashes") << "C:/Terrains/hill.ter"
                                        << "\\\\?\\C:\\Terrains\\hill.ter";
    // With the prefix Windows takes every name as it stands: what it would resolve or drop
    // without one is resolved and dropped first.
    QTest::newRow("dot folders") << "C:\\Terrains\\.\\old\\..\\hill.ter"
                                 << "\\\\?\\C:\\Terrains\\hill.ter";
    QTest::newRow("trailing dot and blank") << "C:\\Terrains\\hill.ter. "
                                            << "\\\\?\\C:\\Terrains\\hill.ter";
    // The root keeps its closing backslash; without it the prefixed form would name the volume,
    // not its top folder.
    QTest::newRow("drive root") << "C:\\"
                                << "\\\\?\\C:\\";
    // A share's two leading backslashes give way to the UNC form of the prefix.
    QTest::newRow("network share") << "\\\\server\\share\\hill.ter"
                                   << "\\\\?\\UNC\\server\\share\\hill.ter";
    // A path that already has the prefix is passed through untouched, even with a trailing dot and
    // blank, which are then part of the name.
    QTest::newRow("already prefixed") << "\\\\?\\C:\\Terrains\\a.ter. "
                                      << "\\\\?\\C:\\Terrains\\a.ter. ";
    QTest::newRow("already prefixed share") << "\\\\?\\UNC\\server\\share\\a.ter"
                                            << "\\\\?\\UNC\\server\\share\\a.ter";
    QTest::newRow("device") << "\\\\.\\pipe\\terrain"
                            << "\\\\.\\pipe\\terrain";
    // The prefix switches off relative lookup, so the current folder has to be put in front first.
    QTest::newRow("relative") << "Terrains\\hill.ter"
                              << "\\\\?\\%1\\Terrains\\hill.ter";
    QTest::newRow("empty") << ""
                           << "";
}

void TestLongPaths::pathsAreNamedForAnyLength()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);

    // Only the relative row has a place for the folder; arg() on a text without one would print a
    // warning.
    if (expected.contains("%1"))
        expected = expected.arg(QDir::toNativeSeparators(QDir::currentPath()));
    QCOMPARE(Long(path), expected);
}

void TestLongPaths::aDeepFolderIsListed()
{
    QVERIFY(deep.size() > 300);
    // Sorted, so the comparison does not depend on the order in which the folder is listed.
    QStringList names = ListTerrainNames(deep, true);
    names.sort();
    QCOMPARE(names, QStringList({ "flat.raw", "hill.ter" }));
    QVERIFY(IsRawTerrainFile((deep + "\\flat.raw").toStdWString()));
}

void TestLongPaths::aDeepTerrainIsDrawn()
{
    // One pixel for each of the 33 by 33 points. The image starts black and the header zeroed, so
    // the 100 and the 33 below can only come from the file.
    QImage image(33, 33, QImage::Format_Grayscale8);
    image.fill(0);
    TerrainHeader header {};
    DrawTerTerrain(deep + "\\hill.ter", header, image);
    QCOMPARE(header.XPts, 33);
    QCOMPARE(qGray(image.pixel(16, 16)), 100);
}

void TestLongPaths::aDeepTerrainIsRenamedAndDeleted()
{
    QVERIFY(WriteFile(deep + "\\old.ter", UniformTerrain(50, 9)));
    QVERIFY(MoveFileNoReplace(deep + "\\old.ter", deep + "\\new.ter"));
    QVERIFY(QFile::exists(deep + "\\new.ter"));
    QVERIFY(!QFile::exists(deep + "\\old.ter"));
    // Never over an existing file, however deep.
    QVERIFY(!MoveFileNoReplace(deep + "\\new.ter", deep + "\\hill.ter"));
    QVERIFY(DeleteTerrainFile(deep + "\\new.ter"));
    QVERIFY(!QFile::exists(deep + "\\new.ter"));
    // Deleting a file that is already gone reports failure.
    QVERIFY(!DeleteTerrainFile(deep + "\\new.ter"));
}

// No QApplication is needed: QImage works without one.
QTEST_GUILESS_MAIN(TestLongPaths)
#include "tst_longpaths_win.moc"
