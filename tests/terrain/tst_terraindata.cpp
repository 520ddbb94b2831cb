/*
 * Tests a terrain loader by building small terrain files byte by byte, running the loader on them
 * and comparing the header fields and drawn pixels with values worked out here on their own.
 * Header tests read from memory; drawing tests write a file into one temporary directory shared by
 * the tests and draw it into a QImage. Relief and water tests skip files and start from grey
 * images made in memory. Qt Test runs each slot once per row of its matching _data function, so
 * column names and types there must agree with the QFETCH and QTEST calls. Many targets start out
 * red, a colour no grey level or water tint gives, so a pixel left undrawn shows.
 */
#include "terrain/TerrainData.h"

#include "tests/common/TerrainFixtures.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>

using namespace fixtures;

namespace {

// A header block of 128 zero bytes with chunks placed at chosen offsets.
struct Block
{
    QByteArray bytes = QByteArray(128, 0);
    // Overwrites as many bytes as data holds. Data that runs past the end makes the array grow,
    // and the truncate cuts it back to 128, so "XPTS" put at 125 leaves "XPT". Returning the block
    // lets calls be chained; a later put overwrites an earlier one where they overlap.
    Block &put(int offset, const QByteArray &data)
    {
        bytes.replace(offset, data.size(), data);
        bytes.truncate(128);
        return *this;
    }
};

// Reads the red channel alone, which is enough where the three channels are equal. Tests that must
// also catch a stray colour compare the whole pixel instead.
int Level(const QImage &image, int x, int y)
{
    return qRed(image.pixel(x, y));
}

// The source coordinate under the centre of target coordinate t, worked out in floating point.
int CentreSource(int t, int targetCount, int sourceCount)
{
    // The half moves to the centre of the target pixel. With 513 source columns on 64 target
    // columns, column 0 gives 0.5 * 513 / 64 = 4.007, so source 4, and column 63 gives 508.99, so
    // source 508. The result stays below sourceCount for any t below targetCount.
    return int(std::floor((t + 0.5) * sourceCount / targetCount));
}

// Calls level once per pixel, row by row from the top, so a callback that draws random numbers
// gives the same picture on each run with the same seed. The result is RGB32, and QImage equality
// also compares formats, so a target in another format needs a conversion before it can be
// compared.
QImage Grey(int width, int height, const std::function<int(int x, int y)> &level)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int l = level(x, y);
            image.setPixel(x, y, qRgb(l, l, l));
        }
    }
    return image;
}

QImage Uniform(int side, int level)
{
    return Grey(side, side, [level](int, int) { return level; });
}

} // namespace

class TestTerrainData : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // Opening with WriteOnly truncates, so tests may reuse a name and the last write wins. The
    // file is closed on return, which flushes it before the caller hands the path to the loader.
    // Failure ends the run through qFatal because QVERIFY does a plain return and cannot be used
    // in a function that returns a value.
    QString Write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write the fixture %s", qPrintable(path));
        return path;
    }

    // Parses a header from memory. The offset of the first elevation is the return value of
    // ReadTerrainHeader and is passed on only when the caller supplies a pointer.
    static TerrainHeader Read(const QByteArray &bytes, int *offset = nullptr)
    {
        QBuffer buffer;
        // QBuffer refuses new data while it is open, so the data must be set before the open call.
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        TerrainHeader header {};
        const int dataOffset = ReadTerrainHeader(buffer, header);
        if (offset)
            *offset = dataOffset;
        return header;
    }

private slots:
    // Qt Test calls this before the other slots and skips them if it fails, so the file tests can
    // rely on the directory being there.
    void initTestCase() { QVERIFY(dir.isValid()); }

    void findMarker_data();
    void findMarker();
    void readHeader_data();
    void readHeader();
    void readHeaderReadsOnlyTheBlock();
    void levelToAltitude_data();
    void levelToAltitude();
    void levelToAltitudeIsExact();

    void greyLevel_data();
    void greyLevel();
    void terOrientation_data();
    void terOrientation();
    void nearestNeighbourScaling_data();
    void nearestNeighbourScaling();
    void hugeClaimedSizeInTinyFile();
    void unreadableTerrains_data();
    void unreadableTerrains();
    void shortTerrainRowsAreLevel128();
    void zeroPointsLeaveTargetUntouched();
    void noAltwDrawsFromOffset4();

    void rawOrientation_data();
    void rawOrientation();
    void rawHeaderValues();
    void rawUnreadableOrShortIsBlack();
    void isRawTerrain_data();
    void isRawTerrain();

    void reliefWorkedExample();
    void reliefPixel_data();
    void reliefPixel();
    void reliefEdges_data();
    void reliefEdges();
    void reliefWholeImage_data();
    void reliefWholeImage();
    void waterPixel_data();
    void waterPixel();
    void waterUsesBaseToDecideFlooding();
    void waterEveryLevelAndShade_data();
    void waterEveryLevelAndShade();
};

// A hit returns the offset just past the four characters, so 16 gives 16 + 4 = 20. The search
// begins at offset 9, which leaves 0 free to mean not found. A marker at 124 is still a hit, with
// its value starting at 128, outside the block.
void TestTerrainData::findMarker_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("expected");
    QTest::newRow("at 8, never searched") << 8 << 0;
    QTest::newRow("at 9, the first searched") << 9 << 13;
    QTest::newRow("at 16") << 16 << 20;
    QTest::newRow("at 124, the last that fits") << 124 << 128;
    QTest::newRow("at 125, runs past the block") << 125 << 0;
}

