#include "converter/ConvertCommand.h"
#include "terrain/TerrainElevationRows.h"
#include "tests/common/TerrainFixtures.h"
#include "tests/converter/ConvertRun.h"
#include "translations/ProgramLanguage.h"
#ifdef ORVANEL_TEST_GDAL
#include "tests/heightfield/GdalFixtures.h"
#endif

#ifdef Q_OS_LINUX
#include "PseudoTerminal.h"
#endif

#include <QDir>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using convertrun::Contents;
using convertrun::Convert;
using convertrun::Run;

// orvanel-convert as a batch sees it: what it prints, what it writes, and how it ends.

class TestConvertCommand : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;

    QString path(const QString &name) const { return m_folder.filePath(name); }
    // A path as the messages name it: in the system's own separators.
    QString native(const QString &name) const { return QDir::toNativeSeparators(path(name)); }

private slots:
    void initTestCase();
    void writesAndSaysWhat();
    void namesStartingWithDashAreFiles_data();
    void namesStartingWithDashAreFiles();
#ifdef ORVANEL_TEST_GDAL
    void folderTakesDatasetName_data();
    void folderTakesDatasetName();
#endif
#ifdef Q_OS_WIN
    void windowsAsksForHelpWithSlashQuestionMark();
    void windowsRefusesNamesItCannotHold_data();
    void windowsRefusesNamesItCannotHold();
#endif
    void refuses_data();
    void refuses();
    void replacesOnlyWhenForced();
#ifdef ORVANEL_TEST_GDAL
    void progressOnATerminalOnly();
#endif
    void inGerman();
};

void TestConvertCommand::initTestCase()
{
    QVERIFY(m_folder.isValid());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY(fixtures::WriteFile(path("hills.ter"),
        fixtures::TerrainBytes(
            17, 9, [](int row, int column) { return row * 3000 - column * 700; })));
    QVERIFY(fixtures::WriteFile(path("broken.tif"), "II*\0 not a TIFF at all"));
    // Files of other kinds, 66,049 bytes each as a raw heightmap would be.
    for (const char *name : { "mosaic.vrt", "survey.img", "n46.dt1", "photo.jpg", "passwd" })
        QVERIFY(fixtures::WriteFile(path(name), QByteArray(257 * 257, 'x')));
    QVERIFY(fixtures::WriteFile(path("short.raw"), QByteArray(1000, 'x')));
    // A header that claims 65,535 × 65,535 points over a few bytes, and a grid a row short.
    QVERIFY(fixtures::WriteFile(path("damaged.ter"),
        fixtures::TerrainBytes(
            65535, 65535, [](int, int) { return 0; }, 1)));
    QVERIFY(fixtures::WriteFile(path("cut.ter"),
        fixtures::TerrainBytes(
            17, 9, [](int row, int) { return row * 100; }, 8)));
    QVERIFY(QDir(m_folder.path()).mkdir("out"));
    // Relative names, as a batch in its own folder gives them.
    QVERIFY(QFile::copy(path("hills.ter"), path("-hills.ter")));
    QVERIFY(QDir::setCurrent(m_folder.path()));
#ifdef ORVANEL_TEST_GDAL
    gdalfixtures::SetUp();
    // A grid with holes to fill, in rows enough for the percentages to climb.
    gdalfixtures::Raster holes;
    holes.width = 40;
    holes.height = 300;
    holes.type = GDT_Float32;
    holes.hasNoData = true;
    holes.noData = -9999;
    holes.pixelSize = 30;
    holes.elevation = [](int row, int column) { return (row + column) % 7 ? row * 2.0 : -9999; };
    QVERIFY(gdalfixtures::Write(path("holes.tif"), "GTiff", holes));
#endif
}

