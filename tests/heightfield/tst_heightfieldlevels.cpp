/*
 * Checks how elevations become grey levels, first as plain numbers through ElevationLevel and then
 * in whole pictures. The picture tests write a small grid with GDAL into a temporary folder, draw
 * it from disk and compare the pixels with levels worked out from the same elevations. Qt Test
 * calls init() before each test function and data row, so the folder behind path() is new each
 * time and file names can be reused. levels() pins down rounding and clamping, which lets
 * noDataAndFlatBands() take its expected values from ElevationLevel.
 */
#include "GdalFixtures.h"
#include "RasterDrawing.h"

#include "heightfield/HeightfieldRaster.h"

#include <QDir>
#include <QTemporaryDir>

#include <cmath>
#include <limits>
#include <memory>
#ifndef Q_OS_WIN
#include <unistd.h>
#endif

using gdalfixtures::Raster;

// The grey levels a heightfield is drawn with: scaled to the band's range, sampled as GDAL
// samples, NoData and flat bands, and the two pixel layouts.
class tst_HeightfieldLevels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    // Qt Test calls a slot ending in _data first and then runs the slot of the same name once per
    // row. QFETCH finds a column by name and type, so both have to agree.
    void levels_data();
    void levels();
    void pixelsMatchGdalNearestRead_data();
    void pixelsMatchGdalNearestRead();
    void noDataAndFlatBands_data();
    void noDataAndFlatBands();
    void extremeValues();
    void layouts();

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    QString path(const QString &name) const { return m_folder->filePath(name); }
};

void tst_HeightfieldLevels::initTestCase()
{
    gdalfixtures::SetUp();
#ifndef Q_OS_WIN
    ::alarm(120);
#endif
}

void tst_HeightfieldLevels::init()
{
    // Assigning the new folder deletes the old one with its contents, so side files that a driver
    // wrote for one row cannot affect the next.
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

// The level is 255 × (elevation − minimum) / (maximum − minimum), rounded half to even and held
// within 0 to 255. The first two rows span 510, so there each level covers 2 units of elevation.
void tst_HeightfieldLevels::levels_data()
{
    QTest::addColumn<double>("elevation");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<int>("level");
    QTest::newRow("minimum") << -20.0 << -20.0 << 490.0 << 0;
    QTest::newRow("maximum") << 490.0 << -20.0 << 490.0 << 255;
    QTest::newRow("between") << 100.0 << 0.0 << 1000.0 << 26; // 25.5 to the even 26
    QTest::newRow("half to even, down") << 50.0 << 0.0 << 1000.0 << 13; // 12.75
    // 255 × 1 / 510 is exactly 0.5 and 255 × 3 / 510 exactly 1.5. Rounding half up would give 1
    // and 2, so only the first of the pair tells the two rules apart.
    QTest::newRow("exact half goes to even") << 1.0 << 0.0 << 510.0 << 0; // 0.5
    QTest::newRow("one and a half") << 3.0 << 0.0 << 510.0 << 2; // 1.5
    QTest::newRow("below an approximate minimum") << -50.0 << 0.0 << 10.0 << 0;
    QTest::newRow("above an approximate maximum") << 11.0 << 0.0 << 10.0 << 255;
    // In a flat band the formula would divide zero by zero, and the middle level is expected
    // instead. NaN gives -1, which no grey level can be, and does so in a flat band too: missing
    // data takes precedence over flatness.
    QTest::newRow("flat") << 7.0 << 7.0 << 7.0 << 128;
    QTest::newRow("NoData") << std::nan("") << 0.0 << 10.0 << -1;
    QTest::newRow("NoData in a flat band") << std::nan("") << 7.0 << 7.0 << -1;
    // Ends whose difference overflows a double.
    QTest::newRow("zero between the extremes") << 0.0 << -1e308 << 1e308 << 128; // 127.5
    // 1e308 - (-1e308) is infinite as a double. Put straight into the formula, the highest value
    // would become infinity over infinity, a NaN, and the middle would become 0.
    QTest::newRow("the highest of the extremes") << 1e308 << -1e308 << 1e308 << 255;
    QTest::newRow("the lowest of the extremes") << -1e308 << -1e308 << 1e308 << 0;
    QTest::newRow("a quarter of the extremes") << -0.5e308 << -1e308 << 1e308 << 64; // 63.75
    // With one infinite end, that end keeps its own level, and a finite elevation lies infinitely
    // far from it, so it gets the level of the opposite end.
    const double infinity = std::numeric_limits<double>::infinity();
    QTest::newRow("infinite maximum") << infinity << 0.0 << infinity << 255;
    QTest::newRow("finite below an infinite maximum") << 5.0 << 0.0 << infinity << 0;
    QTest::newRow("finite above an infinite minimum") << 5.0 << -infinity << 10.0 << 255;
}

void tst_HeightfieldLevels::levels()
{
    QFETCH(double, elevation);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(int, level);
    QCOMPARE(ElevationLevel(elevation, minimum, maximum), level);
}

void tst_HeightfieldLevels::pixelsMatchGdalNearestRead_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("driver");
    QTest::addColumn<GDALDataType>("type");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("overviews");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");

    const QStringList none;
    const QStringList tiled { "TILED=YES", "BLOCKXSIZE=32", "BLOCKYSIZE=32" };
    const struct
    {
        const char *name, *file, *driver;
        GDALDataType type;
        QStringList options;
        bool overviews;
    } files[] = {
        { "GeoTIFF Int16 striped", "a.tif", "GTiff", GDT_Int16, none, false },
        { "GeoTIFF Int16 tiled", "a.tif", "GTiff", GDT_Int16, tiled, false },
        { "GeoTIFF Float32 tiled", "a.tif", "GTiff", GDT_Float32, tiled, false },
        { "GeoTIFF with overviews", "a.tif", "GTiff", GDT_Int16, tiled, true },
        { "PNG UInt16", "a.png", "PNG", GDT_UInt16, none, false },
        { "ASCII grid", "a.asc", "AAIGrid", GDT_Float32, none, false },
        { "BT", "a.bt", "BT", GDT_Float32, none, false },
        { "BIL", "a.bil", "EHdr", GDT_Int16, none, false },
    };
    const struct
    {
        const char *name;
        int width, height;
    } sizes[] = { { "thumbnail", 64, 64 }, { "viewer", 257, 257 }, { "tall", 5, 300 } };
    for (const auto &file : files) {
        for (const auto &size : sizes) {
            QTest::addRow("%s, %s", file.name, size.name)
                << file.file << file.driver << file.type << file.options << file.overviews
                << size.width << size.height;
        }
    }
}