void TestTerrainData::findMarker()
{
    QFETCH(int, offset);
    QFETCH(int, expected);
    Block block;
    block.put(offset, "XPTS");
    QCOMPARE(
        FindMarker(reinterpret_cast<const uchar *>(block.bytes.constData()), "XPTS"), expected);
    // Case matters and a partial marker is no marker.
    QCOMPARE(FindMarker(reinterpret_cast<const uchar *>(block.bytes.constData()), "xpts"), 0);
    QCOMPARE(FindMarker(reinterpret_cast<const uchar *>(block.bytes.constData()), "XPTX"), 0);
}

// Rows that leave a marker out expect its default: size 0, scales, radius, curve mode and height
// scale 1, base height 0. Point counts default to size + 1. The offset is four bytes past the end
// of the ALTW marker, or 4 when there is no ALTW.
void TestTerrainData::readHeader_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("xPts");
    QTest::addColumn<int>("yPts");
    QTest::addColumn<float>("scale");
    QTest::addColumn<float>("cRad");
    QTest::addColumn<int>("crvm");
    QTest::addColumn<int>("heightScale");
    QTest::addColumn<int>("baseHeight");
    QTest::addColumn<int>("offset");

    // ALTW at 40 ends at 44, and its two 16-bit values end at 48, where the elevations start. The
    // base height is signed, so -20 must survive its trip through an unsigned 16-bit value.
    QTest::newRow("square") << Block()
                                   .put(16, "SIZE" + U16(256))
                                   .put(24, "SCAL" + F32(30) + F32(30) + F32(30))
                                   .put(40, "ALTW" + U16(500) + U16(quint16(-20)))
                                   .bytes
                            << 256 << 257 << 257 << 30.0f << 1.0f << 1 << 500 << -20 << 48;
    // XPTS and YPTS take precedence over the 257 points that SIZE 256 would give.
    QTest::newRow("non-square keeps its counts")
        << Block()
               .put(16, "SIZE" + U16(256))
               .put(24, "XPTS" + U16(513))
               .put(32, "YPTS" + U16(257))
               .put(40, "CRAD" + F32(6370))
               .put(48, "CRVM" + U32(7))
               .put(56, "ALTW" + U16(1) + U16(2))
               .bytes
        << 256 << 513 << 257 << 1.0f << 6370.0f << 7 << 1 << 2 << 64;
    // 65535 + 1 wraps to 0 in 16 bits, so a huge size turns into a terrain without points.
    QTest::newRow("size 65535 gives 0 points")
        << Block().put(16, "SIZE" + U16(65535)).bytes << 65535 << 0 << 0 << 1.0f << 1.0f << 1 << 1
        << 0 << 4;
    QTest::newRow("empty file") << QByteArray() << 0 << 1 << 1 << 1.0f << 1.0f << 1 << 1 << 0 << 4;
    QTest::newRow("no marker at all")
        << QByteArray(200, 'x') << 0 << 1 << 1 << 1.0f << 1.0f << 1 << 1 << 0 << 4;
    // The text before SIZE is 16 characters long, so SIZE sits at 16 and its low byte 0x10 is the
    // last byte of the file. The missing high byte counts as zero, giving size 16 and 17 points.
    QTest::newRow("short file reads as zeros after its end")
        << QByteArray("TERRAGENTERRAIN SIZE\x10") << 16 << 17 << 17 << 1.0f << 1.0f << 1 << 1 << 0
        << 4;
    // The marker is found, so the defaults no longer apply: both values lie past the block and
    // read as 0, and the offset is 128 + 4 = 132.
    QTest::newRow("ALTW at 124 reads zero values")
        << Block().put(124, "ALTW").bytes << 0 << 1 << 1 << 1.0f << 1.0f << 1 << 0 << 0 << 132;
    // SIZE fills bytes 123 to 126 and the 5 is byte 127, the last one. The high byte would be at
    // 128 and reads as 0.
    QTest::newRow("value straddling the block end keeps its first byte")
        << Block().put(123, "SIZE\x05").bytes << 5 << 6 << 6 << 1.0f << 1.0f << 1 << 1 << 0 << 4;
    // The SIZE at 20 is the value of CRAD, yet it is met before the one at 40, so the size is 9
    // and not 100. CRAD reads the same four letters as a little-endian float, whose bits are
    // 0x455a4953.
    QTest::newRow("first occurrence wins, even inside another value")
        << Block().put(16, "CRAD" + QByteArray("SIZE") + U16(9)).put(40, "SIZE" + U16(100)).bytes
        << 9 << 10 << 10 << 1.0f << std::bit_cast<float>(0x455a4953u) << 1 << 1 << 0 << 4;
    QTest::newRow("base height FF FF is -1") << Block().put(20, "ALTW" + U16(3) + U16(0xffff)).bytes
                                             << 0 << 1 << 1 << 1.0f << 1.0f << 1 << 3 << -1 << 28;
}

