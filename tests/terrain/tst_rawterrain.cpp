/*
 * Checks raw heightmaps, files of exactly 257 × 257 = 66049 bytes with one level per byte, stored
 * row by row. The tests write such files through the inherited Write, draw them with
 * DrawRawTerrain and compare the picture and the header it fills in; IsRawTerrain is tried on
 * files of nearly the right size. The folder is shared, and a test that needs a file writes it
 * itself, so the order of the tests does not matter.
 */
#include "terrain/TerrainData.h"

#include "tests/terrain/TerrainImages.h"

#include <QDir>
#include <QImage>
#include <QTest>

// Raw heightmaps: which files are ones, how they are drawn, and the header values they get.
class TestRawTerrain : public QObject, private FixtureFolder
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void rawOrientation_data();
    void rawOrientation();
    void rawHeaderValues();
    void rawUnreadableOrShortIsBlack();
    void isRawTerrain_data();
    void isRawTerrain();
};

// Both directions are drawn into pixels of four and of three bytes.
void TestRawTerrain::rawOrientation_data()
{
    QTest::addColumn<bool>("flip");
    QTest::addColumn<QImage::Format>("format");
    QTest::newRow("flip, 32-bit") << true << QImage::Format_RGB32;
    QTest::newRow("no flip, 32-bit") << false << QImage::Format_RGB32;
    QTest::newRow("flip, 24-bit") << true << QImage::Format_BGR888;
    QTest::newRow("no flip, 24-bit") << false << QImage::Format_BGR888;
}

void TestRawTerrain::rawOrientation()
{
    QFETCH(bool, flip);
    QFETCH(QImage::Format, format);
    // Makes the file and the expected picture alike. Row and column weigh differently, so swapping
    // them shows: row 1, column 0 is level 11, but row 0, column 1 is level 1.
    const auto level = [](int fileRow, int column) { return (fileRow * 11 + column) % 256; };
    QByteArray bytes;
    for (int r = 0; r < 257; ++r) {
        for (int c = 0; c < 257; ++c)
            bytes += char(level(r, c));
    }
    const QString path = Write("orientation.raw", bytes);
    QImage target(257, 257, format);
    TerrainHeader header {};
    DrawRawTerrain(path, header, target, flip);
    for (int y = 0; y < 257; ++y) {
        for (int x = 0; x < 257; ++x) {
            // Without flip the file runs from the bottom up: picture row 256 shows file row 0, and
            // row 255 shows file row 1, which starts at level 11.
            const int expected = level(flip ? y : 256 - y, x);
            // pixel() returns the same opaque colour value for both formats, so one comparison
            // serves them.
            if (target.pixel(x, y) != qRgb(expected, expected, expected))
                QFAIL(qPrintable(QString("pixel %1,%2 should be %3").arg(x).arg(y).arg(expected)));
        }
    }
}

void TestRawTerrain::rawHeaderValues()
{
    const QString path = Write("values.raw", QByteArray(66049, 'a'));
    // The fields that drawing sets start with values other than those expected, and the remaining
    // ones with values that must survive.
    TerrainHeader header { 5, 6, 7, 2.5f, 3.5f, 4.5f, 99.0f, 3, 1000, -7 };
    QImage target(64, 64, QImage::Format_BGR888);
    DrawRawTerrain(path, header, target, true);
    // The counts are those of the file, not of the 64 × 64 target.
    QCOMPARE(int(header.XPts), 257);
    QCOMPARE(int(header.YPts), 257);
    QCOMPARE(int(header.HeightScale), 64);
    QCOMPARE(int(header.BaseHeight), 32);
    QCOMPARE(int(header.Size), 5);
    QCOMPARE(header.ScalX, 2.5f);
    QCOMPARE(header.ScalY, 3.5f);
    QCOMPARE(header.ScalZ, 4.5f);
    QCOMPARE(header.CRad, 99.0f);
    QCOMPARE(int(header.Crvm), 3);
}

// A missing file must still paint over the red and set the header. A file that ends early is drawn
// as far as it goes: 2570 bytes are 10 rows of 257, and the rows after them are black.
void TestRawTerrain::rawUnreadableOrShortIsBlack()
{
    TerrainHeader header {};
    QImage target(257, 257, QImage::Format_RGB32);
    target.fill(Qt::red);
    DrawRawTerrain(dir.filePath("missing.raw"), header, target, true);
    QCOMPARE(target, Uniform(257, 0));
    QCOMPARE(int(header.HeightScale), 64);

    // Ten full rows of level 90; with flip set they are the top rows.
    const QString path = Write("short.raw", QByteArray(2570, char(90)));
    DrawRawTerrain(path, header, target, true);
    QCOMPARE(target, Grey(257, 257, [](int, int y) { return y < 10 ? 90 : 0; }));
}

void TestRawTerrain::isRawTerrain_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("expected");
    QTest::newRow("exactly 257 × 257") << "exact.raw" << true;
    QTest::newRow("one byte short") << "short.raw" << false;
    QTest::newRow("one byte long") << "long.raw" << false;
    QTest::newRow("missing") << "missing.raw" << false;
    QTest::newRow("folder") << "folder.raw" << false;
}

void TestRawTerrain::isRawTerrain()
{
    QFETCH(QString, name);
    // The files are written anew for each row of the table, so a short.raw left by another test is
    // replaced. The name missing.raw must stay unwritten in this class.
    Write("exact.raw", QByteArray(66049, 0));
    Write("short.raw", QByteArray(66048, 0));
    Write("long.raw", QByteArray(66050, 0));
    // mkpath() also succeeds when the folder exists already, as it does from the second row of the
    // table on.
    QVERIFY(QDir(dir.path()).mkpath("folder.raw"));
    QTEST(IsRawTerrain(dir.filePath(name)), "expected");
}

QTEST_GUILESS_MAIN(TestRawTerrain)
#include "tst_rawterrain.moc"
