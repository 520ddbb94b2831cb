#include "convert/HeightfieldSave.h"
#include "heightfield/OtherHeightfields.h"
#include "sources/HeightfieldSource.h"
#include "terrain/TerrainElevationRows.h"
#include "tests/common/TerrainFixtures.h"
#include "tests/heightfield/GdalFixtures.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <variant>

using gdalfixtures::Raster;

Q_DECLARE_METATYPE(Raster)
Q_DECLARE_METATYPE(std::function<double(int, int)>)

// Every listed kind of heightfield saved as a Terragen terrain and read back by the terrain
// core: each point within half a height step of the elevation the file stands for, north up, its
// points as far apart as the heightfield's own.
class TestHeightfieldTerrains : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;

    using Metres = std::function<double(int row, int column)>;

    // The elevation in metres of a fixture's north-up point, worked out from the raster alone.
    static Metres Expected(const Raster &raster, double unitMetres = 1)
    {
        return [raster, unitMetres](int row, int column) {
            const int line = raster.southUp ? raster.height - 1 - row : row;
            const int pixel = raster.eastToWest ? raster.width - 1 - column : column;
            const double stored = raster.elevation(line, pixel);
            if (raster.hasNoData && stored == raster.noData)
                return std::nan("");
            return (stored * raster.scale + raster.offset) * unitMetres;
        };
    }

    // What the source stands for at a fractional north-up position: its four neighbours
    // weighted by nearness, those without data left out, and the lowest where none holds data.
    static double Bilinear(
        const Metres &expected, int columns, int lines, double y, double x, double lowest)
    {
        const int top = std::min(int(y), lines - 2), left = std::min(int(x), columns - 2);
        const double down = y - top, across = x - left;
        double sum = 0, weight = 0;
        for (const auto &[row, column, w] : { std::tuple { top, left, (1 - down) * (1 - across) },
                 std::tuple { top, left + 1, (1 - down) * across },
                 std::tuple { top + 1, left, down * (1 - across) },
                 std::tuple { top + 1, left + 1, down * across } }) {
            const double value = expected(row, column);
            if (w > 0 && !std::isnan(value)) {
                sum += w * value;
                weight += w;
            }
        }
        return weight > 0 ? sum / weight : lowest;
    }

    // A terrain as GDAL's own Terragen driver reads it: its points in metres (the band's scale
    // and offset applied), north up, and the pixel size it gives them.
    struct GdalTerrain
    {
        int columns = 0;
        int rows = 0;
        double pixelWidth = 0;
        double pixelHeight = 0;
        std::vector<double> metres;
        double at(int row, int column) const
        {
            return metres[size_t(row) * size_t(columns) + size_t(column)];
        }
    };
    static GdalTerrain ReadWithGdal(const QString &path)
    {
        GdalTerrain terrain;
        GDALDatasetH dataset = GDALOpen(gdalfixtures::GdalName(path).constData(), GA_ReadOnly);
        if (!dataset)
            return terrain;
        terrain.columns = GDALGetRasterXSize(dataset);
        terrain.rows = GDALGetRasterYSize(dataset);
        double transform[6] {};
        GDALGetGeoTransform(dataset, transform);
        terrain.pixelWidth = transform[1];
        terrain.pixelHeight = std::abs(transform[5]);
        GDALRasterBandH band = GDALGetRasterBand(dataset, 1);
        std::vector<double> lines(size_t(terrain.columns) * size_t(terrain.rows));
        if (GDALRasterIO(band, GF_Read, 0, 0, terrain.columns, terrain.rows, lines.data(),
                terrain.columns, terrain.rows, GDT_Float64, 0, 0)
            == CE_None) {
            const double scale = GDALGetRasterScale(band, nullptr);
            const double offset = GDALGetRasterOffset(band, nullptr);
            // GDAL turns a terrain's rows north up itself (though its geotransform's row step
            // stays positive).
            for (double &value : lines)
                value = value * scale + offset;
            terrain.metres = std::move(lines);
        }
        GDALClose(dataset);
        return terrain;
    }

    // Saves the file's rows and compares the terrain, as GDAL reads it and as Orvanel does,
    // with what they stood for: on square points over the same ground, at its own points where
    // they are square and no size is asked for, each within half a height step.
    static void SaveAndCompare(const QString &source, const QString &terrain, NoDataPoints noData,
        int size, const Metres &expected, double lowest)
    {
        const auto heightfield = OpenHeightfieldSource(source);
        const auto rows = heightfield->elevationRows(noData);
        QVERIFY2(rows->error().empty(), rows->error().c_str());
        const double spacingX = rows->spacingX(), spacingY = rows->spacingY();
        const int columns = rows->columns(), lines = rows->rows();
        const TerrainSaveResult saved = SaveTerrain(*rows, terrain, size, false);
        QVERIFY2(saved.saved, qPrintable(saved.error));

        const TerrainPlan &plan = saved.plan;
        const double spacing = plan.spacingX;
        QCOMPARE(plan.spacingY, spacing);
        QVERIFY(std::abs(spacing * (plan.columns - 1) - spacingX * (columns - 1)) <= spacing / 2);
        QVERIFY(std::abs(spacing * (plan.rows - 1) - spacingY * (lines - 1)) <= spacing / 2);
        if (size > 0) {
            QCOMPARE(std::max(plan.columns, plan.rows), size);
        } else if (std::abs(spacingX - spacingY) < 1e-6 * spacingX) {
            QCOMPARE(plan.columns, columns);
            QCOMPARE(plan.rows, lines);
        } else {
            QVERIFY(plan.squaredPoints);
            QCOMPARE(std::min(spacingX, spacingY), spacing);
        }

        const GdalTerrain gdal = ReadWithGdal(terrain);
        QCOMPARE(gdal.columns, plan.columns);
        QCOMPARE(gdal.rows, plan.rows);
        QCOMPARE(gdal.pixelWidth, double(float(spacing)));
        QCOMPARE(gdal.pixelHeight, double(float(spacing)));
        QVERIFY(!gdal.metres.empty());
        const auto read = OpenTerrainRows(terrain.toStdString());
        QCOMPARE(read->spacingX(), double(float(spacing)));
        QCOMPARE(read->spacingY(), double(float(spacing)));

        const TerrainHeader &header = plan.header;
        const double halfStep = double(header.ScalZ) * header.HeightScale / 65536 / 2 * 1.000001;
        std::vector<double> row(static_cast<size_t>(plan.columns));
        for (int y = 0; y < plan.rows; ++y) {
            QVERIFY(read->readRow(y, row.data()));
            const double sourceY = double(y) * (lines - 1) / (plan.rows - 1);
            for (int x = 0; x < plan.columns; ++x) {
                const double sourceX = double(x) * (columns - 1) / (plan.columns - 1);
                const double want = Bilinear(expected, columns, lines, sourceY, sourceX, lowest);
                QVERIFY2(std::abs(gdal.at(y, x) - want) <= halfStep
                        && std::abs(row[size_t(x)] - want) <= halfStep,
                    qPrintable(QStringLiteral("row %1 column %2: GDAL reads %3, Orvanel %4, for %5")
                                   .arg(y)
                                   .arg(x)
                                   .arg(gdal.at(y, x))
                                   .arg(row[size_t(x)])
                                   .arg(want)));
            }
        }
    }

