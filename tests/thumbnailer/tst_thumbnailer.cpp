/*
 * Runs the thumbnailer command as a separate process and judges it from outside, by its exit code,
 * its standard error and the file it leaves. A test saves its terrain with Write, passes the paths
 * to Thumbnailer, then reads the output back, often with QImage. The codes expected are 0 for a
 * picture written, 1 for an input refused or an output that cannot be written, and 2 for wrong
 * arguments. Several data functions take their rows from thumbnailcases, whose columns the
 * matching test fetches by name. The last test asks ldd about the program instead of running it.
 */
#include "terrain/TerrainData.h"

#include "ThumbnailCases.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace thumbnailcases;

namespace {

struct Run
{
    // Stays -1 when the process did not end by itself. The tests expect 0, 1 or 2, so such a run
    // fails their comparison.
    int exitCode = -1;
    QByteArray standardError;
};

// Runs orvanel-thumbnailer with the given arguments to its end.
Run Thumbnailer(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(THUMBNAILER_PATH), arguments);
    // waitForFinished is false both after 30 seconds and when the program could not be started; a
    // crash shows in exitStatus. Each case gives the default Run. A process still running is
    // killed when the QProcess is destroyed.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return { process.exitCode(), process.readAllStandardError() };
}

} // namespace

// The tests share one temporary folder, removed with the object. Data rows of a test reuse its
// file names, so a check that a file is absent needs a name that no earlier run has written, or
// its removal first.
class TestThumbnailer : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // Gives the full path of the saved file. A failure ends the whole program, because QVERIFY
    // returns without a value and so cannot stand in a function that returns a path.
    QString Write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        if (!WriteFile(path, bytes))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }
    void sizeKeepsTheAspectRatio_data();
    void sizeKeepsTheAspectRatio();
    void writesAnEightBitGreyPng();
    void orientation_data();
    void orientation();
    void pixelsAreTheBrowsersDrawing_data();
    void pixelsAreTheBrowsersDrawing();
    void refusesWhatItCannotRead_data();
    void refusesWhatItCannotRead();
    void wrongArguments_data();
    void wrongArguments();
    void unwritableOutput();
    void replacesTheOutputWhole();
    void loadsNoQt();
};

void TestThumbnailer::sizeKeepsTheAspectRatio_data()
{
    QTest::addColumn<QByteArray>("terrain");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QSize>("expected");

    const QByteArray square = UniformTerrain(100, 257);
    QTest::newRow("square, default size") << square << QStringList() << QSize(128, 128);
    QTest::newRow("square, -s 256") << square << QStringList { "-s", "256" } << QSize(256, 256);
    QTest::newRow("a single point") << UniformTerrain(100, 1) << QStringList() << QSize(128, 128);
    // The longer side takes the size and the other follows: 128 × 257 / 513 = 64.1, so 64.
    QTest::newRow("513 × 257") << QuarterTerrain(513, 257) << QStringList() << QSize(128, 64);
    QTest::newRow("257 × 513, -s 64")
        << QuarterTerrain(257, 513) << QStringList { "-s", "64" } << QSize(32, 64);
    // 128 × 100 / 300 = 42.67 rounds up; 128 × 50 / 300 = 21.33 rounds down.
    QTest::newRow("300 × 100") << QuarterTerrain(300, 100) << QStringList() << QSize(128, 43);
    QTest::newRow("50 × 300") << QuarterTerrain(50, 300) << QStringList() << QSize(21, 128);
    // 128 × 2 / 1000 = 0.256 would round to 0, and a picture needs at least one row.
    QTest::newRow("a sliver keeps one pixel")
        << QuarterTerrain(1000, 2) << QStringList() << QSize(128, 1);
    QTest::newRow("-s 1") << QuarterTerrain(513, 257) << QStringList { "-s", "1" } << QSize(1, 1);
    // Sizes above the grid's own are reached too: 90 × 5 / 9 = 50 exactly.
    QTest::newRow("enlarged") << QuarterTerrain(9, 5) << QStringList { "-s", "90" }
                              << QSize(90, 50);
    QTest::newRow("raw heightmap") << UniformRaw(30) << QStringList() << QSize(128, 128);
}

void TestThumbnailer::sizeKeepsTheAspectRatio()
{
    QFETCH(QByteArray, terrain);
    QFETCH(QStringList, options);
    QFETCH(QSize, expected);

    // The raw heightmap row is saved under this .ter name as well, so it passes only if the
    // command accepts raw bytes whatever the extension says.
    const QString input = Write("input.ter", terrain);
    const QString output = dir.filePath("size.png");
    const Run run = Thumbnailer(options + QStringList { input, output });
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.standardError.isEmpty());
    QCOMPARE(QImage(output).size(), expected);
}

