/*
 * Checks how a terrain header is found and read from its first 128 bytes, and how a grey level
 * turns back into an altitude. Headers are composed in a Block or as raw bytes and read from
 * memory through Read, which hands back the filled header and the offset where the points start.
 * The tables cover markers at the edges of the block, values that are cut off, and the defaults
 * that stand in when a marker is absent. The altitude formula is tried on known values and then
 * compared exactly over many combinations.
 */
#include "terrain/TerrainData.h"

#include "tests/common/TerrainFixtures.h"
#include "tests/terrain/TerrainImages.h"

#include <QBuffer>
#include <QTest>

#include <bit>

using namespace fixtures;

// Reading a terrain file's header: its markers, its values, and the altitude of a grey level.
class TestTerrainHeader : public QObject
{
    Q_OBJECT

    static TerrainHeader Read(const QByteArray &bytes, int *offset = nullptr)
    {
        QBuffer buffer;
        // QBuffer ignores setData once it is open, so the bytes go in first.
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        TerrainHeader header {};
        const int dataOffset = ReadTerrainHeader(buffer, header);
        // A caller interested in the header alone passes no pointer, and the offset is dropped.
        if (offset)
            *offset = dataOffset;
        return header;
    }

private slots:
    void findMarker_data();
    void findMarker();
    void readHeader_data();
    void readHeader();
    void readHeaderReadsOnlyTheBlock();
    void levelToAltitude_data();
    void levelToAltitude();
    void levelToAltitudeIsExact();
};

// The result is the position just after the four marker letters, so a marker at 16 gives 20, and 0
// means not found. A marker at 124 ends exactly at 128; one at 125 would need a byte beyond the
// block.
void TestTerrainHeader::findMarker_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("expected");
    QTest::newRow("at 8, never searched") << 8 << 0;
    QTest::newRow("at 9, the first searched") << 9 << 13;
    QTest::newRow("at 16") << 16 << 20;
    QTest::newRow("at 124, the last that fits") << 124 << 128;
    QTest::newRow("at 125, runs past the block") << 125 << 0;
}

void TestTerrainHeader::findMarker()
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

void TestTerrainHeader::readHeader_data()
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

    // SIZE counts steps, so 256 gives 257 points each way when XPTS and YPTS are absent. ALTW sits
    // at 40, followed by two 2-byte values, so the points start at 40 + 4 + 4 = 48. The base
    // height is written as an unsigned pattern and must be read back as -20.
    QTest::newRow("square") << Block()
                                   .put(16, "SIZE" + U16(256))
                                   .put(24, "SCAL" + F32(30) + F32(30) + F32(30))
                                   .put(40, "ALTW" + U16(500) + U16(quint16(-20)))
                                   .bytes
                            << 256 << 257 << 257 << 30.0f << 1.0f << 1 << 500 << -20 << 48;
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
    // The count is size + 1 kept in 16 bits, so 65535 wraps round to 0. The remaining columns are
    // the defaults used when a marker is missing: scales, radius, mode and height scale 1, base
    // height 0, offset 4.
    QTest::newRow("size 65535 gives 0 points")
        << Block().put(16, "SIZE" + U16(65535)).bytes << 65535 << 0 << 0 << 1.0f << 1.0f << 1 << 1
        << 0 << 4;
    QTest::newRow("empty file") << QByteArray() << 0 << 1 << 1 << 1.0f << 1.0f << 1 << 1 << 0 << 4;
    QTest::newRow("no marker at all")
        << QByteArray(200, 'x') << 0 << 1 << 1 << 1.0f << 1.0f << 1 << 1 << 0 << 4;
    // SIZE starts at byte 16 and its value has just the low byte, 0x10; the high byte reads as 0,
    // giving 16.
    QTest::newRow("short file reads as zeros after its end")
        << QByteArray("TERRAGENTERRAIN SIZE\x10") << 16 << 17 << 17 << 1.0f << 1.0f << 1 << 1 << 0
        << 4;
    // A marker that is found replaces the defaults even when its values lie past the block: the
    // height scale becomes 0, not 1, and the offset is still counted as 124 + 8 = 132.
    QTest::newRow("ALTW at 124 reads zero values")
        << Block().put(124, "ALTW").bytes << 0 << 1 << 1 << 1.0f << 1.0f << 1 << 0 << 0 << 132;
    QTest::newRow("value straddling the block end keeps its first byte")
        << Block().put(123, "SIZE\x05").bytes << 5 << 6 << 6 << 1.0f << 1.0f << 1 << 1 << 0 << 4;
    // The letters SIZE at 20 are the value of CRAD, yet the search takes them as a marker and
    // reads the 9 behind them, so the SIZE of 100 at 40 is never reached. CRAD is the same four
    // bytes read as a little-endian float: 53 49 5a 45 is 0x455a4953.
    QTest::newRow("first occurrence wins, even inside another value")
        << Block().put(16, "CRAD" + QByteArray("SIZE") + U16(9)).put(40, "SIZE" + U16(100)).bytes
        << 9 << 10 << 10 << 1.0f << std::bit_cast<float>(0x455a4953u) << 1 << 1 << 0 << 4;
    QTest::newRow("base height FF FF is -1") << Block().put(20, "ALTW" + U16(3) + U16(0xffff)).bytes
                                             << 0 << 1 << 1 << 1.0f << 1.0f << 1 << 3 << -1 << 28;
}