void TestTerrainData::readHeader()
{
    QFETCH(QByteArray, bytes);
    int offset = 0;
    const TerrainHeader header = Read(bytes, &offset);
    QTEST(int(header.Size), "size");
    QTEST(int(header.XPts), "xPts");
    QTEST(int(header.YPts), "yPts");
    // One column serves the three scales, so a row has to give them the same value.
    QTEST(header.ScalX, "scale");
    QTEST(header.ScalY, "scale");
    QTEST(header.ScalZ, "scale");
    QTEST(header.CRad, "cRad");
    QTEST(int(header.Crvm), "crvm");
    QTEST(int(header.HeightScale), "heightScale");
    QTEST(int(header.BaseHeight), "baseHeight");
    QTEST(offset, "offset");
}

void TestTerrainData::readHeaderReadsOnlyTheBlock()
{
    QBuffer buffer;
    // The extra 300 bytes make sure that more data follows the header, so a position of 128 means
    // that reading stopped there by itself and not at the end of the buffer.
    buffer.setData(TerrainBytes(2, 2, [](int, int) { return 0; }) + QByteArray(300, 'z'));
    buffer.open(QIODevice::ReadOnly);
    TerrainHeader header {};
    ReadTerrainHeader(buffer, header);
    QCOMPARE(buffer.pos(), 128);
}

// The altitude is base + (level - 128) * scale / 256. For level 200, base 100 and scale 300 that
// is 100 + 72 * 300 / 256 = 184.375. The expected values are exact binary fractions, so a result
// rounded to whole units would fail.
void TestTerrainData::levelToAltitude_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("baseHeight");
    QTest::addColumn<int>("heightScale");
    QTest::addColumn<float>("altitude");
    QTest::newRow("0 of a raw file") << 0 << 32 << 64 << 0.0f;
    QTest::newRow("128 of a raw file") << 128 << 32 << 64 << 32.0f;
    QTest::newRow("255 of a raw file") << 255 << 32 << 64 << 63.75f;
    QTest::newRow("0 of the defaults") << 0 << 0 << 1 << -0.5f;
    QTest::newRow("255 of the defaults") << 255 << 0 << 1 << 0.49609375f;
    QTest::newRow("200") << 200 << 100 << 300 << 184.375f;
    QTest::newRow("10") << 10 << -50 << 1000 << -510.9375f;
    QTest::newRow("128 is the base height") << 128 << -1 << 32767 << -1.0f;
}

void TestTerrainData::levelToAltitude()
{
    QFETCH(int, level);
    QFETCH(int, baseHeight);
    QFETCH(int, heightScale);
    QTEST(LevelToAltitude(level, baseHeight, heightScale), "altitude");
}

// Comparing floats for equality is sound here. Counted in steps of 1/256 the altitude is base *
// 256 + (level - 128) * scale, at most 2^23 + 2^22 in size, which is below 2^24 and so fits a
// float without rounding.
void TestTerrainData::levelToAltitudeIsExact()
{
    const int extremes[] = { -32768, -32767, -1, 0, 1, 3, 255, 32766, 32767 };
    for (int level = 0; level < 256; ++level) {
        for (int base : extremes) {
            for (int scale : extremes) {
                const double exact = base + (level - 128) * double(scale) / 256;
                if (double(LevelToAltitude(level, base, scale)) != exact)
                    QFAIL(qPrintable(
                        QString("level %1, base %2, scale %3").arg(level).arg(base).arg(scale)));
            }
        }
    }
}

// The level is the elevation divided by 256, rounded down, plus 128. Rounding towards zero would
// put -1 at 128 together with 0; rounding down gives -1 + 128 = 127.
void TestTerrainData::greyLevel_data()
{
    QTest::addColumn<int>("elevation");
    QTest::addColumn<int>("level");
    QTest::newRow("-32768") << -32768 << 0;
    QTest::newRow("-1") << -1 << 127;
    QTest::newRow("0") << 0 << 128;
    QTest::newRow("255") << 255 << 128;
    QTest::newRow("256") << 256 << 129;
    QTest::newRow("32767") << 32767 << 255;
}

void TestTerrainData::greyLevel()
{
    QFETCH(int, elevation);
    const QString path
        = Write("level.ter", TerrainBytes(1, 1, [=](int, int) { return elevation; }));
    // One point stretched over 3 × 3 pixels: two opposite corners are enough to see that the
    // single sample fills the target.
    QImage target(3, 3, QImage::Format_RGB32);
    TerrainHeader header {};
    DrawTerTerrain(path, header, target);
    QTEST(Level(target, 0, 0), "level");
    QTEST(Level(target, 2, 2), "level");
}

void TestTerrainData::terOrientation_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::newRow("32-bit viewer image") << QImage::Format_RGB32;
    QTest::newRow("24-bit thumbnail") << QImage::Format_BGR888;
    QTest::newRow("8-bit grey") << QImage::Format_Grayscale8;
    QTest::newRow("a format drawn through a copy") << QImage::Format_RGBX8888;
}