void TestConvertCommand::writesAndSaysWhat()
{
    Run run = Convert({ path("hills.ter"), path("copy.ter") });
    QCOMPARE(run.exit, 0);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.out,
        native("copy.ter") + QStringLiteral(": 17 × 9 points, 30.0 m apart, -3,163 m to 4,893 m"));
    // A terrain it wrote, written again, is the same file to the byte.
    QCOMPARE(Convert({ path("copy.ter"), path("again.ter") }).exit, 0);
    QCOMPARE(fixtures::ReadAll(path("again.ter")), fixtures::ReadAll(path("copy.ter")));

    // Into a folder, under the input's name, resampled.
    run = Convert({ "--size", "129", path("hills.ter"), path("out") });
    QCOMPARE(run.exit, 0);
    QCOMPARE(run.out,
        native("out/hills.ter")
            + QStringLiteral(": 129 × 65 points, 3.75 m apart, -3,163 m to 4,893 m"));
    QCOMPARE(OpenTerrainRows(path("out/hills.ter").toStdString())->columns(), 129);
}

// A name that starts with '-' is a file unless it is one of the options ("-hills.ter" would be the
// short options h, i, l, ...), wherever the options stand; after "--" every name is a file.
void TestConvertCommand::namesStartingWithDashAreFiles_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("written");
    QTest::addColumn<int>("columns");
    QTest::newRow("input") << QStringList { "-hills.ter", "dash-in.ter" } << "dash-in.ter" << 17;
    QTest::newRow("output") << QStringList { "hills.ter", "-dash-out.ter" } << "-dash-out.ter"
                            << 17;
    QTest::newRow("options after the files") << QStringList { "-hills.ter", "-dash-sized.ter",
        "--size=129" } << "-dash-sized.ter" << 129;
    QTest::newRow("after --") << QStringList { "--", "-hills.ter", "--force.ter" } << "--force.ter"
                              << 17;
    QTest::newRow("options, then --")
        << QStringList { "--size", "129", "--force", "--", "-hills.ter", "-h.ter" } << "-h.ter"
        << 129;
}

void TestConvertCommand::namesStartingWithDashAreFiles()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, written);
    QFETCH(int, columns);
    const Run run = Convert(arguments);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exit, 0);
    QVERIFY2(run.out.startsWith(written + ": "), qPrintable(run.out));
    const auto rows = OpenTerrainRows(path(written).toStdString());
    QVERIFY(rows);
    QCOMPARE(rows->columns(), columns);
}

#ifdef ORVANEL_TEST_GDAL
// A folder receives the heightfield under its dataset's name: every extension of its format goes,
// a full stop of the name itself stays, and a zipped SRTM tile is the .hgt inside.
void TestConvertCommand::folderTakesDatasetName_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("written");
    QTest::addColumn<int>("columns");
    QTest::newRow("zipped SRTM tile") << "N45E006.hgt.zip"
                                      << "N45E006.ter" << 1201;
    QTest::newRow("zipped SRTM tile, named as NASA names it") << "N46E007.SRTMGL3.hgt.zip"
                                                              << "N46E007.ter" << 1201;
    QTest::newRow("SRTM tile") << "N47E008.hgt"
                               << "N47E008.ter" << 1201;
    QTest::newRow("full stop in the name") << "site.v2.tif"
                                           << "site.v2.ter" << 33;
    QTest::newRow("archive's extension in the name") << "tiles.tar.tif"
                                                     << "tiles.tar.ter" << 33;
    QTest::newRow("terrain") << "old.hills.ter"
                             << "old.hills.ter" << 17;
}