void TestTerrainHeader::readHeader()
{
    QFETCH(QByteArray, bytes);
    int offset = 0;
    const TerrainHeader header = Read(bytes, &offset);
    // QTEST wants the value to have its column's type, hence the casts to int. One scale column
    // serves the three axes, so a row has to give them equal values.
    QTEST(int(header.Size), "size");
    QTEST(int(header.XPts), "xPts");
    QTEST(int(header.YPts), "yPts");
    QTEST(header.ScalX, "scale");
    QTEST(header.ScalY, "scale");
    QTEST(header.ScalZ, "scale");
    QTEST(header.CRad, "cRad");
    QTEST(int(header.Crvm), "crvm");
    QTEST(int(header.HeightScale), "heightScale");
    QTEST(int(header.BaseHeight), "baseHeight");
    QTEST(offset, "offset");
}

void TestTerrainHeader::readHeaderReadsOnlyTheBlock()
{
    QBuffer buffer;
    // The padding makes the buffer longer than the block, so stopping at 128 is the reader's doing
    // and not the end of the data.
    buffer.setData(TerrainBytes(2, 2, [](int, int) { return 0; }) + QByteArray(300, 'z'));
    buffer.open(QIODevice::ReadOnly);
    TerrainHeader header {};
    ReadTerrainHeader(buffer, header);
    QCOMPARE(buffer.pos(), 128);
}

// The altitude is base + (level - 128) * scale / 256. For level 200, base 100 and scale 300 that
// is 100 + 72 * 300 / 256 = 184.375. Level 128 gives the base itself at any scale.
void TestTerrainHeader::levelToAltitude_data()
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

void TestTerrainHeader::levelToAltitude()
{
    QFETCH(int, level);
    QFETCH(int, baseHeight);
    QFETCH(int, heightScale);
    QTEST(LevelToAltitude(level, baseHeight, heightScale), "altitude");
}

// QTEST compares floats with a tolerance, so this test uses a plain != on doubles. Exactness is
// possible because base * 256 + (level - 128) * scale is a whole number of at most 12,582,912 in
// size, which fits a float's 24-bit mantissa, and dividing by 256 changes only the exponent.
void TestTerrainHeader::levelToAltitudeIsExact()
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

QTEST_GUILESS_MAIN(TestTerrainHeader)
#include "tst_terrainheader.moc"