// Each pixel is the level of the grid point under its centre, (2t + 1) × points / (2 × pixels),
// stretched over the band's true range, and where the file has no overviews GDAL's own
// nearest-neighbour read at the target's size takes the same points.
void tst_HeightfieldLevels::pixelsMatchGdalNearestRead()
{
    QFETCH(QString, name);
    QFETCH(QString, driver);
    QFETCH(GDALDataType, type);
    QFETCH(QStringList, options);
    QFETCH(bool, overviews);
    QFETCH(int, width);
    QFETCH(int, height);

    const int points = 300, rows = 211;
    QVERIFY(gdalfixtures::Write(
        path(name), driver.toLatin1().constData(), Hills(type, points, rows), options));
    // The averages stored in overviews need not occur in the grid, so a picture drawn from them
    // would fail the comparison with the full grid below. Closing the dataset writes the overviews
    // out before the file is drawn.
    if (overviews) {
        GDALDatasetH dataset = GDALOpen(gdalfixtures::GdalName(path(name)).constData(), GA_Update);
        const int factors[] = { 2, 4 };
        QCOMPARE(GDALBuildOverviews(dataset, "AVERAGE", 2, factors, 0, nullptr, nullptr, nullptr),
            CE_None);
        GDALClose(dataset);
    }

    bool drawn = false;
    HeightfieldInfo info;
    HeightfieldPicture picture;
    const std::vector<uchar> pixels = Draw(path(name), width, height, &drawn, &info, &picture);
    QVERIFY(drawn);
    const auto [minimum, maximum] = TrueMinMax(path(name));
    QCOMPARE(info.minimum, minimum);
    QCOMPARE(info.maximum, maximum);
    QVERIFY(info.rangeExact);
    QVERIFY(minimum > 0); // NoData is no elevation

    // The first read is GDAL's own reduction to the picture's size, the second the grid point for
    // point. GDAL may answer a reduced read from overviews, so with those only the full grid
    // counts.
    const std::vector<double> expected = gdalfixtures::NearestRead(path(name), width, height);
    const std::vector<double> full = gdalfixtures::NearestRead(path(name), points, rows);
    QCOMPARE(expected.size(), pixels.size());
    QCOMPARE(picture.width, width);
    QCOMPARE(picture.height, height);
    int noData = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t i = size_t(y) * size_t(width) + size_t(x);
            // Integer division picks the point. With 64 pixels over 211 rows, the first takes row
            // 211 / 128 = 1 and the last 127 × 211 / 128 = 209. As 2y + 1 stays below 2 × height,
            // the row never reaches 211.
            const int row = (2 * y + 1) * rows / (2 * height);
            const int column = (2 * x + 1) * points / (2 * width);
            QCOMPARE(picture.rows[size_t(y)], row);
            QCOMPARE(picture.columns[size_t(x)], column);
            const double value = full[size_t(row) * points + size_t(column)];
            if (!overviews)
                QCOMPARE(expected[i], value);
            const bool isNoData = float(value) == float(Hills(type, 1, 1).noData);
            noData += isNoData;
            // The stretch is written out here without ElevationLevel, so a mistake in that
            // function cannot hide on both sides of the comparison. nearbyint rounds half to even
            // in the default rounding mode.
            const int level = isNoData
                ? 0
                : int(std::clamp(
                    std::nearbyint(255 * (value - minimum) / (maximum - minimum)), 0.0, 255.0));
            const double elevation = picture.elevations[i];
            if (pixels[i] != level || std::isnan(elevation) != isNoData
                || (!isNoData && elevation != value))
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2): level %3 for %4, expected %5")
                                     .arg(x)
                                     .arg(y)
                                     .arg(pixels[i])
                                     .arg(value)
                                     .arg(level)));
        }
    }
    // Without a single NoData pixel the loop above would pass and leave the black case untested.
    if (width == 257)
        QVERIFY(noData > 0);
}

