#include "GdalFixtures.h"
#include "TerrainFixtures.h"

#include "heightfield/HeightfieldRaster.h"
#include "heightfield/HeightfieldRead.h"
#include "heightfield/HeightfieldShading.h"
#include "terrain/TerrainData.h"

#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

using gdalfixtures::Raster;

namespace {

constexpr int Points = 65;
constexpr int HeightScale = 500;
constexpr int BaseHeight = -20;
constexpr double Spacing = 30; // metres, as Terragen's default scale

// A .ter terrain's grey level at a point of its file: levels 0 to 255 all occur.
int LevelAt(int fileRow, int column)
{
    return (fileRow * 4 + column * 3) % 256;
}

// Writes the file and gives it the time of change.
bool WriteAt(const QString &path, const QByteArray &bytes, const QDateTime &modified)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()
        && file.setFileTime(modified, QFileDevice::FileModificationTime);
}

double MetresOfLevel(int level)
{
    return Spacing * LevelToAltitude(level, BaseHeight, HeightScale);
}

} // namespace

class tst_HeightfieldInfo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void values();
    void rangeFollowsTheHeader();
    void withoutGeotransform();
    void reliefAsTerrain_data();
    void reliefAsTerrain();
    void waterAltitude_data();
    void waterAltitude();

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    QString path(const QString &name) const { return m_folder->filePath(name); }
};

void tst_HeightfieldInfo::initTestCase()
{
    gdalfixtures::SetUp();
}

void tst_HeightfieldInfo::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

void tst_HeightfieldInfo::values()
{
    Raster raster;
    raster.width = 40;
    raster.height = 25;
    raster.pixelSize = 12.5;
    raster.reference = "EPSG:32632";
    raster.hasNoData = true;
    raster.noData = -32768;
    raster.elevation = [](int row, int column) {
        return row == 3 && column == 4 ? -32768 : -300 + row * 40 + column;
    };
    raster.originX = 500000;
    raster.originY = 5300000;
    QVERIFY(gdalfixtures::Write(path("a.tif"), "GTiff", raster));

    const HeightfieldInfo info = ReadHeightfieldInfo(path("a.tif"));
    QVERIFY(info.readable);
    QCOMPARE(info.driver, QString("GTiff"));
    QCOMPARE(info.driverName, QString("GeoTIFF"));
    QCOMPARE(info.dataType, QString("Int16"));
    QVERIFY(info.hasGeotransform);
    QVERIFY(!info.rotated);
    QVERIFY(!info.degrees);
    QCOMPARE(info.west, 500000.0);
    QCOMPARE(info.east, 500000.0 + 40 * 12.5);
    QCOMPARE(info.north, 5300000.0);
    QCOMPARE(info.south, 5300000.0 - 25 * 12.5);
    QCOMPARE(info.referenceName, QString("WGS 84 / UTM zone 32N"));
    QCOMPARE(info.epsgCode, 32632);
    QCOMPARE(info.horizontalUnit, QString("metre"));
    QCOMPARE(info.size(), 39);
    QCOMPARE(info.xPoints, 40);
    QCOMPARE(info.yPoints, 25);
    QCOMPARE(info.scaleX, 12.5);
    QCOMPARE(info.scaleY, 12.5);
    QCOMPARE(info.pointSpacing, 12.5);
    QCOMPARE(info.minimum, -300.0);
    QCOMPARE(info.maximum, -300.0 + 24 * 40 + 39);
    QVERIFY(info.rangeExact);
    QVERIFY(info.hasNoData);
    QCOMPARE(info.noData, -32768.0);
    QVERIFY(!info.alphaMask);
    QCOMPARE(info.scale, 1.0);
    QCOMPARE(info.offset, 0.0);
}

// A 16-bit PNG says nothing of its point spacing: scales 1, and the relief of a raw heightmap.
// The range of a file read whole is remembered while the file is unchanged; its .hdr is part of
// it: mending the byte order there gives the true range at once.
void tst_HeightfieldInfo::rangeFollowsTheHeader()
{
    Raster raster;
    raster.elevation = [](int row, int column) { return 100 + (row * 33 + column) * 1400 / 956; };
    QVERIFY(gdalfixtures::Write(path("dem.bil"), "EHdr", raster));
    QFile header(path("dem.hdr"));
    QVERIFY(header.open(QIODevice::ReadOnly));
    const QByteArray written = header.readAll();
    header.close();
    QVERIFY(written.contains("BYTEORDER      I"));
    const QDateTime time = QDateTime::fromSecsSinceEpoch(1700000000);

    QVERIFY(WriteAt(path("dem.hdr"),
        QByteArray(written).replace("BYTEORDER      I", "BYTEORDER      M"), time));
    const HeightfieldInfo swapped = ReadHeightfieldInfo(path("dem.bil"));
    QVERIFY(swapped.readable);
    QVERIFY(swapped.minimum != 100 || swapped.maximum != 1500);

    QVERIFY(WriteAt(path("dem.hdr"), written, time.addSecs(60)));
    const HeightfieldInfo mended = ReadHeightfieldInfo(path("dem.bil"));
    QCOMPARE(mended.minimum, 100.0);
    QCOMPARE(mended.maximum, 1500.0);
}

