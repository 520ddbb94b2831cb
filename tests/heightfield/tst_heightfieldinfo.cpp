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
    // Flushed first: the bytes written at the close would make the time now again.
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush()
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
    void referenceAsGdalKnowsIt_data();
    void referenceAsGdalKnowsIt();
    void asciiGridType_data();
    void asciiGridType();
    void groundSpacing_data();
    void groundSpacing();
    void reliefFollowsEachAxis_data();
    void reliefFollowsEachAxis();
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
    // Transverse Mercator shrinks the ground by 0.9996 on its central meridian.
    QVERIFY(std::abs(info.pointSpacingX - 12.5 / 0.9996) < 1e-4);
    QVERIFY(std::abs(info.pointSpacingY - 12.5 / 0.9996) < 1e-4);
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
    QCOMPARE(HeightfieldReliefStrength(info).x, 3.984375f);
    QCOMPARE(HeightfieldReliefStrength(info).y, 3.984375f);
}

void tst_HeightfieldInfo::referenceAsGdalKnowsIt_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("driver");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("verticalDatum");
    QTest::newRow("GeoTIFF, its code stored") << "a.tif"
                                              << "GTiff"
                                              << "EPSG:32632" << 32632 << "";
    // GDAL writes their .prj in ESRI's words, without a code.
    QTest::newRow("ASCII grid, ESRI .prj") << "a.asc"
                                           << "AAIGrid"
                                           << "EPSG:32632" << 32632 << "";
    QTest::newRow(".bil, ESRI .prj") << "a.bil"
                                     << "EHdr"
                                     << "EPSG:32632" << 32632 << "";
    QTest::newRow("GeoTIFF, State Plane and NAVD88")
        << "a.tif"
        << "GTiff"
        << "EPSG:8718" << 8718 << "North American Vertical Datum 1988";
}

// The EPSG code and vertical datum that GDAL and PROJ find for the file's reference system.
void tst_HeightfieldInfo::referenceAsGdalKnowsIt()
{
    QFETCH(QString, name);
    QFETCH(QString, driver);
    QFETCH(QString, reference);
    QFETCH(int, code);
    QFETCH(QString, verticalDatum);
    const QByteArray referenceText = reference.toLatin1();
    Raster raster;
    raster.pixelSize = 30;
    raster.reference = referenceText.constData();
    raster.originX = 500000;
    raster.originY = 5100000;
    QVERIFY(gdalfixtures::Write(path(name), driver.toLatin1().constData(), raster));

    const HeightfieldInfo info = ReadHeightfieldInfo(path(name));
    QVERIFY(info.readable);
    QCOMPARE(info.epsgCode, code);
    QCOMPARE(info.verticalDatum, verticalDatum);
}

void tst_HeightfieldInfo::asciiGridType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<QString>("dataType");
    QTest::newRow("whole numbers") << int(GDT_Int32) << 1234.0 << "Int32";
    // Written from doubles, read by GDAL as floats, which cannot hold 1234.1.
    QTest::newRow("decimals") << int(GDT_Float64) << 1234.1 << "Float32";
}

// An ASCII grid's type is GDAL's choice from its text, as gdalinfo says; its values are still
// read exactly as written.
void tst_HeightfieldInfo::asciiGridType()
{
    QFETCH(int, type);
    QFETCH(double, maximum);
    QFETCH(QString, dataType);
    Raster raster;
    raster.type = GDALDataType(type);
    raster.elevation = [maximum](int row, int column) {
        return row == 5 && column == 7 ? maximum : 100 + row + column;
    };
    QVERIFY(gdalfixtures::Write(path("a.asc"), "AAIGrid", raster, { "DECIMAL_PRECISION=6" }));

    const HeightfieldInfo info = ReadHeightfieldInfo(path("a.asc"));
    QVERIFY(info.readable);
    QCOMPARE(info.dataType, dataType);
    QCOMPARE(info.maximum, maximum);
}

