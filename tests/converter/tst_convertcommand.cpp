#include "converter/ConvertCommand.h"
#include "terrain/TerrainElevationRows.h"
#include "tests/common/TerrainFixtures.h"
#include "tests/heightfield/GdalFixtures.h"
#include "translations/ProgramLanguage.h"

#ifdef Q_OS_LINUX
#include "PseudoTerminal.h"
#endif

#include <QDir>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

// orvanel-convert as a batch sees it: what it prints, what it writes, and how it ends.
class TestConvertCommand : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;

    struct Run
    {
        int exit = -1;
        QString out;
        QString err;
    };

    static QString Contents(std::FILE *file)
    {
        std::rewind(file);
        QByteArray bytes;
        char buffer[4096];
        while (const size_t read = std::fread(buffer, 1, sizeof buffer, file))
            bytes.append(buffer, qsizetype(read));
        std::fclose(file);
        return QString::fromUtf8(bytes).trimmed();
    }

    Run convert(QStringList arguments) const
    {
        arguments.prepend(QStringLiteral("orvanel-convert"));
        std::FILE *out = std::tmpfile();
        std::FILE *err = std::tmpfile();
        Run run;
        run.exit = RunConvertCommand(arguments, out, err);
        run.out = Contents(out);
        run.err = Contents(err);
        return run;
    }

    QString path(const QString &name) const { return m_folder.filePath(name); }

private slots:
    void initTestCase();
    void writesAndSaysWhat();
    void refuses_data();
    void refuses();
    void replacesOnlyWhenForced();
    void progressOnATerminalOnly();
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
    // A grid with holes to fill, in rows enough for the percentages to climb.
    gdalfixtures::SetUp();
    gdalfixtures::Raster holes;
    holes.width = 40;
    holes.height = 300;
    holes.type = GDT_Float32;
    holes.hasNoData = true;
    holes.noData = -9999;
    holes.pixelSize = 30;
    holes.elevation = [](int row, int column) { return (row + column) % 7 ? row * 2.0 : -9999; };
    QVERIFY(gdalfixtures::Write(path("holes.tif"), "GTiff", holes));
}

void TestConvertCommand::writesAndSaysWhat()
{
    Run run = convert({ path("hills.ter"), path("copy.ter") });
    QCOMPARE(run.exit, 0);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.out,
        path("copy.ter") + QStringLiteral(": 17 × 9 points, 30.0 m apart, -3,163 m to 4,893 m"));
    // A terrain it wrote, written again, is the same file to the byte.
    QCOMPARE(convert({ path("copy.ter"), path("again.ter") }).exit, 0);
    QCOMPARE(fixtures::ReadAll(path("again.ter")), fixtures::ReadAll(path("copy.ter")));

    // Into a folder, under the input's name, resampled.
    run = convert({ "--size", "129", path("hills.ter"), path("out") });
    QCOMPARE(run.exit, 0);
    QCOMPARE(run.out,
        path("out/hills.ter")
            + QStringLiteral(": 129 × 65 points, 3.75 m apart, -3,163 m to 4,893 m"));
    QCOMPARE(OpenTerrainRows(path("out/hills.ter").toStdString())->columns(), 129);
}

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
                                      << "orvanel-convert: " + path("a.bmp")
            + ": it writes a Terragen terrain (.ter), a 16-bit PNG (.png), a 32-bit float GeoTIFF "
              "(.tif) or a 16-bit raw heightmap (.r16).";
    QTest::newRow("onto itself") << QStringList { hills, hills } << 2
                                 << "orvanel-convert: " + hills + " is the input itself.";
    QTest::newRow("no such input") << QStringList { path("gone.tif"), path("a.ter") } << 1
                                   << "orvanel-convert: " + path("gone.tif") + " is no file.";
    // Only what the browser would list is read: nothing is written of any other file.
    const QString notListed = ": Its name is not one of a heightfield that Orvanel reads (.ter, "
                              ".raw, .tif, .png, .hgt, ...).";
    for (const char *name : { "mosaic.vrt", "survey.img", "n46.dt1", "photo.jpg", "passwd" })
        QTest::newRow(name) << QStringList { path(name), path("a.ter") } << 1
                            << "orvanel-convert: " + path(name) + notListed;
    QTest::newRow("a raw file of another size")
        << QStringList { path("short.raw"), path("a.ter") } << 1
        << "orvanel-convert: " + path("short.raw")
            + ": A raw heightmap is exactly 257 × 257 bytes (66,049); this file has 1,000.";
    // A terrain is read only as far as it holds: nothing is made up of what it does not.
    for (const char *name : { "damaged.ter", "cut.ter" })
        QTest::newRow(name) << QStringList { path(name), path("a.ter") } << 1
                            << "orvanel-convert: " + path(name)
                + ": It claims more than it holds: a grid of more points than the file has "
                  "bytes for.";
    // The system's own words follow.
    QTest::newRow("no folder for the output")
        << QStringList { hills, path("nowhere/a.ter") } << 1
        << "orvanel-convert: " + path("nowhere") + " cannot be written: ";
}

void TestConvertCommand::refuses()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exit);
    QFETCH(QString, message);
    const Run run = convert(arguments);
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
    Run run = convert({ path("hills.ter"), path("taken.ter") });
    QCOMPARE(run.exit, 1);
    QCOMPARE(
        run.err, "orvanel-convert: " + path("taken.ter") + " already exists. --force replaces it.");
    QCOMPARE(fixtures::ReadAll(path("taken.ter")), QByteArray("mine"));

    run = convert({ "--force", path("hills.ter"), path("taken.ter") });
    QCOMPARE(run.exit, 0);
    QCOMPARE(OpenTerrainRows(path("taken.ter").toStdString())->columns(), 17);

    // A file that is no heightfield says why, and names the input.
    run = convert({ path("broken.tif"), path("broken.ter") });
    QCOMPARE(run.exit, 1);
    QVERIFY2(
        run.err.startsWith("orvanel-convert: " + path("broken.tif") + ": "), qPrintable(run.err));
    QVERIFY(!QFile::exists(path("broken.ter")));
}

// Filling points without data and writing take long on a large grid: on a terminal a line says
// how far each has come, and is cleared at the end. A script, which reads no terminal, sees only
// what it did.
void TestConvertCommand::progressOnATerminalOnly()
{
    const QString done
        = path("holes.ter") + QStringLiteral(": 40 × 300 points, 30.0 m apart, 0 m to 598 m");
    const Run script = convert({ path("holes.tif"), path("holes.ter") });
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

// In German, Qt's help says "Aufruf:" where English says "Usage:": help is still help, on the
// output and with success, and a complaint comes in German after the program's name.
void TestConvertCommand::inGerman()
{
    const ProgramLanguage german(QStringList { "de" });
    const Run help = convert({ "--help" });
    QCOMPARE(help.exit, 0);
    QCOMPARE(help.err, QString());
    QVERIFY2(help.out.startsWith(QStringLiteral("Aufruf: ")), qPrintable(help.out));
    QVERIFY2(help.out.contains(QStringLiteral("Schreibt ein Höhenfeld")), qPrintable(help.out));

    const Run refused = convert({ path("hills.ter") });
    QCOMPARE(refused.exit, 2);
    QCOMPARE(refused.err,
        QStringLiteral("orvanel-convert: Es werden ein INPUT und ein OUTPUT benötigt (mehr unter "
                       "--help)."));
}

QTEST_GUILESS_MAIN(TestConvertCommand)
#include "tst_convertcommand.moc"