void TestThumbnailer::writesAnEightBitGreyPng()
{
    const QString input = Write("grey.ter", QuarterTerrain(64, 64));
    const QString output = dir.filePath("grey.png");
    QCOMPARE(Thumbnailer({ input, output }).exitCode, 0);

    QFile file(output);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray png = file.readAll();
    QVERIFY(png.startsWith("\x89PNG\r\n\x1a\n"));
    // The IHDR chunk: bit depth 8, colour type 0 (grey, no alpha).
    QCOMPARE(png.mid(12, 4), QByteArray("IHDR"));
    // The signature takes bytes 0 to 7, the chunk's length 8 to 11 and its type 12 to 15. Width
    // and height fill 16 to 23, which puts the bit depth at 24 and the colour type at 25.
    QCOMPARE(int(png.at(24)), 8);
    QCOMPARE(int(png.at(25)), 0);
}

void TestThumbnailer::orientation_data()
{
    AddOrientationRows();
}

void TestThumbnailer::orientation()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, terrain);

    const QString output = dir.filePath("orientation.png");
    QCOMPARE(Thumbnailer({ Write(name, terrain), output }).exitCode, 0);
    // CompareCorners fetches the row's four levels itself. A failed QCOMPARE leaves just that
    // helper, so a step added after this call would still run.
    CompareCorners(QImage(output));
}

void TestThumbnailer::pixelsAreTheBrowsersDrawing_data()
{
    AddBrowserDrawingRows();
}

void TestThumbnailer::pixelsAreTheBrowsersDrawing()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, terrain);
    QFETCH(int, size);

    const QString input = Write(name, terrain);
    const QString output = dir.filePath("pixels.png");
    QCOMPARE(Thumbnailer({ "-s", QString::number(size), input, output }).exitCode, 0);
    // Images of different formats never compare equal, so the picture is brought to the format
    // that the expected one is drawn in.
    const QImage written = QImage(output).convertToFormat(QImage::Format_Grayscale8);

    // The size is copied from the written picture, so this test compares pixels; the sizes are
    // checked by sizeKeepsTheAspectRatio.
    QImage expected(written.size(), QImage::Format_Grayscale8);
    TerrainHeader header {};
    // The name's ending picks the drawing function. The true asks for the vertical flip, the
    // browser's default for raw heightmaps.
    if (name.endsWith(".raw"))
        DrawRawTerrain(input, header, expected, true);
    else
        DrawTerTerrain(input, header, expected);
    QCOMPARE(written, expected);
}

void TestThumbnailer::refusesWhatItCannotRead_data()
{
    // Must come first, since it adds the columns that the two rows below fill.
    AddDamagedRows();
    QTest::newRow("missing") << "" << QByteArray() << "no such file";
    QTest::newRow("folder") << "/" << QByteArray() << "not a regular file";
}

void TestThumbnailer::refusesWhatItCannotRead()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);

    // The name also selects the case: empty leaves this path, which is never written, a leading
    // slash means the folder itself, and other names are saved with their bytes.
    QString input = dir.filePath("missing.ter");
    if (name.startsWith('/'))
        input = dir.path();
    else if (!name.isEmpty())
        input = Write(name, bytes);
    const QString output = dir.filePath("refused.png");
    // The rows share this output name, so a leftover would spoil the check at the end.
    QFile::remove(output);

    const Run run = Thumbnailer({ input, output });
    QCOMPARE(run.exitCode, 1);
    // The whole text must match, path and newline included. Passing both values to one arg call
    // keeps a percent sign in the path from being taken for a place marker.
    QCOMPARE(QString::fromLocal8Bit(run.standardError),
        QStringLiteral("orvanel-thumbnailer: %1: %2\n").arg(input, message));
    QVERIFY(!QFile::exists(output));
}

