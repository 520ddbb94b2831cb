#include "GdalFixtures.h"
#include "RasterDrawing.h"

#include "heightfield/HeightfieldRead.h"
#include "heightfield/HeightfieldShading.h"
#include "terrain/TerrainData.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <memory>

using gdalfixtures::Raster;

// Heightfields read as the files mean them: the true range, NoData however the file marks it,
// scale and offset, north up whatever the stored order, and ground distances in degrees.

// Writes a file into the folder and gives its path; empty when it could not be written.
using Fixture = std::function<QString(const QString &folder)>;
Q_DECLARE_METATYPE(Fixture)

namespace {

QString Written(
    const QString &path, const char *driver, const Raster &raster, const QStringList &options = {})
{
    return gdalfixtures::Write(path, driver, raster, options) ? path : QString();
}

// Hills in quarter metres from about -40 to 220 m, on 90 × 70 points of 30 m.
double Hill(int row, int column)
{
    return std::round(300 + 450 * std::sin(column * 0.09) * std::cos(row * 0.11) + 2 * row) / 4;
}

bool IsHole(int row, int column)
{
    return (row * 3 + column) % 17 == 0;
}

// The lowest and highest hill, of all points or of those that are no hole.
std::pair<double, double> HillRange(bool withoutHoles = false)
{
    double low = INFINITY, high = -INFINITY;
    for (int row = 0; row < 70; ++row) {
        for (int column = 0; column < 90; ++column) {
            if (withoutHoles && IsHole(row, column))
                continue;
            low = std::min(low, Hill(row, column));
            high = std::max(high, Hill(row, column));
        }
    }
    return { low, high };
}

Raster Hills()
{
    Raster raster;
    raster.width = 90;
    raster.height = 70;
    raster.type = GDT_Float64;
    raster.pixelSize = 30;
    raster.originY = 70 * 30;
    raster.elevation = Hill;
    return raster;
}

// The hills as UInt16 holding (metres + 1000) × 4, with the scale and offset that say so.
QString ScaledHills(const QString &folder)
{
    Raster raster = Hills();
    raster.type = GDT_UInt16;
    raster.elevation = [](int row, int column) { return (Hill(row, column) + 1000) * 4; };
    raster.scale = 0.25;
    raster.offset = -1000;
    return Written(folder + "/scaled.tif", "GTiff", raster);
}

// The hills in quarter metres as Int16 with holes that an alpha band marks; the holes hold a
// height far above the hills.
QString AlphaHills(const QString &folder)
{
    Raster raster = Hills();
    raster.type = GDT_Int16;
    raster.elevation
        = [](int row, int column) { return IsHole(row, column) ? 20000 : Hill(row, column) * 4; };
    raster.alpha = [](int row, int column) { return IsHole(row, column) ? 0 : 255; };
    return Written(folder + "/alpha.tif", "GTiff", raster, { "ALPHA=YES" });
}

// Statistics stored beside the file in its .aux.xml, as gdalinfo -stats leaves them.
QString WithStatistics(const QString &path, double minimum, double maximum, bool approximate)
{
    if (path.isEmpty())
        return path;
    GDALDatasetH dataset = GDALOpen(gdalfixtures::GdalName(path).constData(), GA_ReadOnly);
    if (!dataset)
        return {};
    GDALRasterBandH band = GDALGetRasterBand(dataset, 1);
    GDALSetRasterStatistics(band, minimum, maximum, (minimum + maximum) / 2, 1);
    if (approximate)
        GDALSetMetadataItem(band, "STATISTICS_APPROXIMATE", "YES", nullptr);
    GDALClose(dataset);
    return QFile::exists(path + ".aux.xml") ? path : QString();
}

struct Drawing
{
    QImage image;
    HeightfieldPicture picture;
    HeightfieldInfo info;
};

Drawing DrawAt(const QString &path, int width, int height)
{
    Drawing drawing;
    drawing.image = QImage(width, height, QImage::Format_RGB32);
    drawing.image.fill(Qt::green);
    DrawHeightfield(path,
        { drawing.image.bits(), width, height, drawing.image.bytesPerLine(),
            GreyRaster::Layout::Rgb32 },
        PointSource::Grid, &drawing.info, &drawing.picture);
    return drawing;
}

} // namespace

class tst_HeightfieldReading : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void range_data();
    void range();
    void drawnAlike_data();
    void drawnAlike();
    void degreesShadeLikeSrtm();
    void rotatedGridIsDrawnAsStored();
    void rangeIsReadOnceWhileTheFileIsUnchanged();
    void exactRangeOfAGridTooLargeToReadWhole();

private:
    std::unique_ptr<QTemporaryDir> m_folder;
};

void tst_HeightfieldReading::initTestCase()
{
    gdalfixtures::SetUp();
}