void TestTerrainData::terOrientation()
{
    QFETCH(QImage::Format, format);
    // Every point of a 257 × 257 terrain gets a level from its row and column, so a pixel taken
    // from anywhere else shows.
    const auto level = [](int fileRow, int column) { return (fileRow * 7 + column * 3) % 256; };
    const QString path = Write("orientation.ter",
        TerrainBytes(257, 257, [&](int r, int c) { return ElevationOfLevel(level(r, c)); }));
    QImage target(257, 257, format);
    target.fill(Qt::red);
    TerrainHeader header {};
    DrawTerTerrain(path, header, target);
    QCOMPARE(header.XPts, 257);
    for (int y = 0; y < 257; ++y) {
        for (int x = 0; x < 257; ++x) {
            const QRgb pixel = target.pixel(x, y);
            // The last file row is at the top: picture row 0 shows file row 256 and picture row
            // 256 shows file row 0. Columns are not mirrored.
            const int expected = level(256 - y, x);
            if (pixel != qRgb(expected, expected, expected))
                QFAIL(qPrintable(QString("pixel %1,%2 is %3, expected level %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(pixel, 0, 16)
                                     .arg(expected)));
        }
    }
}

// The sizes cover shrinking, enlarging and unequal factors in the two directions. Raw rows must
// use a 257 × 257 grid, because a raw file carries no size and is read as exactly that many
// points.
void TestTerrainData::nearestNeighbourScaling_data()
{
    QTest::addColumn<int>("gridWidth");
    QTest::addColumn<int>("gridHeight");
    QTest::addColumn<int>("targetWidth");
    QTest::addColumn<int>("targetHeight");
    QTest::addColumn<bool>("raw");
    QTest::addColumn<bool>("flip"); // raw files only
    QTest::newRow("513 × 257 squeezed onto a thumbnail")
        << 513 << 257 << 64 << 64 << false << false;
    QTest::newRow("513 × 513 onto the viewer") << 513 << 513 << 257 << 257 << false << false;
    QTest::newRow("enlarged") << 7 << 5 << 20 << 13 << false << false;
    QTest::newRow("one point fills everything") << 1 << 1 << 64 << 64 << false << false;
    QTest::newRow("a long thin strip") << 1500 << 3 << 64 << 64 << false << false;
    // Rows are read in batches of a bounded number of pieces and bytes.
    QTest::newRow("more rows far apart than one batch reads")
        << 1000 << 1100 << 100 << 100 << false << false;
    // The sampled rows are about 1000 / 257 = 3.9 file rows apart, at 1200 bytes per row.
    QTest::newRow("more rows close together than one batch holds")
        << 600 << 1000 << 257 << 257 << false << false;
    for (const bool flip : { true, false }) {
        const char *flipped = flip ? "flipped" : "not flipped";
        // The row name needs the flip text because each name is used once per turn of the loop.
        QTest::addRow("raw onto a thumbnail, %s", flipped)
            << 257 << 257 << 64 << 64 << true << flip;
        QTest::addRow("raw onto the viewer, %s", flipped)
            << 257 << 257 << 257 << 257 << true << flip;
        QTest::addRow("raw enlarged, %s", flipped) << 257 << 257 << 300 << 280 << true << flip;
    }
}

void TestTerrainData::nearestNeighbourScaling()
{
    QFETCH(int, gridWidth);
    QFETCH(int, gridHeight);
    QFETCH(int, targetWidth);
    QFETCH(int, targetHeight);
    QFETCH(bool, raw);
    QFETCH(bool, flip);
    // The picture's row of each file row: a terrain's last row is drawn at the top, a raw
    // file's first row when flipped and its last when not.
    const auto imageRow
        = [&](int fileRow) { return raw && flip ? fileRow : gridHeight - 1 - fileRow; };
    // Neighbouring columns (and rows, in the second picture) always differ in level, so a
    // sample taken one point off shows.
    for (const bool byRow : { false, true }) {
        // Levels are a function of the picture position, not the file position. For 513 × 257
        // points on 64 × 64 pixels, target pixel (0, 0) must show picture row 2 and column 4:
        // level 4 * 3 = 12 in the column picture and 2 * 5 = 10 in the row picture.
        const auto level
            = [byRow](int row, int column) { return (byRow ? row * 5 : column * 3) % 256; };
        QString path;
        if (raw) {
            QByteArray bytes;
            for (int r = 0; r < gridHeight; ++r) {
                for (int c = 0; c < gridWidth; ++c)
                    bytes += char(level(imageRow(r), c));
            }
            // Both pictures go to the same file name, and the second overwrites the first after it
            // has been checked.
            path = Write("scaled.raw", bytes);
        } else {
            path = Write("scaled.ter", TerrainBytes(gridWidth, gridHeight, [&](int r, int c) {
                return ElevationOfLevel(level(imageRow(r), c));
            }));
        }
        QImage target(targetWidth, targetHeight, QImage::Format_BGR888);
        TerrainHeader header {};
        if (raw)
            DrawRawTerrain(path, header, target, flip);
        else
            DrawTerTerrain(path, header, target);
        for (int y = 0; y < targetHeight; ++y) {
            for (int x = 0; x < targetWidth; ++x) {
                const int expected = level(CentreSource(y, targetHeight, gridHeight),
                    CentreSource(x, targetWidth, gridWidth));
                if (Level(target, x, y) != expected)
                    QFAIL(qPrintable(QString("%1 pixel %2,%3 is %4, expected %5")
                                         .arg(byRow ? "rows:" : "columns:")
                                         .arg(x)
                                         .arg(y)
                                         .arg(Level(target, x, y))
                                         .arg(expected)));
            }
        }
    }
}

void TestTerrainData::hugeClaimedSizeInTinyFile()
{
    // Drawn at its claimed size this terrain would need 16 GiB; only the sampled rows are read.
    const QString path = Write("huge.ter",
        Block().put(16, "XPTS" + U16(65535))
                .put(24, "YPTS" + U16(65535))
                .put(32, "ALTW" + U16(1) + U16(0))
                .bytes
            + QByteArray(64, char(0xff)));
    // Elevations start at 40 and a row takes 131070 bytes. Even the lowest sampled row, file row
    // 511, begins far beyond the 192 bytes of the file, so the target is level 128 throughout. The
    // 0xff bytes belong to file row 0 and would show as elevation -1, level 127, if they were
    // sampled by mistake.
    QImage target(64, 64, QImage::Format_BGR888);
    TerrainHeader header {};
    DrawTerTerrain(path, header, target);
    QCOMPARE(int(header.XPts), 65535);
    QCOMPARE(target, Uniform(64, 128).convertToFormat(QImage::Format_BGR888));
}

// No test may write missing.ter, because the directory is shared. The folder has a terrain's name
// but cannot be read as a file.
void TestTerrainData::unreadableTerrains_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing file") << "missing.ter";
    QTest::newRow("folder named like a terrain") << "folder.ter";
    QTest::newRow("empty file") << "empty.ter";
}