void TestThumbnailer::wrongArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("problem");

    QTest::newRow("nothing") << QStringList()
                             << "it takes an input and an output file, not 0 names";
    QTest::newRow("no output") << QStringList { "in.ter" }
                               << "it takes an input and an output file, not 1 names";
    QTest::newRow("three names") << QStringList { "a.ter", "b.png", "c.png" }
                                 << "it takes an input and an output file, not 3 names";
    // The option stands after the names here, so it must be recognised there too.
    QTest::newRow("-s without size") << QStringList { "a.ter", "b.png", "-s" } << "-s needs a size";
    QTest::newRow("size 0") << QStringList { "-s", "0", "a.ter", "b.png" }
                            << "SIZE must be a whole number from 1 to 4096, not '0'";
    // The text after -s is taken as its value even with a leading dash, not as an unknown option.
    QTest::newRow("negative size") << QStringList { "-s", "-5", "a.ter", "b.png" }
                                   << "SIZE must be a whole number from 1 to 4096, not '-5'";
    QTest::newRow("size too large") << QStringList { "-s", "4097", "a.ter", "b.png" }
                                    << "SIZE must be a whole number from 1 to 4096, not '4097'";
    QTest::newRow("size not a number") << QStringList { "-s", "big", "a.ter", "b.png" }
                                       << "SIZE must be a whole number from 1 to 4096, not 'big'";
    QTest::newRow("unknown option")
        << QStringList { "-x", "a.ter", "b.png" } << "unknown option '-x'";
}

void TestThumbnailer::wrongArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, problem);

    // The names point at a real terrain, so that only the arguments are at fault.
    const QString input = Write("a.ter", UniformTerrain(100));
    // Option texts such as '-5' and 'big' stay as they are, because the expected messages quote
    // them.
    for (QString &argument : arguments) {
        if (argument.endsWith(".ter") || argument.endsWith(".png"))
            argument = dir.filePath(argument);
    }
    const Run run = Thumbnailer(arguments);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(QString::fromLocal8Bit(run.standardError),
        QStringLiteral("orvanel-thumbnailer: %1; usage: orvanel-thumbnailer [-s SIZE] INPUT "
                       "OUTPUT.png\n")
            .arg(problem));
    // No other test here writes b.png, so its absence speaks for these runs.
    QVERIFY(!QFile::exists(dir.filePath("b.png")));
}

void TestThumbnailer::unwritableOutput()
{
    const QString input = Write("fine.ter", UniformTerrain(100));
    const QString output = dir.filePath("no such folder/out.png");
    const Run run = Thumbnailer({ input, output });
    QCOMPARE(run.exitCode, 1);
    // The text after the last colon is left open; the next check just requires the message to be a
    // single line.
    QVERIFY2(run.standardError.startsWith(
                 "orvanel-thumbnailer: cannot write " + output.toLocal8Bit() + ": "),
        run.standardError.constData());
    QCOMPARE(run.standardError.count('\n'), 1);
}

void TestThumbnailer::replacesTheOutputWhole()
{
    // The picture goes to a temporary file that is renamed over the output: an old output is
    // replaced in one step and nothing else is left in the folder.
    QTemporaryDir outputs;
    // A folder apart from dir, which holds other tests' files, so that the listings below can be
    // compared exactly.
    const QString output = outputs.filePath("thumb.png");
    QVERIFY(WriteFile(output, QByteArray(10000, 'x')));
    const QString input = Write("whole.ter", QuarterTerrain(40, 40));
    QCOMPARE(Thumbnailer({ "-s", "40", input, output }).exitCode, 0);
    // The old bytes were no picture, so a readable 40 × 40 image proves the replacement.
    QCOMPARE(QImage(output).size(), QSize(40, 40));
    // Hidden is asked for so that a temporary file with a leading dot would be listed.
    QCOMPARE(
        QDir(outputs.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "thumb.png" });
    // A write that fails at the last step (a folder holds the output's name) leaves no
    // temporary file behind.
    QVERIFY(QDir(outputs.path()).mkdir("taken.png"));
    QCOMPARE(Thumbnailer({ input, outputs.filePath("taken.png") }).exitCode, 1);
    // AllEntries brings in the folder taken.png; the expected order is QDir's default, by name.
    QCOMPARE(QDir(outputs.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList({ "taken.png", "thumb.png" }));
}

void TestThumbnailer::loadsNoQt()
{
    // File managers start the thumbnailer once per file; Qt's libraries would be most of its time.
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), { QStringLiteral(THUMBNAILER_PATH) });
    QVERIFY(ldd.waitForFinished(30000));
    const QByteArray libraries = ldd.readAllStandardOutput();
    // Shows that ldd really listed libraries; with empty output the check for Qt would pass
    // without meaning.
    QVERIFY2(libraries.contains("libc.so"), libraries.constData());
    QVERIFY2(!libraries.contains("libQt"), libraries.constData());
}

// Runs with a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestThumbnailer)
#include "tst_thumbnailer.moc"