void tst_HeightfieldReading::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

void tst_HeightfieldReading::range_data()
{
    QTest::addColumn<Fixture>("fixture");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    const auto [low, high] = HillRange();
    // Holes hold values far outside the hills (-9999, 20000) unless they are left out.
    const auto [lowOfData, highOfData] = HillRange(true);

    // Two points that GDAL's sampled estimate passes over in a 1200² striped GeoTIFF.
    QTest::newRow("extremes GDAL's estimate misses") << Fixture([](const QString &folder) {
        Raster raster;
        raster.width = raster.height = 1200;
        raster.elevation = [](int row, int column) {
            if (row == 605 && column == 599)
                return 100.0;
            if (row == 17 && column == 1187)
                return 3000.0;
            return std::round(1500 + 400 * std::sin(row * 0.01) * std::cos(column * 0.013));
        };
        const QString path = Written(folder + "/dem.tif", "GTiff", raster);
        const auto [estimatedLow, estimatedHigh] = GdalMinMax(path);
        return estimatedLow > 100 && estimatedHigh < 3000 ? path : QString();
    }) << 100.0 << 3000.0;
    // Information reads the points themselves, whatever the file states; the picture drawn
    // after it stretches over the range it read.
    QTest::newRow("exact statistics the file stores, wider than its data") << Fixture(
        [](const QString &folder) {
            return WithStatistics(Written(folder + "/a.tif", "GTiff", Hills()), -500, 5000, false);
        }) << low << high;
    QTest::newRow("approximate statistics the file stores") << Fixture([](const QString &folder) {
        return WithStatistics(Written(folder + "/a.tif", "GTiff", Hills()), 0, 10, true);
    }) << low << high;
    QTest::newRow("scale and offset") << Fixture(ScaledHills) << low << high;
    QTest::newRow("NoData value left out") << Fixture([](const QString &folder) {
        Raster raster = Hills();
        raster.type = GDT_Float32;
        raster.hasNoData = true;
        raster.noData = -9999;
        raster.elevation
            = [](int row, int column) { return IsHole(row, column) ? -9999 : Hill(row, column); };
        return Written(folder + "/a.flt", "EHdr", raster);
    }) << lowOfData << highOfData;
    QTest::newRow("alpha band left out") << Fixture(AlphaHills) << lowOfData * 4 << highOfData * 4;
    QTest::newRow("no elevation at all") << Fixture([](const QString &folder) {
        Raster raster = Hills();
        raster.hasNoData = true;
        raster.noData = -1;
        raster.elevation = [](int, int) { return -1.0; };
        return Written(folder + "/a.tif", "GTiff", raster);
    }) << 0.0 << 0.0;
}

// Information and the stretch use the true range: no point without data takes part, and
// statistics the file stores count for neither.
void tst_HeightfieldReading::range()
{
    QFETCH(Fixture, fixture);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    const QString path = fixture(m_folder->path());
    QVERIFY2(!path.isEmpty(), "the fixture is written and means what it says");

    const HeightfieldInfo info = ReadHeightfieldInfo(path);
    QVERIFY(info.readable);
    QCOMPARE(info.minimum, minimum);
    QCOMPARE(info.maximum, maximum);
    QVERIFY(info.rangeExact);
    const Drawing drawing = DrawAt(path, 64, 64);
    QCOMPARE(drawing.info.minimum, minimum);
    QCOMPARE(drawing.info.maximum, maximum);
}

void tst_HeightfieldReading::drawnAlike_data()
{
    QTest::addColumn<Fixture>("fixture");
    QTest::addColumn<Fixture>("reference");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");

    const Fixture metres
        = [](const QString &folder) { return Written(folder + "/m.tif", "GTiff", Hills()); };
    const Fixture southUp = [](const QString &folder) {
        Raster raster = Hills();
        raster.southUp = true;
        raster.originY = 0;
        raster.elevation = [](int row, int column) { return Hill(69 - row, column); };
        return Written(folder + "/south.tif", "GTiff", raster);
    };
    const Fixture eastToWest = [](const QString &folder) {
        Raster raster = Hills();
        raster.eastToWest = true;
        raster.originX = 90 * 30;
        raster.elevation = [](int row, int column) { return Hill(row, 89 - column); };
        return Written(folder + "/east.tif", "GTiff", raster);
    };
    const Fixture noData = [](const QString &folder) {
        Raster raster = Hills();
        raster.type = GDT_Int16;
        raster.hasNoData = true;
        raster.noData = -32768;
        raster.elevation = [](int row, int column) {
            return IsHole(row, column) ? -32768 : Hill(row, column) * 4;
        };
        return Written(folder + "/nodata.tif", "GTiff", raster);
    };
    const struct
    {
        const char *name;
        Fixture fixture, reference;
    } pairs[] = {
        { "scale and offset like metres", ScaledHills, metres },
        { "south up like north up", southUp, metres },
        { "east to west like west to east", eastToWest, metres },
        { "alpha band like NoData", AlphaHills, noData },
    };
    for (const auto &pair : pairs) {
        QTest::addRow("%s, thumbnail", pair.name) << pair.fixture << pair.reference << 64 << 64;
        QTest::addRow("%s, viewer", pair.name) << pair.fixture << pair.reference << 257 << 257;
        QTest::addRow("%s, odd", pair.name) << pair.fixture << pair.reference << 25 << 40;
    }
}