void TestTerrainData::unreadableTerrains()
{
    QFETCH(QString, name);
    // mkpath also succeeds when the folder exists already, which it does from the second data row
    // on.
    QVERIFY(QDir(dir.path()).mkpath("folder.ter"));
    Write("empty.ter", {});
    QImage target(64, 64, QImage::Format_RGB32);
    target.fill(Qt::red);
    TerrainHeader header {};
    // A value left from an earlier terrain must not survive a failed read: the header is expected
    // to go back to its defaults, size 0 and one point.
    header.Size = 77;
    DrawTerTerrain(dir.filePath(name), header, target);
    QCOMPARE(target, Uniform(64, 128));
    QCOMPARE(int(header.Size), 0);
    QCOMPARE(int(header.XPts), 1);
    QCOMPARE(int(header.HeightScale), 1);
}

void TestTerrainData::shortTerrainRowsAreLevel128()
{
    // Two of four rows are in the file; the third stops half-way.
    QByteArray bytes = TerrainBytes(
        4, 4, [](int, int) { return ElevationOfLevel(10); }, 2);
    // This is half of file row 2: two of its four points, at level 20.
    bytes += U16(ElevationOfLevel(20)) + U16(ElevationOfLevel(20));
    const QString path = Write("short.ter", bytes);
    QImage target(4, 4, QImage::Format_RGB32);
    TerrainHeader header {};
    DrawTerTerrain(path, header, target);
    // File rows 0 and 1 land on picture rows 3 and 2. The half row lands on picture row 1, where
    // columns 0 and 1 keep their 20 and the rest falls back to 128, as does the absent row at the
    // top.
    const QImage expected = Grey(4, 4, [](int x, int y) {
        return y >= 2 ? 10 : y == 1 && x < 2 ? 20 : 128;
    });
    QCOMPARE(target, expected);
}

void TestTerrainData::zeroPointsLeaveTargetUntouched()
{
    // XPTS 0 overrides the 257 columns that SIZE would give, while the row count still comes from
    // SIZE. The header must be filled in although nothing is drawn.
    const QString path = Write("nopoints.ter",
        Block()
            .put(16, "SIZE" + U16(256))
            .put(24, "XPTS" + U16(0))
            .put(32, "ALTW" + U16(9) + U16(0))
            .bytes);
    QImage target(64, 64, QImage::Format_BGR888);
    target.fill(Qt::red);
    // The copy shares its pixels with target until something writes to target, which then gets its
    // own, so it is a true record of the state before the call.
    const QImage before = target;
    TerrainHeader header {};
    DrawTerTerrain(path, header, target);
    QCOMPARE(target, before);
    QCOMPARE(int(header.YPts), 257);
    QCOMPARE(int(header.HeightScale), 9);
}

void TestTerrainData::noAltwDrawsFromOffset4()
{
    Block block;
    // The two elevations take bytes 4 to 7, ahead of offset 9 where the marker search begins, so
    // samples and markers do not disturb each other.
    block.put(4, U16(ElevationOfLevel(40)) + U16(ElevationOfLevel(200)));
    block.put(16, "XPTS" + U16(2));
    block.put(24, "YPTS" + U16(1));
    const QString path = Write("noaltw.ter", block.bytes);
    QImage target(2, 1, QImage::Format_RGB32);
    TerrainHeader header {};
    DrawTerTerrain(path, header, target);
    QCOMPARE(Level(target, 0, 0), 40);
    QCOMPARE(Level(target, 1, 0), 200);
}

void TestTerrainData::rawOrientation_data()
{
    QTest::addColumn<bool>("flip");
    QTest::addColumn<QImage::Format>("format");
    QTest::newRow("flip, 32-bit") << true << QImage::Format_RGB32;
    QTest::newRow("no flip, 32-bit") << false << QImage::Format_RGB32;
    QTest::newRow("flip, 24-bit") << true << QImage::Format_BGR888;
    QTest::newRow("no flip, 24-bit") << false << QImage::Format_BGR888;
}