void TestConvertCommand::folderTakesDatasetName()
{
    QFETCH(QString, input);
    QFETCH(QString, written);
    QFETCH(int, columns);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString source = folder.filePath(input);
    if (input.endsWith(".ter")) {
        QVERIFY(QFile::copy(path("hills.ter"), source));
    } else if (input.endsWith(".tif")) {
        QVERIFY(gdalfixtures::Write(source, "GTiff", gdalfixtures::Raster()));
    } else {
        // A tile of 3 arc-seconds, the tile's name inside a zip as SRTM tiles are downloaded.
        gdalfixtures::Raster tile;
        tile.width = tile.height = 1201;
        tile.pixelSize = 1.0 / 1200;
        tile.originX = input.mid(4, 3).toInt() - 0.5 / 1200;
        tile.originY = input.mid(1, 2).toInt() + 1 + 0.5 / 1200;
        tile.reference = "EPSG:4326";
        const QString hgt = input.left(7) + ".hgt";
        const QString target = input.endsWith(".zip") ? "/vsizip/" + source + "/" + hgt : source;
        QVERIFY(gdalfixtures::Write(target, "SRTMHGT", tile));
    }
    QVERIFY(QDir(folder.path()).mkdir("terrains"));

    const Run run = Convert({ source, folder.filePath("terrains") });
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exit, 0);
    QCOMPARE(QDir(folder.filePath("terrains")).entryList(QDir::Files), QStringList { written });
    QVERIFY2(
        run.out.startsWith(QDir::toNativeSeparators(folder.filePath("terrains/" + written)) + ": "),
        qPrintable(run.out));
    const QString terrainPath = folder.filePath("terrains/" + written);
    {
        // Closed before GDAL opens it: on Windows a terrain has one reader at a time.
        const auto rows = OpenTerrainRows(terrainPath.toStdString());
        QVERIFY(rows);
        QCOMPARE(rows->columns(), columns);
    }
    // And as GDAL's own Terragen driver reads it, where GDAL has one: the Windows build's GDAL
    // holds only the drivers the program reads other heightfields with.
    if (!GDALGetDriverByName("Terragen"))
        return;
    const GdalDataset terrain(
        GDALOpen(gdalfixtures::GdalName(terrainPath).constData(), GA_ReadOnly));
    QVERIFY2(terrain, CPLGetLastErrorMsg());
    QCOMPARE(QString(GDALGetDriverShortName(GDALGetDatasetDriver(terrain.get()))), "Terragen");
    QCOMPARE(GDALGetRasterXSize(terrain.get()), columns);
}
#endif

#ifdef Q_OS_WIN
// "/?" is help on Windows, as its own commands take it: on the output, with success.
void TestConvertCommand::windowsAsksForHelpWithSlashQuestionMark()
{
    const Run help = Convert({ "/?" });
    QCOMPARE(help.exit, 0);
    QCOMPARE(help.err, QString());
    QCOMPARE(help.out, Convert({ "--help" }).out);
    QVERIFY2(help.out.contains("--nodata"), qPrintable(help.out));
}

// A colon after the drive would write a hidden stream of another file; the others Windows
// refuses outright. Each is refused with the reason, and nothing is written.
void TestConvertCommand::windowsRefusesNamesItCannotHold_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("character");
    for (const char *character : { ":", "<", ">", "\"", "|", "?", "*" })
        QTest::newRow(character) << QStringLiteral("stream%1held.ter").arg(character)
                                 << QString(character);
}

void TestConvertCommand::windowsRefusesNamesItCannotHold()
{
    QFETCH(QString, name);
    QFETCH(QString, character);
    const QStringList before = QDir(m_folder.path()).entryList(QDir::AllEntries | QDir::Hidden);
    // Written with '/', as Qt names it: the message names it with '\'.
    const Run run = Convert({ path("hills.ter"), path(name) });
    QCOMPARE(run.exit, 2);
    QCOMPARE(run.out, QString());
    QCOMPARE(run.err,
        "orvanel-convert: " + native(name)
            + ": Windows takes none of < > : \" / \\ | ? * in a file name, and this one holds "
            + character + ".");
    QCOMPARE(QDir(m_folder.path()).entryList(QDir::AllEntries | QDir::Hidden), before);
}
#endif