// Files that hold the same landscape in other ways draw the same picture, with the same
// elevation and grid point under every pixel.
void tst_HeightfieldReading::drawnAlike()
{
    QFETCH(Fixture, fixture);
    QFETCH(Fixture, reference);
    QFETCH(int, width);
    QFETCH(int, height);
    const QString path = fixture(m_folder->path());
    const QString referencePath = reference(m_folder->path());
    QVERIFY(!path.isEmpty() && !referencePath.isEmpty());

    const Drawing drawing = DrawAt(path, width, height);
    const Drawing expected = DrawAt(referencePath, width, height);
    QVERIFY(drawing.info.readable);
    QCOMPARE(drawing.info.minimum, expected.info.minimum);
    QCOMPARE(drawing.info.maximum, expected.info.maximum);
    QCOMPARE(drawing.picture.columns, expected.picture.columns);
    QCOMPARE(drawing.picture.rows, expected.picture.rows);
    QCOMPARE(drawing.picture.elevations.size(), size_t(width) * size_t(height));
    for (size_t i = 0; i < drawing.picture.elevations.size(); ++i) {
        const double got = drawing.picture.elevations[i];
        const double want = expected.picture.elevations[i];
        if (!(got == want || (std::isnan(got) && std::isnan(want))))
            QFAIL(
                qPrintable(QStringLiteral("pixel %1: %2, expected %3").arg(i).arg(got).arg(want)));
    }
    QCOMPARE(drawing.image, expected.image);
}

// A grid in degrees without any reference system (an ASCII grid without .prj) is shaded as the
// same grid read as an SRTM tile, whose driver knows it is in degrees.
void tst_HeightfieldReading::degreesShadeLikeSrtm()
{
    Raster raster;
    raster.width = raster.height = 1201;
    raster.type = GDT_Int16;
    raster.pixelSize = 1.0 / 1200;
    raster.originX = 6 - 0.5 / 1200;
    raster.originY = 46 + 0.5 / 1200;
    raster.elevation = [](int row, int column) {
        return std::round(1200 + 800 * std::sin(row * 0.02) * std::cos(column * 0.017));
    };
    const QString grid = m_folder->filePath("alps.asc");
    QVERIFY(gdalfixtures::Write(grid, "AAIGrid", raster));
    QVERIFY(!QFile::exists(m_folder->filePath("alps.prj")));
    raster.reference = "EPSG:4326";
    const QString tile = m_folder->filePath("N45E006.hgt");
    QVERIFY(gdalfixtures::Write(tile, "SRTMHGT", raster));

    const HeightfieldInfo gridInfo = ReadHeightfieldInfo(grid);
    const HeightfieldInfo tileInfo = ReadHeightfieldInfo(tile);
    QVERIFY(gridInfo.referenceName.isEmpty());
    QVERIFY(gridInfo.degrees);
    QVERIFY(tileInfo.degrees);
    // About 65 m by 93 m at 45.5° north.
    QVERIFY(std::abs(gridInfo.groundScaleX - 65.0) < 1);
    QVERIFY(std::abs(gridInfo.groundScaleY - 92.8) < 1);
    QVERIFY(std::abs(gridInfo.pointSpacingX / tileInfo.pointSpacingX - 1) < 1e-6);
    QVERIFY(std::abs(gridInfo.pointSpacingY / tileInfo.pointSpacingY - 1) < 1e-6);

    const Drawing gridDrawing = DrawAt(grid, 257, 257);
    const Drawing tileDrawing = DrawAt(tile, 257, 257);
    QCOMPARE(gridDrawing.image, tileDrawing.image);
    const ReliefStrengths strength = HeightfieldReliefStrength(gridDrawing.info);
    QVERIFY(std::abs(strength.x / HeightfieldReliefStrength(tileDrawing.info).x - 1) < 1e-6);
    QVERIFY(std::abs(strength.y / HeightfieldReliefStrength(tileDrawing.info).y - 1) < 1e-6);
    QImage gridRelief(257, 257, QImage::Format_RGB32), tileRelief(257, 257, QImage::Format_RGB32);
    ApplyRelief(gridDrawing.image, gridRelief, strength);
    ApplyRelief(tileDrawing.image, tileRelief, HeightfieldReliefStrength(tileDrawing.info));
    QCOMPARE(gridRelief, tileRelief);
}