void TestTerrainData::rawOrientation()
{
    QFETCH(bool, flip);
    QFETCH(QImage::Format, format);
    // A raw file holds one byte per point, and that byte is the level itself. The cast to char
    // keeps the bits of levels above 127.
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
            // With flip the first file row is at the top; without it the file is drawn bottom up,
            // as a .ter file is.
            const int expected = level(flip ? y : 256 - y, x);
            if (target.pixel(x, y) != qRgb(expected, expected, expected))
                QFAIL(qPrintable(QString("pixel %1,%2 should be %3").arg(x).arg(y).arg(expected)));
        }
    }
}

void TestTerrainData::rawHeaderValues()
{
    // 66049 is 257 * 257, a complete raw file.
    const QString path = Write("values.raw", QByteArray(66049, 'a'));
    // The fields start with values unlike those a raw file sets, so it shows which are replaced:
    // the point counts, the height scale and the base height. The other fields must keep what they
    // had.
    TerrainHeader header { 5, 6, 7, 2.5f, 3.5f, 4.5f, 99.0f, 3, 1000, -7 };
    QImage target(64, 64, QImage::Format_BGR888);
    DrawRawTerrain(path, header, target, true);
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

void TestTerrainData::rawUnreadableOrShortIsBlack()
{
    TerrainHeader header {};
    QImage target(257, 257, QImage::Format_RGB32);
    target.fill(Qt::red);
    DrawRawTerrain(dir.filePath("missing.raw"), header, target, true);
    // Points missing from a raw file are level 0, unlike those of a .ter file, which are level
    // 128. The header values are set even when the file is missing.
    QCOMPARE(target, Uniform(257, 0));
    QCOMPARE(int(header.HeightScale), 64);

    // Ten full rows of level 90; with flip set they are the top rows.
    const QString path = Write("short.raw", QByteArray(2570, char(90)));
    // The target still holds the black picture of the first call and is not refilled, as the
    // second call has to write the 247 missing rows too.
    DrawRawTerrain(path, header, target, true);
    QCOMPARE(target, Grey(257, 257, [](int, int y) { return y < 10 ? 90 : 0; }));
}

// The names share one suffix, so the answer has to come from the byte count, which must be exactly
// 66049, and from the path being a file.
void TestTerrainData::isRawTerrain_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("expected");
    QTest::newRow("exactly 257 × 257") << "exact.raw" << true;
    QTest::newRow("one byte short") << "short.raw" << false;
    QTest::newRow("one byte long") << "long.raw" << false;
    QTest::newRow("missing") << "missing.raw" << false;
    QTest::newRow("folder") << "folder.raw" << false;
}

void TestTerrainData::isRawTerrain()
{
    QFETCH(QString, name);
    Write("exact.raw", QByteArray(66049, 0));
    Write("short.raw", QByteArray(66048, 0));
    Write("long.raw", QByteArray(66050, 0));
    QVERIFY(QDir(dir.path()).mkpath("folder.raw"));
    QTEST(IsRawTerrain(dir.filePath(name)), "expected");
}

// Each pixel c is compared with its upper right neighbour a. Pixel x 1, y 1 has c = 40 and a = 0,
// giving 0 + 2 * 40 = 80. At x 1, y 2 both are 40, so it stays 40. At x 0, y 2 the neighbour is
// higher, and 0 - 80 is clamped to 0.
void TestTerrainData::reliefWorkedExample()
{
    const int base[4][4] = { { 0, 0, 0, 0 }, { 0, 40, 40, 0 }, { 0, 40, 40, 0 }, { 0, 0, 0, 0 } };
    const int expected[4][4]
        = { { 0, 0, 0, 0 }, { 0, 80, 80, 0 }, { 0, 40, 80, 0 }, { 0, 0, 0, 0 } };
    QImage relief(4, 4, QImage::Format_RGB32);
    relief.fill(Qt::red);
    ApplyRelief(Grey(4, 4, [&](int x, int y) { return base[y][x]; }), relief, 2.0f);
    QCOMPARE(relief, Grey(4, 4, [&](int x, int y) { return expected[y][x]; }));
}

// With d the rounded product of strength and |a - c|, the result is c - d when a is higher and a +
// d otherwise, clamped to 0 to 255. For 104 and 100 at 3.984375, d is 15.94 rounded to 16, giving
// 84; swapping the sign of the strength gives 116.
void TestTerrainData::reliefPixel_data()
{
    QTest::addColumn<float>("strength");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("c");
    QTest::addColumn<int>("result");
    QTest::newRow("raw, rising") << 3.984375f << 104 << 100 << 84;
    QTest::newRow("raw, falling") << 3.984375f << 96 << 100 << 112;
    QTest::newRow("raw, level") << 3.984375f << 100 << 100 << 100;
    QTest::newRow("raw, clamped to 0") << 3.984375f << 140 << 100 << 0;
    QTest::newRow("raw, clamped to 255") << 3.984375f << 100 << 140 << 255;
    // 0.5 * 1 is a tie and goes to 0, while 0.5 * 3 = 1.5 in the next rows goes to 2. Rounding
    // halves up would give 99 here.
    QTest::newRow("half rounds to even 0") << 0.5f << 101 << 100 << 100;
    QTest::newRow("half rounds to even 2, rising") << 0.5f << 103 << 100 << 98;
    QTest::newRow("half rounds to even 2, falling") << 0.5f << 100 << 103 << 102;
    QTest::newRow("strength 0 takes the lower, rising") << 0.0f << 70 << 30 << 30;
    QTest::newRow("strength 0 takes the lower, falling") << 0.0f << 30 << 70 << 30;
    const float steep = 255.0f * 4000 / 4096;
    QTest::newRow("steep, falling") << steep << 0 << 200 << 255;
    QTest::newRow("steep, rising") << steep << 200 << 0 << 0;
    QTest::newRow("negative height scale") << -3.984375f << 104 << 100 << 116;
}