void tst_HeightfieldLevels::noDataAndFlatBands_data()
{
    QTest::addColumn<GDALDataType>("type");
    QTest::addColumn<bool>("flat");
    QTest::addColumn<bool>("declared");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("driver");
    QTest::newRow("Int16 NoData") << GDT_Int16 << false << true << "a.tif"
                                  << "GTiff";
    QTest::newRow("Float32 NoData") << GDT_Float32 << false << true << "a.tif"
                                    << "GTiff";
    QTest::newRow("Float32 NoData in a header") << GDT_Float32 << false << true << "a.flt"
                                                << "EHdr";
    QTest::newRow("Float32 NaN, none declared") << GDT_Float32 << false << false << "a.tif"
                                                << "GTiff";
    QTest::newRow("flat Int16 with NoData") << GDT_Int16 << true << true << "a.bil"
                                            << "EHdr";
    QTest::newRow("flat Float32 with NaN") << GDT_Float32 << true << false << "a.tif"
                                           << "GTiff";
}

// NoData points are black whatever the band's range; the other points of a flat band are 128.
// Drawn at the file's own size, pixel for pixel.
void tst_HeightfieldLevels::noDataAndFlatBands()
{
    QFETCH(GDALDataType, type);
    QFETCH(bool, flat);
    QFETCH(bool, declared);
    QFETCH(QString, name);
    QFETCH(QString, driver);

    // A Float32 band's NoData matches as a float: -9999.9 is no double once stored.
    const double noData = !declared ? std::nan("") : type == GDT_Float32 ? -9999.9 : -9999;
    Raster raster;
    raster.type = type;
    raster.width = 9;
    raster.height = 6;
    raster.hasNoData = declared;
    raster.noData = noData;
    // The holes form every fourth diagonal. (0, 0) is one, so the lowest elevation is 1 at (0, 1).
    // (5, 8) is none, since 13 % 4 is 1, so the highest is 58.
    const auto isHole = [](int row, int column) { return (row + column) % 4 == 0; };
    raster.elevation = [=](int row, int column) {
        return isHole(row, column) ? noData : flat ? 42.0 : 10.0 * row + column;
    };
    QVERIFY(gdalfixtures::Write(path(name), driver.toLatin1().constData(), raster));

    HeightfieldInfo info;
    const std::vector<uchar> pixels = Draw(path(name), 9, 6, nullptr, &info);
    QCOMPARE(info.minimum, flat ? 42.0 : 1.0);
    QCOMPARE(info.maximum, flat ? 42.0 : 58.0);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 9; ++x) {
            // Row 2, column 1 holds 21, for example: 255 × (21 - 1) / (58 - 1) is 89.47, so level
            // 89.
            const int level = pixels[size_t(y * 9 + x)];
            if (isHole(y, x))
                QCOMPARE(level, 0);
            else if (flat)
                QCOMPARE(level, 128);
            else
                QCOMPARE(level, ElevationLevel(10.0 * y + x, info.minimum, info.maximum));
        }
    }
}