void tst_HeightfieldInfo::withoutGeotransform()
{
    QVERIFY(gdalfixtures::Write(
        path("a.png"), "PNG", Raster { .width = 20, .height = 30, .type = GDT_UInt16 }));
    const HeightfieldInfo info = ReadHeightfieldInfo(path("a.png"));
    QVERIFY(!info.hasGeotransform);
    QVERIFY(info.referenceName.isEmpty());
    QCOMPARE(info.size(), 29);
    QCOMPARE(info.scaleX, 1.0);
    QCOMPARE(info.scaleY, 1.0);
    QVERIFY(!info.hasNoData);
    QCOMPARE(HeightfieldReliefStrength(info), 3.984375f);
}

void tst_HeightfieldInfo::reliefAsTerrain_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<double>("pixelSize");
    QTest::addColumn<double>("tolerance");
    QTest::newRow("UTM, 30 m pixels") << "EPSG:32632" << Spacing << 0.0;
    QTest::newRow("no reference system, 30 m pixels") << "" << Spacing << 0.0;
    // 30 m at the equator in degrees of WGS 84.
    QTest::newRow("geographic, 30 m pixels")
        << "EPSG:4326" << Spacing / (6378137 * M_PI / 180) << 1e-6;
}

// The same heights as a .ter file (30 m point spacing) and as a GeoTIFF (30 m pixels, heights in
// metres) give the same base picture, the same relief strength and so the same relief.
void tst_HeightfieldInfo::reliefAsTerrain()
{
    QFETCH(QString, reference);
    QFETCH(double, pixelSize);
    QFETCH(double, tolerance);

    QVERIFY(fixtures::WriteFile(path("a.ter"),
        fixtures::TerrainBytes(
            Points, Points,
            [](int fileRow, int column) {
                return fixtures::ElevationOfLevel(LevelAt(fileRow, column));
            },
            -1, HeightScale, BaseHeight)));
    const QByteArray referenceText = reference.toLatin1();
    Raster raster;
    raster.width = raster.height = Points;
    raster.type = GDT_Float64;
    raster.pixelSize = pixelSize;
    raster.reference = referenceText.constData();
    raster.originY = pixelSize * Points / 2;
    // A .ter file's first row is its southern edge; GDAL's first row is the northern one.
    raster.elevation
        = [](int row, int column) { return MetresOfLevel(LevelAt(Points - 1 - row, column)); };
    QVERIFY(gdalfixtures::Write(path("a.tif"), "GTiff", raster));

    QImage terBase(Points, Points, QImage::Format_RGB32);
    TerrainHeader header {};
    DrawTerTerrain(path("a.ter"), header, terBase);
    QImage base(Points, Points, QImage::Format_RGB32);
    HeightfieldInfo info;
    QVERIFY(DrawHeightfield(path("a.tif"),
        { base.bits(), Points, Points, base.bytesPerLine(), GreyRaster::Layout::Rgb32 },
        PointSource::Grid, &info));
    QCOMPARE(base, terBase);

    const float terStrength = (LevelToAltitude(255, header.BaseHeight, header.HeightScale)
                                  - LevelToAltitude(0, header.BaseHeight, header.HeightScale))
        / 16;
    const float strength = HeightfieldReliefStrength(info);
    QVERIFY2(std::abs(strength - terStrength) <= tolerance * terStrength,
        qPrintable(QStringLiteral("%1 against %2").arg(strength).arg(terStrength)));
    QImage terRelief(Points, Points, QImage::Format_RGB32);
    QImage relief(Points, Points, QImage::Format_RGB32);
    ApplyRelief(terBase, terRelief, terStrength);
    ApplyRelief(base, relief, strength);
    QCOMPARE(relief, terRelief);
}

void tst_HeightfieldInfo::waterAltitude_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<double>("altitude");
    QTest::newRow("0") << 0 << -120.0;
    QTest::newRow("255") << 255 << 390.0;
    QTest::newRow("51") << 51 << -18.0;
    QTest::newRow("128") << 128 << -120.0 + 128 * 2.0;
}

void tst_HeightfieldInfo::waterAltitude()
{
    QFETCH(int, level);
    QFETCH(double, altitude);
    HeightfieldInfo info;
    info.minimum = -120;
    info.maximum = 390;
    QCOMPARE(HeightfieldLevelAltitude(level, info), altitude);
}

QTEST_GUILESS_MAIN(tst_HeightfieldInfo)
#include "tst_heightfieldinfo.moc"