void TestTerrainData::reliefPixel()
{
    QFETCH(float, strength);
    QFETCH(int, a);
    QFETCH(int, c);
    // Relief pixel (1, 0) compares base (0, 1), up and to the right, with base (1, 0).
    const QImage base
        = Grey(2, 2, [&](int x, int y) { return y == 0 ? (x == 1 ? a : 7) : (x == 0 ? c : 9); });
    QImage relief(2, 2, QImage::Format_RGB32);
    ApplyRelief(base, relief, strength);
    // The note above counts row first, whereas Level takes x first, so this is the lower left
    // pixel. The 7 and 9 in the base are neighbours that must have no influence.
    QTEST(Level(relief, 0, 1), "result");
}

void TestTerrainData::reliefEdges_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("one row") << 5 << 1;
    QTest::newRow("one column") << 1 << 5;
    QTest::newRow("square") << 6 << 6;
    QTest::newRow("relief smaller than base") << 4 << 3;
}

// The first row and last column have no upper right neighbour. The first row copies the base, and
// the last column copies the base pixel one row up. The last column is that of the relief, even if
// the base is wider: in the 4 × 3 case pixel (3, 2) must equal base (3, 1), which is 10 + 30 + 3 =
// 43.
void TestTerrainData::reliefEdges()
{
    QFETCH(int, width);
    QFETCH(int, height);
    const QImage base = Grey(6, 6, [](int x, int y) { return 10 + 30 * y + x; });
    QImage relief(width, height, QImage::Format_RGB32);
    relief.fill(Qt::red);
    ApplyRelief(base, relief, 1.5f);
    for (int x = 0; x < width; ++x)
        QCOMPARE(relief.pixel(x, 0), base.pixel(x, 0));
    for (int y = 1; y < height; ++y)
        QCOMPARE(relief.pixel(width - 1, y), base.pixel(width - 1, y - 1));
}

void TestTerrainData::reliefWholeImage_data()
{
    QTest::addColumn<float>("strength");
    QTest::newRow("raw") << 3.984375f;
    QTest::newRow("halves round to even") << 0.5f;
    QTest::newRow("a third, never a tie") << 1.0f / 3;
    QTest::newRow("a tenth") << 0.1f;
    // This value fits a float exactly, but its product with a large difference needs more than 24
    // bits and would be rounded in single precision.
    QTest::newRow("a fine binary fraction") << 3.0f + 1.0f / (1 << 20);
    QTest::newRow("negative") << -1.25f;
    QTest::newRow("steep") << 255.0f * 4000 / 4096;
    // Such products are far outside the range of an int, so they have to be clamped before they
    // are converted.
    QTest::newRow("beyond any level") << 1e30f;
    QTest::newRow("beyond any level, negative") << -1e30f;
}

void TestTerrainData::reliefWholeImage()
{
    // Every pixel of a 257 × 257 image with differences of every size, against the rule worked
    // out pixel by pixel in floating point: pixels at every position of a row are shaded alike.
    QFETCH(float, strength);
    // The fixed seed gives the same picture on each run. Random rows alternate with clamped ramps,
    // so a pixel and the neighbour above it come from one of each kind, which spreads the
    // differences widely.
    QRandomGenerator random(7);
    const QImage base = Grey(257, 257, [&](int x, int y) {
        return y % 2 ? int(random.bounded(256)) : std::clamp(x + y - 128, 0, 255);
    });
    QImage relief(257, 257, QImage::Format_RGB32);
    ApplyRelief(base, relief, strength);
    const QImage expected = Grey(257, 257, [&](int x, int y) {
        // The max serves both edges: row 0 reads itself, and the last column reads the row above.
        if (y == 0 || x == 256)
            return Level(base, x, std::max(y - 1, 0));
        const int a = Level(base, x + 1, y - 1);
        const int c = Level(base, x, y);
        // A float times a difference of at most 255 is exact in double, so the one rounding is
        // nearbyint, which takes ties to even in the default rounding mode.
        const double shift = std::nearbyint(double(strength) * std::abs(a - c));
        return int(std::clamp(a > c ? c - shift : a + shift, 0.0, 255.0));
    });
    QCOMPARE(relief, expected);
}

