#include "terrain/TerrainWriter.h"

#include <QTest>

#include <cmath>
#include <optional>

Q_DECLARE_METATYPE(std::optional<int>)

// The bytes of a terrain file as written: the layout Terragen's own files have, and the height
// scale that covers a range of elevations with the finest step.
class TestTerrainWriter : public QObject
{
    Q_OBJECT

    // The altitudes, in metres, of the lowest and highest elevation under a scale.
    static double Altitude(int elevation, AltitudeScale scale, float scaleZ)
    {
        return double(scaleZ) * (scale.baseHeight + elevation * scale.heightScale / 65536.0);
    }

private slots:
    void finestScale_data();
    void finestScale();
    void headerAsTerragenWritesIt();
    void headerReadsBack();
    void elevationsRoundAndClamp();
    void rowsFromTheSouthAndTheEnd_data();
    void rowsFromTheSouthAndTheEnd();
};

void TestTerrainWriter::finestScale_data()
{
    QTest::addColumn<double>("lowest");
    QTest::addColumn<double>("highest");
    QTest::addColumn<float>("scaleZ");
    // None where no 16-bit scale covers the range.
    QTest::addColumn<std::optional<int>>("heightScale");
    QTest::newRow("4634 m in metres") << 0.0 << 4634.0 << 1.0f << std::optional<int>(4635);
    QTest::newRow("-12 m to 4634 m at 30 m") << -12.0 << 4634.0 << 30.0f << std::optional<int>(155);
    QTest::newRow("a flat terrain") << 250.0 << 250.0 << 30.0f << std::optional<int>(1);
    QTest::newRow("under a unit") << 0.0 << 0.25 << 1.0f << std::optional<int>(1);
    QTest::newRow("deep below zero") << -9000.0 << -8000.0 << 10.0f << std::optional<int>(101);
    QTest::newRow("a span past 16 bits") << -20000.0 << 20000.0 << 1.0f << std::optional<int>();
    QTest::newRow("a base past 16 bits") << 40000.0 << 40001.0 << 1.0f << std::optional<int>();
    QTest::newRow("no scale") << 0.0 << 10.0 << 0.0f << std::optional<int>();
    QTest::newRow("not a number") << std::nan("") << 10.0 << 1.0f << std::optional<int>();
}

void TestTerrainWriter::finestScale()
{
    QFETCH(double, lowest);
    QFETCH(double, highest);
    QFETCH(float, scaleZ);
    QFETCH(std::optional<int>, heightScale);
    const std::optional<AltitudeScale> scale = FinestAltitudeScale(lowest, highest, scaleZ);
    QCOMPARE(scale.has_value(), heightScale.has_value());
    if (!scale)
        return;
    QCOMPARE(int(scale->heightScale), *heightScale);
    // The elevations reach both ends of the range.
    QVERIFY(Altitude(-32768, *scale, scaleZ) <= lowest);
    QVERIFY(Altitude(32767, *scale, scaleZ) >= highest);
    // And no finer scale does, whatever its base height.
    if (scale->heightScale > 1) {
        const int finer = scale->heightScale - 1;
        for (int base = -32768; base <= 32767; ++base) {
            const AltitudeScale other { std::int16_t(finer), std::int16_t(base) };
            QVERIFY2(!(Altitude(-32768, other, scaleZ) <= lowest
                         && Altitude(32767, other, scaleZ) >= highest),
                qPrintable(QString::number(base)));
        }
    }
}

void TestTerrainWriter::headerAsTerragenWritesIt()
{
    // A 257 × 257 terrain at 30 m, as Terragen writes it: every chunk padded to four bytes,
    // XPTS and YPTS even for a square terrain, the planet's radius 6370 km, flat.
    const TerrainHeader header = WrittenTerrainHeader(257, 257, 30, 30, 30, { 33, 13 });
    const TerrainHeaderBytes bytes = EncodeTerrainHeader(header);
    const QByteArray expected = QByteArray::fromHex("544552524147454e5445525241494e20"
                                                    "53495a4500010000"
                                                    "5850545301010000"
                                                    "5950545301010000"
                                                    "5343414c0000f0410000f0410000f041"
                                                    "435241440010c745"
                                                    "4352564d00000000"
                                                    "414c545721000d00");
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(bytes.data()), int(bytes.size())), expected);
}

void TestTerrainWriter::headerReadsBack()
{
    const TerrainHeader written
        = WrittenTerrainHeader(513, 257, 12.5f, 20.25f, 12.5f, { 4635, -2317 });
    const TerrainHeaderBytes bytes = EncodeTerrainHeader(written);
    unsigned char block[HeaderBlockSize] {};
    std::copy(bytes.begin(), bytes.end(), block);
    TerrainHeader read {};
    QCOMPARE(ParseHeaderBlock(block, read), TerrainWrittenHeaderSize);
    QCOMPARE(read.Size, 256);
    QCOMPARE(read.XPts, 513);
    QCOMPARE(read.YPts, 257);
    QCOMPARE(read.ScalX, 12.5f);
    QCOMPARE(read.ScalY, 20.25f);
    QCOMPARE(read.ScalZ, 12.5f);
    QCOMPARE(read.CRad, EarthRadiusKm);
    QCOMPARE(read.Crvm, 0u);
    QCOMPARE(read.HeightScale, 4635);
    QCOMPARE(read.BaseHeight, -2317);
}

void TestTerrainWriter::elevationsRoundAndClamp()
{
    // One unit of 2 m, a height scale of 1: each elevation step is 2/65536 m.
    const TerrainHeader header = WrittenTerrainHeader(2, 2, 2, 2, 2, { 1, 10 });
    const ElevationEncoder EncodeElevation(header);
    const double step = 2.0 / 65536;
    QCOMPARE(EncodeElevation(20.0), 0);
    QCOMPARE(EncodeElevation(20.0 + 100 * step), 100);
    QCOMPARE(EncodeElevation(20.0 + 100.4 * step), 100);
    QCOMPARE(EncodeElevation(20.0 + 100.6 * step), 101);
    QCOMPARE(EncodeElevation(20.0 - 100.6 * step), -101);
    QCOMPARE(EncodeElevation(20.0 - 100.4 * step), -100);
    QCOMPARE(EncodeElevation(1e9), 32767);
    QCOMPARE(EncodeElevation(-1e9), -32768);
    QCOMPARE(EncodeElevation(std::nan("")), -32768);
}

void TestTerrainWriter::rowsFromTheSouthAndTheEnd_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("endSize");
    // An odd number of points leaves the grid two bytes off four.
    QTest::newRow("257 × 257") << 257 << 257 << 6;
    QTest::newRow("4 × 3") << 4 << 3 << 4;
    QTest::newRow("3 × 2") << 3 << 2 << 4;
}

void TestTerrainWriter::rowsFromTheSouthAndTheEnd()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(int, endSize);
    const TerrainHeader header = WrittenTerrainHeader(columns, rows, 30, 30, 30, {});
    // The northern row is the file's last, the southern its first.
    QCOMPARE(TerrainRowOffset(header, 0), 80 + std::int64_t(rows - 1) * columns * 2);
    QCOMPARE(TerrainRowOffset(header, rows - 1), 80);
    QCOMPARE(TerrainEndOffset(header), 80 + std::int64_t(rows) * columns * 2);
    QCOMPARE(TerrainEndSize(header), endSize);
    QCOMPARE((TerrainEndOffset(header) + endSize) % 4, 0);
}

QTEST_APPLESS_MAIN(TestTerrainWriter)
#include "tst_terrainwriter.moc"