private slots:
    void initTestCase();
    void everyListedFormat_data();
    void everyListedFormat();
    void statedRangeIsNotTheData_data();
    void statedRangeIsNotTheData();
    void pointsWithoutDataFilled();
    void largeGridSideBySide();
    void thumbnailAsTheSource();
    void exported_data();
    void exported();
    void terrainsAndRawHeightmaps();
    void terrainsExportedAsGdalReadsThem_data();
    void terrainsExportedAsGdalReadsThem();
    void verticalSystemInFeetLeftOut();
    void killedExportRecovered();
    void roundTripThroughGdal_data();
    void roundTripThroughGdal();
    void replacesTheWholeDataset_data();
    void replacesTheWholeDataset();
};

void TestHeightfieldTerrains::initTestCase()
{
    QVERIFY(m_folder.isValid());
    gdalfixtures::SetUp();
}

void TestHeightfieldTerrains::everyListedFormat_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("driver");
    QTest::addColumn<Raster>("raster");
    QTest::addColumn<double>("unitMetres");
    QTest::addColumn<double>("spacingX");

    Raster utm;
    utm.pixelSize = 30;
    utm.reference = "EPSG:32632";
    utm.originX = 500000 - 15 * 30;
    utm.originY = 5100000;
    // On the zone's central meridian a projected metre is 1/0.9996 of one on the ground.
    QTest::newRow("UTM GeoTIFF") << "utm.tif"
                                 << "GTiff" << utm << 1.0 << 30 / 0.9996;

    Raster holes = utm;
    holes.type = GDT_Float32;
    holes.hasNoData = true;
    holes.noData = -9999;
    holes.elevation = [](int row, int column) {
        return (row - 10) * (row - 10) + (column - 7) * (column - 7) < 9 ? -9999
                                                                         : row * 3.25 - column;
    };
    QTest::newRow("NoData at the lowest") << "holes.tif"
                                          << "GTiff" << holes << 1.0 << 30 / 0.9996;

    Raster scaled = utm;
    scaled.type = GDT_UInt16;
    scaled.elevation = [](int row, int column) { return 20000 + row * 370 + column * 11; };
    scaled.scale = 0.1;
    scaled.offset = -1500;
    QTest::newRow("scale and offset") << "scaled.tif"
                                      << "GTiff" << scaled << 1.0 << 30 / 0.9996;

    Raster southUp = utm;
    southUp.southUp = true;
    southUp.originY = 5100000 - 29 * 30;
    QTest::newRow("south up") << "southup.tif"
                              << "GTiff" << southUp << 1.0 << 30 / 0.9996;

    Raster eastToWest = utm;
    eastToWest.eastToWest = true;
    eastToWest.originX = 500000 + 15 * 30;
    QTest::newRow("east to west") << "e2w.tif"
                                  << "GTiff" << eastToWest << 1.0 << 30 / 0.9996;

    Raster degrees;
    degrees.pixelSize = 1.0 / 3600;
    degrees.reference = "EPSG:4326";
    degrees.originX = 6.5;
    degrees.originY = 46.5;
    // A second of longitude at 46.496° N on WGS 84.
    QTest::newRow("degrees") << "degrees.tif"
                             << "GTiff" << degrees << 1.0 << 21.3;

    Raster feet = utm;
    feet.unit = "ft";
    QTest::newRow("elevations in feet") << "feet.tif"
                                        << "GTiff" << feet << 0.3048 << 30 / 0.9996;

    Raster centimetres = utm;
    centimetres.unit = "cm";
    QTest::newRow("elevations in centimetres") << "cm.tif"
                                               << "GTiff" << centimetres << 0.01 << 30 / 0.9996;

    Raster surveyFeet = utm;
    surveyFeet.unit = "Foot_US";
    QTest::newRow("elevations in US survey feet, as ESRI spells them")
        << "ftus.tif"
        << "GTiff" << surveyFeet << 1200.0 / 3937.0 << 30 / 0.9996;

    // Pixels twice as tall as they are wide: resampled onto square points 30 m apart.
    Raster oblong = utm;
    oblong.pixelHeight = 60;
    QTest::newRow("pixels that are not square") << "oblong.tif"
                                                << "GTiff" << oblong << 1.0 << 30 / 0.9996;

    // An SRTM tile at 46.5° N: its points lie 64 m apart along a row and 93 m down a column.
    Raster srtm;
    srtm.width = srtm.height = 1201;
    srtm.pixelSize = 1.0 / 1200;
    srtm.reference = "EPSG:4326";
    srtm.originX = 7 - 0.5 / 1200;
    srtm.originY = 47 + 0.5 / 1200;
    srtm.elevation = [](int row, int column) { return 200 + row * 20 - column * 7; };
    QTest::newRow("SRTM tile") << "N46E007.hgt"
                               << "SRTMHGT" << srtm << 1.0 << 63.97;

    Raster png;
    png.type = GDT_UInt16;
    png.elevation = [](int row, int column) { return 1000 + row * 37 + column * 11; };
    png.pixelSize = 10;
    QTest::newRow("16-bit PNG") << "grey16.png"
                                << "PNG" << png << 1.0 << 10.0;

    Raster bil = utm;
    QTest::newRow("ESRI .bil") << "dem.bil"
                               << "EHdr" << bil << 1.0 << 30 / 0.9996;

    Raster ascii;
    ascii.pixelSize = 25;
    QTest::newRow("ASCII grid") << "grid.asc"
                                << "AAIGrid" << ascii << 1.0 << 25.0;
}