void tst_HeightfieldInfo::groundSpacing_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<double>("pixelWidth");
    QTest::addColumn<double>("pixelHeight");
    // Where the grid's centre lies, in the reference system's units.
    QTest::addColumn<double>("centreX");
    QTest::addColumn<double>("centreY");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<double>("spacingX");
    QTest::addColumn<double>("spacingY");
    QTest::addColumn<double>("tolerance");
    // On a UTM zone's central meridian the projection's scale is 0.9996.
    QTest::newRow("UTM, 40 m by 20 m") << "EPSG:32632" << 40.0 << 20.0 << 500000.0 << 5100000.0
                                       << "" << 40 / 0.9996 << 20 / 0.9996 << 1e-5;
    QTest::newRow("UTM, 20 m by 40 m") << "EPSG:32632" << 20.0 << 40.0 << 500000.0 << 5100000.0
                                       << "" << 20 / 0.9996 << 40 / 0.9996 << 1e-5;
    QTest::newRow("UTM, elevations in feet")
        << "EPSG:32632" << 30.48 << 30.48 << 500000.0 << 5100000.0 << "ft" << 100 / 0.9996
        << 100 / 0.9996 << 1e-5;
    // Web Mercator's metres are half a metre on the ground at 60° N (a little more on the
    // ellipsoid, which the sphere's projection does not follow).
    QTest::newRow("Web Mercator at 60° N")
        << "EPSG:3857" << 20.0 << 20.0 << 0.0 << 8399737.89 << "" << 10.025 << 10.008 << 1e-3;
    // One arc second at 46° N is 21.52 m east to west and 30.88 m north to south.
    QTest::newRow("geographic, SRTM at 46° N")
        << "EPSG:4326" << 1 / 3600.0 << 1 / 3600.0 << 6.5 << 46.0 << "" << 21.52 << 30.88 << 1e-3;
    QTest::newRow("no reference system, 30 by 10")
        << "" << 30.0 << 10.0 << 1000.0 << 1000.0 << "" << 30.0 << 10.0 << 0.0;
}

// The ground between neighbouring points along each axis, measured at the grid's centre on the
// reference system's ellipsoid, in the elevations' unit.
void tst_HeightfieldInfo::groundSpacing()
{
    QFETCH(QString, reference);
    QFETCH(double, pixelWidth);
    QFETCH(double, pixelHeight);
    QFETCH(double, centreX);
    QFETCH(double, centreY);
    QFETCH(QString, unit);
    QFETCH(double, spacingX);
    QFETCH(double, spacingY);
    QFETCH(double, tolerance);

    const QByteArray referenceText = reference.toLatin1();
    const QByteArray unitText = unit.toLatin1();
    Raster raster;
    raster.width = 40;
    raster.height = 30;
    raster.pixelSize = pixelWidth;
    raster.pixelHeight = pixelHeight;
    raster.reference = referenceText.constData();
    raster.unit = unitText.constData();
    raster.originX = centreX - 20 * pixelWidth;
    raster.originY = centreY + 15 * pixelHeight;
    QVERIFY(gdalfixtures::Write(path("a.tif"), "GTiff", raster));

    const HeightfieldInfo info = ReadHeightfieldInfo(path("a.tif"));
    QVERIFY2(std::abs(info.pointSpacingX / spacingX - 1) <= tolerance,
        qPrintable(QString::number(info.pointSpacingX, 'f', 6)));
    QVERIFY2(std::abs(info.pointSpacingY / spacingY - 1) <= tolerance,
        qPrintable(QString::number(info.pointSpacingY, 'f', 6)));
}