void TestConvertCommand::refuses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exit");
    QTest::addColumn<QString>("message");
    const QString hills = path("hills.ter");
    QTest::newRow("no output") << QStringList {
        hills
    } << 2 << "orvanel-convert: It takes an INPUT and an OUTPUT (--help says more).";
    QTest::newRow("not a Terragen size")
        << QStringList { "--size", "1000", hills, path("a.ter") } << 2
        << "orvanel-convert: --size takes a Terragen size: 129, 257, 513, 1025, 2049, 4097, 8193.";
    QTest::newRow("no such choice") << QStringList { "--nodata", "zero", hills, path("a.ter") } << 2
                                    << "orvanel-convert: --nodata takes keep, fill or lowest.";
    QTest::newRow("no format's name") << QStringList { hills, path("a.bmp") } << 2
                                      << "orvanel-convert: " + native("a.bmp")
            + ": it writes a Terragen terrain (.ter), a 16-bit PNG (.png), a 32-bit float GeoTIFF "
              "(.tif) or a 16-bit raw heightmap (.r16).";
    QTest::newRow("onto itself") << QStringList { hills,
        hills } << 2 << "orvanel-convert: " + native("hills.ter") + " is the input itself.";
    QTest::newRow("no such input") << QStringList { path("gone.tif"), path("a.ter") } << 1
                                   << "orvanel-convert: " + native("gone.tif") + " is no file.";
    QTest::newRow("no such input starting with -") << QStringList { "-gone.tif", path("a.ter") }
                                                   << 1 << "orvanel-convert: -gone.tif is no file.";
    QTest::newRow("an option's name after --") << QStringList { "--", "--force", path("a.ter") }
                                               << 1 << "orvanel-convert: --force is no file.";
    QTest::newRow("no such option") << QStringList { "--forse", hills, path("a.ter") } << 2
                                    << "orvanel-convert: Unknown option 'forse'.";
    QTest::newRow("a value missing before --") << QStringList { "--size", "--", hills,
        path("a.ter") } << 2 << "orvanel-convert: Missing value after '--size'.";
    // Only what the browser would list is read: nothing is written of any other file.
    const QString notListed = ": Its name is not one of a heightfield that Orvanel reads (.ter, "
                              ".raw, .tif, .png, .hgt, ...).";
    for (const char *name : { "mosaic.vrt", "survey.img", "n46.dt1", "photo.jpg", "passwd" })
        QTest::newRow(name) << QStringList { path(name), path("a.ter") } << 1
                            << "orvanel-convert: " + native(name) + notListed;
    QTest::newRow("a raw file of another size")
        << QStringList { path("short.raw"), path("a.ter") } << 1
        << "orvanel-convert: " + native("short.raw")
            + ": A raw heightmap is exactly 257 × 257 bytes (66,049); this file has 1,000.";
    // A terrain is read only as far as it holds: nothing is made up of what it does not.
    for (const char *name : { "damaged.ter", "cut.ter" })
        QTest::newRow(name) << QStringList { path(name), path("a.ter") } << 1
                            << "orvanel-convert: " + native(name)
                + ": It claims more than it holds: a grid of more points than the file has "
                  "bytes for.";
    // The system's own words follow.
    QTest::newRow("no folder for the output")
        << QStringList { hills, path("nowhere/a.ter") } << 1
        << "orvanel-convert: " + native("nowhere") + " cannot be written: ";
}

void TestConvertCommand::refuses()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exit);
    QFETCH(QString, message);
    const Run run = Convert(arguments);
    QCOMPARE(run.exit, exit);
    QCOMPARE(run.out, QString());
    if (message.endsWith(": "))
        QVERIFY2(
            run.err.startsWith(message) && run.err.size() > message.size(), qPrintable(run.err));
    else
        QCOMPARE(run.err, message);
    QVERIFY(!QFile::exists(path("a.ter")));
    QVERIFY(!QFile::exists(path("a.bmp")));
}