void TestHeightfieldTerrains::everyListedFormat()
{
    QFETCH(QString, name);
    QFETCH(QString, driver);
    QFETCH(Raster, raster);
    QFETCH(double, unitMetres);
    QFETCH(double, spacingX);
    const QString source = m_folder.filePath(name);
    QVERIFY(gdalfixtures::Write(source, driver.toUtf8().constData(), raster));
    {
        const auto rows = OpenHeightfieldSource(source)->elevationRows(NoDataPoints::Lowest);
        // The ground's metres, whatever unit the elevations are in.
        QVERIFY2(std::abs(rows->spacingX() - spacingX) < 0.05,
            qPrintable(QString::number(rows->spacingX())));
    }
    const Metres expected = Expected(raster, unitMetres);
    double lowest = INFINITY;
    for (int y = 0; y < raster.height; ++y)
        for (int x = 0; x < raster.width; ++x)
            if (!std::isnan(expected(y, x)))
                lowest = std::min(lowest, expected(y, x));
    SaveAndCompare(
        source, m_folder.filePath(name + ".ter"), NoDataPoints::Lowest, 0, expected, lowest);
    SaveAndCompare(
        source, m_folder.filePath(name + ".129.ter"), NoDataPoints::Lowest, 129, expected, lowest);
}

void TestHeightfieldTerrains::statedRangeIsNotTheData_data()
{
    QTest::addColumn<double>("statedMinimum");
    QTest::addColumn<double>("statedMaximum");
    QTest::newRow("narrower than the data") << 300.0 << 600.0;
    QTest::newRow("wider than the data") << -500.0 << 5000.0;
}

// A file's statistics may say anything of its range: what is written spans the points' own,
// and Terrain Information says where the two disagree.
void TestHeightfieldTerrains::statedRangeIsNotTheData()
{
    QFETCH(double, statedMinimum);
    QFETCH(double, statedMaximum);
    Raster raster;
    raster.pixelSize = 10;
    raster.width = 41;
    raster.height = 41;
    raster.elevation
        = [](int row, int column) { return std::round((row * 41 + column) * 1000.0 / 1680); };
    const QString source = m_folder.filePath(QStringLiteral("stated %1.tif").arg(statedMinimum));
    QVERIFY(gdalfixtures::Write(source, "GTiff", raster));
    {
        GDALDatasetH dataset = GDALOpen(gdalfixtures::GdalName(source).constData(), GA_ReadOnly);
        QVERIFY(dataset);
        GDALRasterBandH band = GDALGetRasterBand(dataset, 1);
        GDALSetMetadataItem(
            band, "STATISTICS_MINIMUM", QByteArray::number(statedMinimum).constData(), nullptr);
        GDALSetMetadataItem(
            band, "STATISTICS_MAXIMUM", QByteArray::number(statedMaximum).constData(), nullptr);
        GDALClose(dataset);
    }
    QVERIFY(QFile::exists(source + ".aux.xml"));

    const auto rows = OpenHeightfieldSource(source)->elevationRows(NoDataPoints::Lowest);
    QCOMPARE(rows->lowest(), 0.0);
    QCOMPARE(rows->highest(), 1000.0);
    SaveAndCompare(source, source + ".ter", NoDataPoints::Lowest, 0, Expected(raster), 0);

    // A 16-bit raw heightmap spans 0 to 65535 over the data, none of its points stuck at an end.
    const QString raw = source + ".r16";
    QVERIFY(SaveHeightfield(*rows, raw, 0, false, NoDataPoints::Lowest).saved);
    const QByteArray samples = fixtures::ReadAll(raw);
    QCOMPARE(samples.size(), 41 * 41 * 2);
    std::vector<int> values;
    for (int i = 0; i < 41 * 41; ++i)
        values.push_back(std::uint8_t(samples[2 * i]) | std::uint8_t(samples[2 * i + 1]) << 8);
    QCOMPARE(std::count(values.begin(), values.end(), 0), 1);
    QCOMPARE(std::count(values.begin(), values.end(), 65535), 1);

    const HeightfieldInfo info
        = std::get<HeightfieldInfo>(OpenHeightfieldSource(source)->information());
    QCOMPARE(info.minimum, 0.0);
    QCOMPARE(info.maximum, 1000.0);
    QVERIFY(info.statedRangeDiffers);
    QCOMPARE(info.statedMinimum, statedMinimum);
    QCOMPARE(info.statedMaximum, statedMaximum);
}