// The lowest and highest doubles in one grid: their difference overflows, the picture does not.
void tst_HeightfieldLevels::extremeValues()
{
    Raster raster;
    raster.type = GDT_Float64;
    raster.width = 8;
    raster.height = 8;
    raster.elevation = [](int row, int column) {
        return row == 0 && column == 0 ? -1e308 : row == 7 && column == 7 ? 1e308 : 0.0;
    };
    QVERIFY(gdalfixtures::Write(path("extremes.tif"), "GTiff", raster));
    HeightfieldInfo info;
    const std::vector<uchar> pixels = Draw(path("extremes.tif"), 8, 8, nullptr, &info);
    QCOMPARE(info.minimum, -1e308);
    QCOMPARE(info.maximum, 1e308);
    // The first and last pixels show the two extremes. Index 9 is row 1, column 1, where the
    // elevation is 0: halfway, 127.5, which rounds to the even 128.
    QCOMPARE(pixels.front(), uchar(0));
    QCOMPARE(pixels.back(), uchar(255));
    QCOMPARE(pixels[9], uchar(128));
}

// Grey levels in 8-bit grey, three equal bytes or 0xffLLLLLL; points without data black in grey,
// in their own colour in 32 bits; bytes past a row's pixels are the image's own.
void tst_HeightfieldLevels::layouts()
{
    QVERIFY(gdalfixtures::Write(path("a.tif"), "GTiff", Hills(GDT_Int16, 40, 30)));
    const int width = 13, height = 11;
    HeightfieldPicture picture;
    // This picture supplies the expected levels for the other layouts. In it a hole and the lowest
    // elevation are both 0, so holes are recognised by the NaN in picture.elevations.
    const std::vector<uchar> grey = Draw(path("a.tif"), width, height, nullptr, nullptr, &picture);
    QVERIFY(std::any_of(picture.elevations.begin(), picture.elevations.end(),
        [](double e) { return std::isnan(e); }));

    for (auto layout : { GreyRaster::Layout::Grey24, GreyRaster::Layout::Rgb32 }) {
        const int bytes = layout == GreyRaster::Layout::Grey24 ? 3 : 4;
        // Five spare bytes make lines of 44 and 57 bytes. 57 is no multiple of 4, so 32-bit pixels
        // in later rows may be misaligned and are read with memcpy. Spare bytes must still hold
        // 0xaa after drawing.
        const int line = width * bytes + 5;
        std::vector<uchar> pixels(size_t(line) * height, 0xaa);
        QVERIFY(DrawHeightfield(
            path("a.tif"), { pixels.data(), width, height, line, layout }, PointSource::Grid));
        for (int y = 0; y < height; ++y) {
            const uchar *row = pixels.data() + y * line;
            for (int x = 0; x < width; ++x) {
                const uchar level = grey[size_t(y * width + x)];
                const bool noData = std::isnan(picture.elevations[size_t(y * width + x)]);
                // Starts at zero because a three-byte pixel fills only the low three bytes on a
                // little-endian machine. Level 26 is 0x1a, so it reads 0x001a1a1a in three bytes
                // and 0xff1a1a1a in four.
                quint32 pixel = 0;
                std::memcpy(&pixel, row + x * bytes, size_t(bytes));
                const quint32 expected = bytes == 3 ? level * 0x010101u
                    : noData                        ? 0xff000000u | NoDataRgb
                                                    : 0xff000000u | level * 0x010101u;
                QCOMPARE(pixel, expected);
            }
            for (int padding = width * bytes; padding < line; ++padding)
                QCOMPARE(row[padding], uchar(0xaa));
        }
    }
}

QTEST_GUILESS_MAIN(tst_HeightfieldLevels)
#include "tst_heightfieldlevels.moc"