void tst_HeightfieldInfo::reliefFollowsEachAxis_data()
{
    QTest::addColumn<double>("pixelWidth");
    QTest::addColumn<double>("pixelHeight");
    QTest::addColumn<bool>("risesEast");
    QTest::newRow("40 by 20, rising east") << 40.0 << 20.0 << true;
    QTest::newRow("40 by 20, rising north") << 40.0 << 20.0 << false;
    QTest::newRow("20 by 40, rising east") << 20.0 << 40.0 << true;
    QTest::newRow("20 by 40, rising north") << 20.0 << 40.0 << false;
}

// A slope along one axis shades as a grid of square pixels of that axis's spacing would: pixels
// 40 m wide and 20 m high shade an eastward slope half as strongly as a northward one.
void tst_HeightfieldInfo::reliefFollowsEachAxis()
{
    QFETCH(double, pixelWidth);
    QFETCH(double, pixelHeight);
    QFETCH(bool, risesEast);

    Raster raster;
    raster.width = raster.height = Points;
    raster.type = GDT_Float32;
    raster.pixelSize = pixelWidth;
    raster.pixelHeight = pixelHeight;
    raster.elevation = [risesEast](int row, int column) {
        const int step = risesEast ? column : Points - 1 - row;
        return 100.0 + step * (step % 3 + 1) * 1.5;
    };
    QVERIFY(gdalfixtures::Write(path("a.tif"), "GTiff", raster));

    QImage base(Points, Points, QImage::Format_RGB32);
    HeightfieldInfo info;
    QVERIFY(DrawHeightfield(path("a.tif"),
        { base.bits(), Points, Points, base.bytesPerLine(), GreyRaster::Layout::Rgb32 },
        PointSource::Grid, &info));
    const double spacing = risesEast ? pixelWidth : pixelHeight;
    const float squareStrength = float((info.maximum - info.minimum) / (16 * spacing));
    QImage relief(Points, Points, QImage::Format_RGB32);
    QImage squareRelief(Points, Points, QImage::Format_RGB32);
    ApplyRelief(base, relief, HeightfieldReliefStrength(info));
    ApplyRelief(base, squareRelief, squareStrength);
    QCOMPARE(relief, squareRelief);
}

void tst_HeightfieldInfo::reliefAsTerrain_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<double>("pixelSize");
    QTest::addColumn<double>("pixelHeight");
    QTest::addColumn<double>("centreX");
    QTest::addColumn<double>("tolerance");
    // On the central meridian, where the projection's scale is 0.9996.
    QTest::newRow("UTM, 30 m pixels")
        << "EPSG:32632" << Spacing * 0.9996 << Spacing * 0.9996 << 500000.0 << 1e-6;
    QTest::newRow("no reference system, 30 m pixels") << "" << Spacing << Spacing << 0.0 << 0.0;
    // 30 m at the equator in degrees of WGS 84: its radius along the equator, and the meridian's
    // radius of curvature there, a(1 − e²).
    QTest::newRow("geographic, 30 m pixels")
        << "EPSG:4326" << Spacing / (6378137 * M_PI / 180)
        << Spacing / (6378137 * (1 - 0.00669437999014) * M_PI / 180) << 0.0 << 1e-6;
}

// The same heights as a .ter file (30 m point spacing) and as a GeoTIFF (30 m pixels, heights in
// metres) give the same base picture, the same relief strength and so the same relief.
void tst_HeightfieldInfo::reliefAsTerrain()
{
    QFETCH(QString, reference);
    QFETCH(double, pixelSize);
    QFETCH(double, pixelHeight);
    QFETCH(double, centreX);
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
    raster.pixelHeight = pixelHeight;
    raster.reference = referenceText.constData();
    raster.originX = centreX - pixelSize * Points / 2;
    raster.originY = pixelHeight * Points / 2;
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
    const ReliefStrengths strength = HeightfieldReliefStrength(info);
    for (const float axis : { strength.x, strength.y }) {
        QVERIFY2(std::abs(axis - terStrength) <= tolerance * terStrength,
            qPrintable(QStringLiteral("%1 against %2").arg(axis).arg(terStrength)));
    }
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