void TestHeightfieldTerrains::pointsWithoutDataFilled()
{
    // A round hole in a slope: filled in from around it, every point comes out on the slope
    // between the heights at its edges.
    Raster holes;
    holes.type = GDT_Float32;
    holes.hasNoData = true;
    holes.noData = -9999;
    holes.pixelSize = 30;
    const auto inHole = [](int row, int column) {
        return (row - 14) * (row - 14) + (column - 16) * (column - 16) < 25;
    };
    holes.elevation
        = [&](int row, int column) { return inHole(row, column) ? -9999 : 1000.0 + row * 10; };
    const QString source = m_folder.filePath("filled.tif");
    QVERIFY(gdalfixtures::Write(source, "GTiff", holes));
    // Told how far the copy (the first half) and the fill (the second) have come.
    QList<int> told;
    const auto rows = OpenHeightfieldSource(source)->elevationRows(
        NoDataPoints::FillFromNearest, [&](int done, int total) {
            told << done;
            return total == 2 * 29;
        });
    QVERIFY2(rows->error().empty(), rows->error().c_str());
    QCOMPARE(told.value(0), 0);
    QVERIFY(told.contains(29));
    QVERIFY(told.last() > 29 && told.last() <= 58);
    QVERIFY(std::is_sorted(told.begin(), told.end()));
    QVERIFY(SaveTerrain(*rows, m_folder.filePath("filled.ter"), 0, false).saved);

    // Stopped in the copy or in the fill: rows that say so.
    for (const int stopAt : { 10, 30 }) {
        const auto stopped = OpenHeightfieldSource(source)->elevationRows(
            NoDataPoints::FillFromNearest, [&](int done, int) { return done < stopAt; });
        QCOMPARE(QString::fromStdString(stopped->error()),
            QStringLiteral("Stopped before the points without data were filled in."));
    }

    const auto read = OpenTerrainRows(m_folder.filePath("filled.ter").toStdString());
    std::vector<double> row(33);
    for (int y = 0; y < 29; ++y) {
        QVERIFY(read->readRow(y, row.data()));
        for (int x = 0; x < 33; ++x) {
            if (!inHole(y, x)) {
                QVERIFY(std::abs(row[size_t(x)] - (1000 + y * 10)) < 0.01);
                continue;
            }
            // Between the hole's northern and southern edges, near its own row's height.
            QVERIFY2(row[size_t(x)] > 1000 + 9 * 10 && row[size_t(x)] < 1000 + 19 * 10,
                qPrintable(QString::number(row[size_t(x)])));
        }
    }
}

// A GeoTIFF of over a million points is copied by several threads, each a stretch of its rows,
// and encoded a batch of rows a thread: every point still lands where it belongs.
void TestHeightfieldTerrains::largeGridSideBySide()
{
    Raster large;
    large.width = 1100;
    large.height = 1000;
    large.pixelSize = 10;
    large.southUp = true;
    large.originY = 5000000 - 1000 * 10;
    large.elevation = [](int row, int column) { return (row * 7 + column * 3) % 2000 - 300; };
    const QString source = m_folder.filePath("large.tif");
    QVERIFY(gdalfixtures::Write(source, "GTiff", large, { "TILED=YES" }));
    const Metres expected = Expected(large);
    SaveAndCompare(source, m_folder.filePath("large.ter"), NoDataPoints::Lowest, 0, expected, 0);
}

// The terrain written shows in its thumbnail the ground its heightfield's thumbnail shows: each
// pixel's grey stands for the same altitude, within a grey level of either. (A terrain's 256
// levels span its whole height scale, a little more than the range.)
void TestHeightfieldTerrains::thumbnailAsTheSource()
{
    Raster hills;
    hills.width = 128;
    hills.height = 96;
    hills.pixelSize = 30;
    hills.elevation = [](int row, int column) {
        return 500 + 400 * std::sin(column / 9.0) * std::cos(row / 13.0);
    };
    hills.type = GDT_Float32;
    const QString source = m_folder.filePath("thumbnail.tif");
    QVERIFY(gdalfixtures::Write(source, "GTiff", hills));
    const QString terrain = m_folder.filePath("thumbnail.ter");
    const auto rows = OpenHeightfieldSource(source)->elevationRows(NoDataPoints::Lowest);
    const TerrainSaveResult saved = SaveTerrain(*rows, terrain, 0, false);
    QVERIFY(saved.saved);

    const auto shownSource = OpenHeightfieldSource(source);
    const HeightfieldInfo info = std::get<HeightfieldInfo>(shownSource->information());
    const QImage shown = shownSource->thumbnail(1);
    const QImage written = OpenHeightfieldSource(terrain)->thumbnail(1);
    QCOMPARE(written.size(), shown.size());
    const TerrainHeader &header = saved.plan.header;
    const double terrainLevel = double(header.ScalZ) * header.HeightScale / 256;
    const double sourceLevel = (info.maximum - info.minimum) / 255;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const double seen = OtherHeightfieldLevelAltitude(qGray(shown.pixel(x, y)), info);
            const double drawn = double(header.ScalZ)
                * LevelToAltitude(
                    qGray(written.pixel(x, y)), header.BaseHeight, header.HeightScale);
            QVERIFY2(std::abs(seen - drawn) <= terrainLevel + sourceLevel,
                qPrintable(QStringLiteral("(%1, %2): %3 m against %4 m")
                               .arg(x)
                               .arg(y)
                               .arg(drawn)
                               .arg(seen)));
        }
    }
}

void TestHeightfieldTerrains::exported_data()
{
    QTest::addColumn<QString>("name");
    // How far a point may read back from its elevation: half a 16-bit step of the range, or a
    // 32-bit float's rounding.
    QTest::addColumn<double>("tolerance");
    QTest::newRow("16-bit PNG") << "dem.png" << (1036.0 + 352) / 65535 / 2 * 1.0001;
    QTest::newRow("float GeoTIFF") << "dem.tif" << 1e-4;
}