void TestConvertCommand::replacesOnlyWhenForced()
{
    QVERIFY(fixtures::WriteFile(path("taken.ter"), "mine"));
    Run run = Convert({ path("hills.ter"), path("taken.ter") });
    QCOMPARE(run.exit, 1);
    QCOMPARE(run.err,
        "orvanel-convert: " + native("taken.ter") + " already exists. --force replaces it.");
    QCOMPARE(fixtures::ReadAll(path("taken.ter")), QByteArray("mine"));

    run = Convert({ "--force", path("hills.ter"), path("taken.ter") });
    QCOMPARE(run.exit, 0);
    QCOMPARE(OpenTerrainRows(path("taken.ter").toStdString())->columns(), 17);

    // A file that is no heightfield says why, and names the input.
    run = Convert({ path("broken.tif"), path("broken.ter") });
    QCOMPARE(run.exit, 1);
    QVERIFY2(
        run.err.startsWith("orvanel-convert: " + native("broken.tif") + ": "), qPrintable(run.err));
    QVERIFY(!QFile::exists(path("broken.ter")));
}

// Filling points without data and writing take long on a large grid: on a terminal a line says
// how far each has come, and is cleared at the end. A script, which reads no terminal, sees only
// what it did.
#ifdef ORVANEL_TEST_GDAL
void TestConvertCommand::progressOnATerminalOnly()
{
    const QString done
        = native("holes.ter") + QStringLiteral(": 40 × 300 points, 30.0 m apart, 0 m to 598 m");
    const Run script = Convert({ path("holes.tif"), path("holes.ter") });
    QCOMPARE(script.exit, 0);
    QCOMPARE(script.err, QString());
    QCOMPARE(script.out, done);

#ifdef Q_OS_LINUX
    PseudoTerminal terminal;
    QVERIFY(terminal.program());
    std::FILE *out = std::tmpfile();
    const int exit
        = RunConvertCommand({ "orvanel-convert", "--force", path("holes.tif"), path("holes.ter") },
            out, terminal.program());
    QCOMPARE(exit, 0);
    QCOMPARE(Contents(out), done);
    const QString screen = QString::fromUtf8(terminal.close());

    // Line after line in place, each phase climbing to 100%, and the last blanked.
    QVERIFY2(!screen.contains(u'\n'), qPrintable(screen));
    QVERIFY2(screen.endsWith(u'\r'), qPrintable(screen));
    QStringList lines = screen.split(u'\r', Qt::SkipEmptyParts);
    QVERIFY(lines.size() > 2);
    QCOMPARE(lines.takeLast().trimmed(), QString());
    const QRegularExpression shown(
        QStringLiteral("^(Filling in the points without data|Writing holes\\.ter): (\\d+)% *$"));
    QStringList phases;
    int last = -1;
    for (const QString &line : lines) {
        const QRegularExpressionMatch match = shown.match(line);
        QVERIFY2(match.hasMatch(), qPrintable(line));
        if (phases.isEmpty() || phases.last() != match.captured(1)) {
            QVERIFY(phases.isEmpty() || last == 100);
            phases << match.captured(1);
            last = -1;
        }
        QVERIFY2(match.captured(2).toInt() > last, qPrintable(line));
        last = match.captured(2).toInt();
    }
    QCOMPARE(last, 100);
    QCOMPARE(phases, QStringList({ "Filling in the points without data", "Writing holes.ter" }));
#endif
}
#endif

// In German, Qt's help says "Aufruf:" where English says "Usage:": help is still help, on the
// output and with success, and a complaint comes in German after the program's name.
void TestConvertCommand::inGerman()
{
    const ProgramLanguage german(QStringList { "de" });
    const Run help = Convert({ "--help" });
    QCOMPARE(help.exit, 0);
    QCOMPARE(help.err, QString());
    QVERIFY2(help.out.startsWith(QStringLiteral("Aufruf: ")), qPrintable(help.out));
    QVERIFY2(help.out.contains(QStringLiteral("Schreibt ein Höhenfeld")), qPrintable(help.out));

    const Run refused = Convert({ path("hills.ter") });
    QCOMPARE(refused.exit, 2);
    QCOMPARE(refused.err,
        QStringLiteral("orvanel-convert: Es werden ein INPUT und ein OUTPUT benötigt (mehr unter "
                       "--help)."));
}

QTEST_GUILESS_MAIN(TestConvertCommand)
#include "tst_convertcommand.moc"
