/*
 * Checks the helpers that split a path against one table of expected parts. Qt Test calls
 * parts_data() first, then runs parts() once for each row it added. The paths are plain strings:
 * the test creates no files for them. In each row the base name followed by the extension gives
 * the file name again.
 */
#include "platform/SystemPaths.h"

#include <QTest>

// How the program takes a path apart: the file name a caption and a dialog show, the extension
// that tells a terrain from a raw file, and the name a rename starts from.
class TestSystemPaths : public QObject
{
    Q_OBJECT

private slots:
    void parts_data();
    void parts();
};

void TestSystemPaths::parts_data()
{
    // The values streamed into each row below must follow this column order and these types.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("baseName");
    QTest::newRow("terrain") << "/home/ann/Terrains/Long Valley.ter"
                             << "Long Valley.ter"
                             << ".ter"
                             << "Long Valley";
    QTest::newRow("upper case") << "/t/HILL.RAW"
                                << "HILL.RAW"
                                << ".RAW"
                                << "HILL";
    // The last full stop splits the name, so "a.b.ter" gives "a.b" and ".ter".
    QTest::newRow("two full stops") << "/t/a.b.ter"
                                    << "a.b.ter"
                                    << ".ter"
                                    << "a.b";
    QTest::newRow("only an extension") << "/t/.ter"
                                       << ".ter"
                                       << ".ter"
                                       << "";
    QTest::newRow("no extension") << "/t/README"
                                  << "README"
                                  << ""
                                  << "README";
    // Only a full stop after the last separator counts; searching the whole path would give
    // ".d/plain".
    QTest::newRow("full stop in a folder") << "/t.d/plain"
                                           << "plain"
                                           << ""
                                           << "plain";
    // Chopping a fixed four characters would leave "dem." here.
    QTest::newRow("longer extension") << "/t/dem.tiff"
                                      << "dem.tiff"
                                      << ".tiff"
                                      << "dem";
    QTest::newRow("no folder") << "hill.ter"
                               << "hill.ter"
                               << ".ter"
                               << "hill";
#ifdef Q_OS_WIN
    QTest::newRow("backslashes") << "C:\\Terrains\\hill.ter"
                                 << "hill.ter"
                                 << ".ter"
                                 << "hill";
    // With no separator after the drive, the colon is what ends the prefix.
    QTest::newRow("drive-relative") << "C:hill.ter"
                                    << "hill.ter"
                                    << ".ter"
                                    << "hill";
    QTest::newRow("both separators") << "C:\\a/b\\c.raw"
                                     << "c.raw"
                                     << ".raw"
                                     << "c";
#else
    // Outside Windows only "/" separates folders, so the backslash stays in the name.
    QTest::newRow("backslash is a character") << "/t/a\\b.ter"
                                              << "a\\b.ter"
                                              << ".ter"
                                              << "a\\b";
#endif
}

void TestSystemPaths::parts()
{
    QFETCH(QString, path);
    QFETCH(QString, fileName);
    QFETCH(QString, extension);
    QFETCH(QString, baseName);
    // A failed QCOMPARE returns at once, leaving the row's later parts unchecked.
    QCOMPARE(FileNamePart(path), fileName);
    QCOMPARE(ExtensionPart(path), extension);
    // Derived, not a column: ".ter" must give ".TER", and an empty extension stays empty.
    QCOMPARE(UpperExtension(path), extension.toUpper());
    QCOMPARE(BaseNamePart(path), baseName);
}

QTEST_GUILESS_MAIN(TestSystemPaths)
#include "tst_systempaths.moc"