// Exported, a south-up UTM grid reads back north up with its place and reference system, in
// metres through the scale and offset the PNG's .aux.xml gives.
void TestHeightfieldTerrains::exported()
{
    QFETCH(QString, name);
    QFETCH(double, tolerance);
    Raster raster;
    raster.pixelSize = 30;
    raster.reference = "EPSG:32632";
    raster.originX = 500000;
    raster.originY = 5100000 - 29 * 30;
    raster.southUp = true;
    const QString source = m_folder.filePath("export-source.tif");
    QVERIFY(gdalfixtures::Write(source, "GTiff", raster));
    const QString target = m_folder.filePath(name);
    const auto rows = OpenHeightfieldSource(source)->elevationRows(NoDataPoints::Lowest);
    const TerrainSaveResult saved = SaveHeightfield(*rows, target, 0, false, NoDataPoints::Lowest);
    QVERIFY2(saved.saved, qPrintable(saved.error));
    // No working files stay behind.
    QCOMPARE(QDir(m_folder.path()).entryList({ ".orvanel-*" }, QDir::AllEntries | QDir::Hidden),
        QStringList());

    auto read = OpenOtherHeightfieldRows(target, NoDataPoints::Lowest);
    QVERIFY2(read->error().empty(), read->error().c_str());
    QCOMPARE(read->columns(), raster.width);
    QCOMPARE(read->rows(), raster.height);
    QVERIFY(read->placed());
    QCOMPARE(read->geoTransform()[0], 500000.0);
    QCOMPARE(read->geoTransform()[3], 5100000.0);
    QCOMPARE(read->geoTransform()[5], -30.0);
    QVERIFY(std::abs(read->spacingX() - rows->spacingX()) < 1e-6);
    const Metres expected = Expected(raster);
    std::vector<double> row(static_cast<size_t>(raster.width));
    for (int y = 0; y < raster.height; ++y) {
        QVERIFY(read->readRow(y, row.data()));
        for (int x = 0; x < raster.width; ++x)
            QVERIFY2(std::abs(row[size_t(x)] - expected(y, x)) <= tolerance,
                qPrintable(QStringLiteral("row %1 column %2: %3 for %4")
                               .arg(y)
                               .arg(x)
                               .arg(row[size_t(x)])
                               .arg(expected(y, x))));
    }

    // The name taken: nothing is written, not even beside it.
    const QStringList before = QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden);
    const TerrainSaveResult again = SaveHeightfield(*rows, target, 0, false, NoDataPoints::Lowest);
    QVERIFY(!again.saved);
    QCOMPARE(again.error, target + QStringLiteral(" already exists."));
    QCOMPARE(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden), before);

    // Asked to, a new export takes the old one's place, every file of it. (Closed first: Windows
    // replaces no file that is open.)
    read.reset();
    const TerrainSaveResult replaced
        = SaveHeightfield(*rows, target, 129, true, NoDataPoints::Lowest);
    QVERIFY2(replaced.saved, qPrintable(replaced.error));
    QCOMPARE(OpenOtherHeightfieldRows(target, NoDataPoints::Lowest)->columns(), 129);
    QCOMPARE(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden), before);
}

void TestHeightfieldTerrains::terrainsAndRawHeightmaps()
{
    // A terrain copied at its own size reads back as it was.
    const QString terrain = m_folder.filePath("hills.ter");
    QVERIFY(fixtures::WriteFile(terrain, fixtures::TerrainBytes(17, 9, [](int row, int column) {
        return row * 3000 - column * 700;
    })));
    // Read first: on Windows a terrain has one reader at a time.
    std::vector<double> original(17 * 9);
    {
        const auto rows = OpenTerrainRows(terrain.toStdString());
        for (int row = 0; row < 9; ++row)
            QVERIFY(rows->readRow(row, original.data() + 17 * row));
    }
    SaveAndCompare(
        terrain, m_folder.filePath("hills copy.ter"), NoDataPoints::Lowest, 0,
        [&](int row, int column) { return original[size_t(17 * row + column)]; }, 0);

    // A raw heightmap at Terragen's default 30 m, its levels under the viewer's scale.
    const QString raw = m_folder.filePath("plain.raw");
    QByteArray levels(257 * 257, 0);
    for (int i = 0; i < levels.size(); ++i)
        levels[i] = char((i / 257 + 3 * (i % 257)) % 256);
    QVERIFY(fixtures::WriteFile(raw, levels));
    const auto rawMetres = [&](int row, int column) {
        // The raw file's first row is the southern edge.
        const auto level = std::uint8_t(levels[(256 - row) * 257 + column]);
        return 30.0 * LevelToAltitude(level, 32, 64);
    };
    SaveAndCompare(raw, m_folder.filePath("plain.ter"), NoDataPoints::Lowest, 0, rawMetres, 0);

    // As a 16-bit raw heightmap: little-endian samples over the range, the northern row first.
    const auto rows = OpenHeightfieldSource(raw)->elevationRows(NoDataPoints::Lowest);
    QVERIFY(SaveHeightfield(*rows, m_folder.filePath("plain.r16"), 0, false, NoDataPoints::Lowest)
                .saved);
    const QByteArray samples = fixtures::ReadAll(m_folder.filePath("plain.r16"));
    QCOMPARE(samples.size(), 257 * 257 * 2);
    const double low = rows->lowest(), high = rows->highest();
    for (int i : { 0, 1, 256, 257 * 100 + 3, 257 * 257 - 1 }) {
        const int sample = std::uint8_t(samples[2 * i]) | std::uint8_t(samples[2 * i + 1]) << 8;
        QCOMPARE(sample, qRound((rawMetres(i / 257, i % 257) - low) / (high - low) * 65535));
    }
}

Q_DECLARE_METATYPE(NoDataPoints)