// Ground above the water level shows its shade as grey. Flooded ground gets a tint t: shade * 256,
// or with scaling shade * (65280 / level) capped at 65280. The colour is t / 656, t / 711 + 40 and
// t / 568 + 99. Shade 100 gives t = 25600 and (39, 76, 144); scaled at level 120, t = 100 * 544 =
// 54400 and (82, 116, 194).
void TestTerrainData::waterPixel_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("scaled");
    QTest::addColumn<int>("g");
    QTest::addColumn<int>("b");
    QTest::addColumn<QRgb>("display");
    QTest::newRow("above water, scaled off") << 120 << false << 150 << 170 << qRgb(170, 170, 170);
    QTest::newRow("above water, scaled on") << 120 << true << 150 << 170 << qRgb(170, 170, 170);
    QTest::newRow("under, scaled off") << 120 << false << 100 << 100 << qRgb(39, 76, 144);
    QTest::newRow("under, scaled on") << 120 << true << 100 << 100 << qRgb(82, 116, 194);
    QTest::newRow("at the level is under") << 120 << false << 120 << 120 << qRgb(46, 83, 153);
    QTest::newRow("scaled tint stops at its lightest")
        << 50 << true << 40 << 60 << qRgb(99, 131, 213);
    QTest::newRow("scaled at its level is lightest")
        << 120 << true << 120 << 120 << qRgb(99, 131, 213);
    QTest::newRow("level 0 floods level 0") << 0 << false << 0 << 0 << qRgb(0, 40, 99);
    QTest::newRow("level 0 leaves level 1") << 0 << false << 1 << 1 << qRgb(1, 1, 1);
    // Scaling treats level 0 as 1. Ground level 1 is therefore flooded, and its shade of 1 gives
    // 65280, the lightest tint.
    QTest::newRow("scaled level 0 floods level 1") << 0 << true << 1 << 1 << qRgb(99, 131, 213);
    QTest::newRow("level 255 floods everything")
        << 255 << false << 255 << 255 << qRgb(99, 131, 213);
}

void TestTerrainData::waterPixel()
{
    QFETCH(int, level);
    QFETCH(bool, scaled);
    QFETCH(int, g);
    QFETCH(int, b);
    QFETCH(QRgb, display);
    QImage image(257, 257, QImage::Format_RGB32);
    image.fill(Qt::red);
    ApplyWater(Uniform(257, g), Uniform(257, b), image, scaled, level);
    QImage expected(257, 257, QImage::Format_RGB32);
    expected.fill(display);
    QCOMPARE(image, expected);
}

// Even columns have low ground with a bright shade, odd columns high ground with a dark one, so
// deciding by the shade instead of the ground would swap the two results.
void TestTerrainData::waterUsesBaseToDecideFlooding()
{
    // A brighter shade cannot lift a flooded pixel above the water, nor a darker one sink a dry
    // pixel; only the first 257 × 257 pixels are composed.
    const QImage base = Grey(300, 300, [](int x, int) { return x % 2 ? 200 : 50; });
    const QImage shade = Grey(300, 300, [](int x, int) { return x % 2 ? 10 : 250; });
    QImage display(300, 300, QImage::Format_RGB32);
    display.fill(Qt::red);
    ApplyWater(base, shade, display, false, 100);
    QCOMPARE(
        display.pixel(0, 0), qRgb(250 * 256 / 656, 250 * 256 / 711 + 40, 250 * 256 / 568 + 99));
    QCOMPARE(display.pixel(1, 0), qRgb(10, 10, 10));
    QCOMPARE(display.pixel(256, 256), display.pixel(0, 0));
    // Column 257 and row 257 lie just outside the composed area and must still be red.
    QCOMPARE(display.pixel(257, 0), qRgb(255, 0, 0));
    QCOMPARE(display.pixel(0, 257), qRgb(255, 0, 0));
}

void TestTerrainData::waterEveryLevelAndShade_data()
{
    QTest::addColumn<bool>("scaled");
    QTest::newRow("scaled off") << false;
    QTest::newRow("scaled on") << true;
}

void TestTerrainData::waterEveryLevelAndShade()
{
    // Ground level x and shade level y meet at pixel (x, y): at every water level, every tint the
    // water can take is checked against the divisions it is defined by.
    QFETCH(bool, scaled);
    const QImage base = Grey(257, 257, [](int x, int) { return x % 256; });
    const QImage shade = Grey(257, 257, [](int, int y) { return y % 256; });
    QImage display(257, 257, QImage::Format_RGB32);
    for (int level = 0; level < 256; ++level) {
        // Raising the level to 1 both avoids dividing by zero and moves the flooding limit.
        // Without scaling the level may stay 0, because the division is then not evaluated.
        const int depthLevel = scaled ? std::max(level, 1) : level;
        QImage expected(257, 257, QImage::Format_RGB32);
        for (int y = 0; y < 257; ++y) {
            for (int x = 0; x < 257; ++x) {
                const int b = y % 256;
                const int t = scaled ? std::min(b * (65280 / depthLevel), 65280) : b * 256;
                expected.setPixel(x, y,
                    x % 256 > depthLevel ? qRgb(b, b, b)
                                         : qRgb(t / 656, t / 711 + 40, t / 568 + 99));
            }
        }
        // The display keeps the picture of the previous level, so a pixel that this call fails to
        // write shows as soon as its colour ought to change.
        ApplyWater(base, shade, display, scaled, level);
        QVERIFY2(display == expected, qPrintable(QString("water level %1").arg(level)));
    }
}

// QImage works without a GUI application, so the tests run where there is no display. The moc
// include below is needed because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestTerrainData)
#include "tst_terraindata.moc"