// A geotransform with rotation terms cannot be turned north up by flips: the grid is drawn as
// stored, and the information says it is rotated.
void tst_HeightfieldReading::rotatedGridIsDrawnAsStored()
{
    Raster raster = Hills();
    const QString stored = m_folder->filePath("stored.tif");
    QVERIFY(gdalfixtures::Write(stored, "GTiff", raster));
    const QString rotated = m_folder->filePath("rotated.tif");
    QVERIFY(gdalfixtures::Write(rotated, "GTiff", raster));
    GDALDatasetH dataset = GDALOpen(gdalfixtures::GdalName(rotated).constData(), GA_Update);
    QVERIFY(dataset);
    // Turned by 30°, its rows stepping south-east.
    const double transform[6] = { 0, 30 * std::cos(M_PI / 6), 30 * std::sin(M_PI / 6), 0,
        30 * std::sin(M_PI / 6), -30 * std::cos(M_PI / 6) };
    GDALSetGeoTransform(dataset, const_cast<double *>(transform));
    GDALClose(dataset);

    const Drawing drawing = DrawAt(rotated, 64, 64);
    QVERIFY(drawing.info.rotated);
    QCOMPARE(drawing.info.scaleX, 30.0);
    QCOMPARE(drawing.image, DrawAt(stored, 64, 64).image);
}

// A range read whole is remembered: the viewer and the information after a thumbnail do not read
// the file again, until the file changes.
void tst_HeightfieldReading::rangeIsReadOnceWhileTheFileIsUnchanged()
{
    const QString path = m_folder->filePath("a.tif");
    QVERIFY(gdalfixtures::Write(path, "GTiff", Hills()));
    // A time that every file system keeps exactly, to set again after the change.
    const QDateTime written = QDateTime::fromSecsSinceEpoch(1700000000);
    const auto setModified = [&](const QDateTime &time) {
        QFile file(path);
        return file.open(QIODevice::ReadWrite)
            && file.setFileTime(time, QFileDevice::FileModificationTime);
    };
    QVERIFY(setModified(written));
    const auto [low, high] = HillRange();
    QCOMPARE(DrawAt(path, 64, 64).info.maximum, high);

    // A point raised in place, the file's size and time kept: the range read before still holds.
    const qint64 size = QFileInfo(path).size();
    GDALDatasetH dataset = GDALOpen(gdalfixtures::GdalName(path).constData(), GA_Update);
    QVERIFY(dataset);
    double raised = 5000;
    QCOMPARE(GDALRasterIO(GDALGetRasterBand(dataset, 1), GF_Write, 7, 9, 1, 1, &raised, 1, 1,
                 GDT_Float64, 0, 0),
        CE_None);
    GDALClose(dataset);
    QCOMPARE(QFileInfo(path).size(), size);
    QVERIFY(setModified(written));
    QCOMPARE(ReadHeightfieldInfo(path).maximum, high);
    QCOMPARE(DrawAt(path, 257, 257).info.maximum, high);

    // Once the file's time says it changed, it is read again.
    QVERIFY(setModified(written.addSecs(60)));
    QCOMPARE(ReadHeightfieldInfo(path).maximum, 5000.0);
    QCOMPARE(ReadHeightfieldInfo(path).minimum, low);
}

// A grid too large to read whole is drawn over GDAL's estimate of its range until a reader has
// gone through all of it once; from then on its pictures stretch over the exact range. A read
// given up on leaves the estimate.
void tst_HeightfieldReading::exactRangeOfAGridTooLargeToReadWhole()
{
    const QString path = m_folder->filePath("huge.tif");
    QVERIFY(gdalfixtures::WriteHugeSparseGrid(path));
    const Drawing estimated = DrawAt(path, 64, 64);
    QVERIFY(estimated.info.readable);
    QVERIFY(!estimated.info.rangeExact);
    QVERIFY(estimated.info.minimum != -300 || estimated.info.maximum != 5000);

    QVERIFY(!MeasureHeightfieldRange(path, [] { return false; }));
    QVERIFY(!DrawAt(path, 64, 64).info.rangeExact);

    QVERIFY(MeasureHeightfieldRange(path));
    const Drawing exact = DrawAt(path, 64, 64);
    QVERIFY(exact.info.rangeExact);
    QCOMPARE(exact.info.minimum, -300.0);
    QCOMPARE(exact.info.maximum, 5000.0);
    QVERIFY(exact.image != estimated.image);
}

QTEST_GUILESS_MAIN(tst_HeightfieldReading)
#include "tst_heightfieldreading.moc"