namespace {

// What GDAL reads back of a saved file: a path, or for a raw heightmap a VRT over it.
QByteArray GdalNameOf(const QString &path, int width, int height)
{
    return path.endsWith(QLatin1String(".r16"))
        ? gdalfixtures::RawSixteenBitVrt(path, width, height)
        : gdalfixtures::GdalName(path);
}

} // namespace

void TestHeightfieldTerrains::roundTripThroughGdal_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<NoDataPoints>("noData");
    QTest::addColumn<bool>("keeps");
    const struct
    {
        const char *name;
        bool keeps;
    } formats[] = { { "round.png", true }, { "round.tif", true }, { "round.r16", false },
        { "round.ter", false } };
    const struct
    {
        const char *name;
        NoDataPoints noData;
    } choices[] = { { "kept", NoDataPoints::Keep }, { "filled", NoDataPoints::FillFromNearest },
        { "lowest", NoDataPoints::Lowest } };
    for (const auto &format : formats) {
        for (const auto &choice : choices)
            QTest::addRow("%s %s", format.name, choice.name)
                << QString::fromLatin1(format.name) << choice.noData << format.keeps;
    }
}

// Every format saved from a grid with a hole in it, each way of treating the hole, read back
// through GDAL's own drivers: every point within half a height step of the source, the hole kept
// as NoData where asked and where the format keeps it, filled from around it, or at the lowest
// elevation; keeping refused where the format cannot.
void TestHeightfieldTerrains::roundTripThroughGdal()
{
    QFETCH(QString, name);
    QFETCH(NoDataPoints, noData);
    QFETCH(bool, keeps);
    const Raster slope = gdalfixtures::SlopeWithHole();
    const QString source = m_folder.filePath("round-source.tif");
    QVERIFY(gdalfixtures::Write(source, "GTiff", slope));
    QTemporaryDir folder(m_folder.filePath("round-XXXXXX"));
    const QString target = folder.filePath(name);
    const auto rows = OpenHeightfieldSource(source)->elevationRows(noData);
    const double low = rows->lowest(), high = rows->highest();
    const TerrainSaveResult saved = SaveHeightfield(*rows, target, 0, false, noData);
    if (noData == NoDataPoints::Keep && !keeps) {
        QVERIFY(!saved.saved);
        QVERIFY2(saved.error.contains("holds no points without data"), qPrintable(saved.error));
        QCOMPARE(
            QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList());
        return;
    }
    QVERIFY2(saved.saved, qPrintable(saved.error));

    const gdalfixtures::GdalGrid read
        = gdalfixtures::ReadThroughGdal(GdalNameOf(target, slope.width, slope.height));
    QVERIFY(read.opened);
    QCOMPARE(read.width, slope.width);
    QCOMPARE(read.height, slope.height);
    QCOMPARE(read.hasNoData, noData == NoDataPoints::Keep);
    // Half a step of the heights written: a 16-bit sample's (the raw heightmap's spans the range
    // over its 65535 steps), a float's rounding.
    const double halfStep = (name.endsWith(".r16")          ? (high - low) / 65535
                                    : name.endsWith(".tif") ? 2e-4
                                                            : read.scale)
        / 2 * 1.0001;
    if (!name.endsWith(".r16") && !name.endsWith(".ter")) {
        QCOMPARE(read.geoTransform[0], 500000.0);
        QCOMPARE(read.geoTransform[3], 5100000.0);
        QCOMPARE(read.geoTransform[1], 30.0);
    }
    for (int y = 0; y < slope.height; ++y) {
        for (int x = 0; x < slope.width; ++x) {
            double value = read.at(y, x);
            if (name.endsWith(".r16"))
                value = low + value * (high - low) / 65535;
            const QString where = QStringLiteral("row %1 column %2: %3 for %4")
                                      .arg(y)
                                      .arg(x)
                                      .arg(value, 0, 'f', 6)
                                      .arg(slope.elevation(y, x), 0, 'f', 6);
            if (!gdalfixtures::InSlopeHole(y, x)) {
                QVERIFY2(std::abs(value - slope.elevation(y, x)) <= halfStep, qPrintable(where));
            } else if (noData == NoDataPoints::Keep) {
                QVERIFY2(std::isnan(value), qPrintable(where));
            } else if (noData == NoDataPoints::Lowest) {
                QVERIFY2(std::abs(value - low) <= halfStep, qPrintable(where));
            } else {
                // Between the heights at the hole's northern and southern edges.
                QVERIFY2(
                    value > 1000 + 9 * 10 && value < 1000 + 19 * 10 + 33 * 0.37, qPrintable(where));
            }
        }
    }
}

void TestHeightfieldTerrains::replacesTheWholeDataset_data()
{
    QTest::addColumn<QString>("name");
    // The old dataset's own side files, which the new one must not inherit.
    QTest::addColumn<QStringList>("oldSideFiles");
    // The new write's own files besides the target.
    QTest::addColumn<QStringList>("newSideFiles");
    QTest::newRow("GeoTIFF") << "dem.tif"
                             << QStringList { "dem.tif.aux.xml", "dem.tif.ovr", "dem.tfw",
                                    "dem.tif.msk", "dem.tifw" }
                             << QStringList {};
    QTest::newRow("16-bit PNG") << "dem.png"
                                << QStringList { "dem.png.aux.xml", "dem.wld", "dem.pgw",
                                       "dem.png.ovr", "dem.prj" }
                                << QStringList { "dem.png.aux.xml", "dem.wld" };
    QTest::newRow("raw heightmap")
        << "dem.r16" << QStringList { "dem.r16.aux.xml", "dem.stx" } << QStringList {};
    QTest::newRow("Terragen terrain")
        << "dem.ter" << QStringList { "dem.ter.aux.xml", "dem.prj" } << QStringList {};
}

// Replacing a file replaces its dataset whole: a GeoTIFF's old .tif.aux.xml (another place, 50 m
// points, NoData and an offset of 1000 m), overviews and world file would otherwise make GDAL
// read the new file in the old one's place and heights. A side file that another heightfield of
// the folder reads stays, as do the folder's other files.
void TestHeightfieldTerrains::replacesTheWholeDataset()
{
    QFETCH(QString, name);
    QFETCH(QStringList, oldSideFiles);
    QFETCH(QStringList, newSideFiles);
    QTemporaryDir folder(m_folder.filePath("replace-XXXXXX"));
    const QString target = folder.filePath(name);
    const auto at = [&](const QString &file) { return folder.filePath(file); };

    // The old dataset: a GeoTIFF where GDAL reads one, else bytes of the format's name.
    Raster old;
    old.width = old.height = 8;
    old.elevation = [](int, int) { return 500; };
    if (name.endsWith(".tif")) {
        QVERIFY(gdalfixtures::Write(target, "GTiff", old));
        GDALDatasetH dataset = GDALOpen(gdalfixtures::GdalName(target).constData(), GA_ReadOnly);
        int level = 2;
        QCOMPARE(GDALBuildOverviews(dataset, "NEAREST", 1, &level, 0, nullptr, nullptr, nullptr),
            CE_None);
        GDALClose(dataset);
        QVERIFY(QFile::exists(at("dem.tif.ovr")));
    } else {
        QVERIFY(fixtures::WriteFile(target, "old"));
    }
    const QByteArray oldAux = "<PAMDataset><GeoTransform>0, 50, 0, 50000, 0, -50</GeoTransform>"
                              "<PAMRasterBand band=\"1\"><NoDataValue>500</NoDataValue>"
                              "<Offset>1000</Offset><Scale>1</Scale></PAMRasterBand></PAMDataset>";
    for (const QString &side : oldSideFiles) {
        const bool world = side.endsWith("w") || side.endsWith(".wld");
        if (!QFile::exists(at(side)))
            QVERIFY(fixtures::WriteFile(at(side),
                side.endsWith(".aux.xml") ? oldAux
                    : world               ? QByteArray("50\n0\n0\n-50\n100\n200\n")
                                          : QByteArray("old")));
    }
    // Another heightfield that reads a file of the target's name, and a file of nobody's.
    Raster other = old;
    other.pixelSize = 50;
    other.reference = "EPSG:32632";
    QVERIFY(gdalfixtures::Write(at("dem.asc"), "AAIGrid", other));
    QVERIFY(QFile::exists(at("dem.prj")));
    QVERIFY(fixtures::WriteFile(at("notes.txt"), "mine"));
    QStringList before = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);

    const Raster slope = gdalfixtures::SlopeWithHole();
    const QString source = m_folder.filePath("replace-source.tif");
    QVERIFY(gdalfixtures::Write(source, "GTiff", slope));
    const NoDataPoints noData = name.endsWith(".tif") || name.endsWith(".png")
        ? NoDataPoints::Keep
        : NoDataPoints::Lowest;
    const auto rows = OpenHeightfieldSource(source)->elevationRows(noData);
    // Not without being asked to.
    const TerrainSaveResult refused = SaveHeightfield(*rows, target, 0, false, noData);
    QVERIFY(!refused.saved);
    QCOMPARE(refused.error, target + QStringLiteral(" already exists."));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), before);

    const TerrainSaveResult saved = SaveHeightfield(*rows, target, 0, true, noData);
    QVERIFY2(saved.saved, qPrintable(saved.error));
    // The old side files gone but the other heightfield's .prj, the new ones in their place, and
    // nothing left of the work.
    QStringList expected = before;
    for (const QString &side : oldSideFiles) {
        if (side != "dem.prj")
            expected.removeOne(side);
    }
    expected += newSideFiles;
    expected.sort();
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList());
    QCOMPARE(fixtures::ReadAll(at("notes.txt")), QByteArray("mine"));

    // GDAL reads the new values, place and NoData alone.
    const gdalfixtures::GdalGrid read
        = gdalfixtures::ReadThroughGdal(GdalNameOf(target, slope.width, slope.height));
    QVERIFY(read.opened);
    QCOMPARE(read.width, slope.width);
    QCOMPARE(read.overviews, 0);
    QCOMPARE(read.hasNoData, noData == NoDataPoints::Keep);
    for (const QString &file : std::as_const(read.files))
        QVERIFY2(file == name || newSideFiles.contains(file), qPrintable(file));
    if (name.endsWith(".r16"))
        return;
    if (!name.endsWith(".ter")) {
        QCOMPARE(read.geoTransform[0], 500000.0);
        QCOMPARE(read.geoTransform[3], 5100000.0);
        QCOMPARE(read.geoTransform[1], 30.0);
    }
    const double halfStep = (name.endsWith(".tif") ? 2e-4 : read.scale) / 2 * 1.0001;
    for (int y = 0; y < slope.height; ++y) {
        for (int x = 0; x < slope.width; ++x) {
            const double want = gdalfixtures::InSlopeHole(y, x)
                ? (noData == NoDataPoints::Keep ? std::nan("") : rows->lowest())
                : slope.elevation(y, x);
            const double value = read.at(y, x);
            QVERIFY2(std::isnan(want) ? std::isnan(value) : std::abs(value - want) <= halfStep,
                qPrintable(QStringLiteral("row %1 column %2: %3 for %4")
                               .arg(y)
                               .arg(x)
                               .arg(value)
                               .arg(want)));
        }
    }
}

QTEST_MAIN(TestHeightfieldTerrains)
#include "tst_heightfieldterrains.moc"

void TestHeightfieldTerrains::terrainsExportedAsGdalReadsThem_data()
{
    QTest::addColumn<bool>("withScale");
    QTest::newRow("SCAL 30") << true;
    // GDAL writes no SCAL where the spacing is Terragen's default, 30 m.
    QTest::newRow("no SCAL") << false;
}

// A terrain exported as a GeoTIFF is what GDAL's own Terragen reader makes of the terrain: its
// points as far apart, each of the same height.
void TestHeightfieldTerrains::terrainsExportedAsGdalReadsThem()
{
    QFETCH(bool, withScale);
    QByteArray bytes = fixtures::TerrainBytes(
        17, 9, [](int row, int column) { return row * 3000 - column * 700; });
    if (!withScale)
        bytes.remove(bytes.indexOf("SCAL"), 16);
    const QString terrain = m_folder.filePath(withScale ? "scaled.ter" : "unscaled.ter");
    QVERIFY(fixtures::WriteFile(terrain, bytes + "EOF "));
    const GdalTerrain source = ReadWithGdal(terrain);
    QCOMPARE(source.pixelWidth, 30.0);
    QVERIFY(!source.metres.empty());

    const QString exported = terrain + ".tif";
    {
        const auto rows = OpenHeightfieldSource(terrain)->elevationRows(NoDataPoints::Lowest);
        const TerrainSaveResult saved
            = SaveHeightfield(*rows, exported, 0, false, NoDataPoints::Lowest);
        QVERIFY2(saved.saved, qPrintable(saved.error));
    }
    GDALDatasetH dataset = GDALOpen(gdalfixtures::GdalName(exported).constData(), GA_ReadOnly);
    QVERIFY(dataset);
    double transform[6] {};
    QCOMPARE(GDALGetGeoTransform(dataset, transform), CE_None);
    QCOMPARE(transform[1], 30.0);
    QCOMPARE(transform[5], -30.0);
    std::vector<double> metres(17 * 9);
    QCOMPARE(GDALRasterIO(GDALGetRasterBand(dataset, 1), GF_Read, 0, 0, 17, 9, metres.data(), 17, 9,
                 GDT_Float64, 0, 0),
        CE_None);
    GDALClose(dataset);
    for (size_t i = 0; i < metres.size(); ++i)
        QVERIFY2(std::abs(metres[i] - source.metres[i]) < 1e-3,
            qPrintable(
                QStringLiteral("point %1: %2 for %3").arg(i).arg(metres[i]).arg(source.metres[i])));
}

// Elevations in US survey feet under a vertical system in feet are written in metres, so the
// vertical system is left out of what is written: GDAL then reads no heights in feet.
void TestHeightfieldTerrains::verticalSystemInFeetLeftOut()
{
    Raster feet;
    feet.pixelSize = 100;
    feet.reference = "EPSG:2272+6360";
    feet.originX = 2500000;
    feet.originY = 250000;
    feet.unit = "US survey foot";
    const QString source = m_folder.filePath("pennsylvania.tif");
    QVERIFY(gdalfixtures::Write(source, "GTiff", feet));
    const QString exported = m_folder.filePath("pennsylvania metres.tif");
    {
        const auto rows = OpenHeightfieldSource(source)->elevationRows(NoDataPoints::Lowest);
        QVERIFY(SaveHeightfield(*rows, exported, 0, false, NoDataPoints::Lowest).saved);
    }
    GDALDatasetH dataset = GDALOpen(gdalfixtures::GdalName(exported).constData(), GA_ReadOnly);
    QVERIFY(dataset);
    OGRSpatialReferenceH reference = GDALGetSpatialRef(dataset);
    QVERIFY(reference);
    QVERIFY(!OSRIsCompound(reference));
    QVERIFY(OSRIsProjected(reference));
    double value = 0;
    QCOMPARE(GDALRasterIO(GDALGetRasterBand(dataset, 1), GF_Read, 3, 2, 1, 1, &value, 1, 1,
                 GDT_Float64, 0, 0),
        CE_None);
    GDALClose(dataset);
    QVERIFY(std::abs(value - feet.elevation(2, 3) * 1200 / 3937) < 1e-3);
}

// What an export killed part way left beside its target goes with the next export to that folder:
// the files it had set aside of the dataset it replaced come back, its half-written ones go.
void TestHeightfieldTerrains::killedExportRecovered()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // A process that has ended, whose id runs nowhere now.
    QProcess ended;
    ended.start(QCoreApplication::applicationFilePath(), { QStringLiteral("-functions") });
    QVERIFY(ended.waitForStarted());
    const qint64 pid = ended.processId();
    QVERIFY(ended.waitForFinished());
    const QString left = folder.filePath(QStringLiteral(".orvanel-export-%1-AbC123").arg(pid));
    QVERIFY(QDir().mkpath(left + "/replaced"));
    QVERIFY(fixtures::WriteFile(left + "/replaced/old.tif", "the old GeoTIFF"));
    QVERIFY(fixtures::WriteFile(left + "/replaced/old.tif.aux.xml", "<PAMDataset/>"));
    QVERIFY(fixtures::WriteFile(left + "/old.tif", "half of the new one"));

    Raster raster;
    raster.pixelSize = 30;
    const QString source = folder.filePath("source.tif");
    QVERIFY(gdalfixtures::Write(source, "GTiff", raster));
    const auto rows = OpenHeightfieldSource(source)->elevationRows(NoDataPoints::Lowest);
    QVERIFY(
        SaveHeightfield(*rows, folder.filePath("other.tif"), 0, false, NoDataPoints::Lowest).saved);
    QCOMPARE(fixtures::ReadAll(folder.filePath("old.tif")), QByteArray("the old GeoTIFF"));
    QCOMPARE(fixtures::ReadAll(folder.filePath("old.tif.aux.xml")), QByteArray("<PAMDataset/>"));
    QVERIFY(!QFileInfo::exists(left));
}
