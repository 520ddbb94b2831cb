/*
 * Tests drawing heightfield files into grey pixels, from the level of a single elevation up to a 2
 * TiB grid. Hills() supplies the landscape for most files, gdalfixtures::Write stores it, and
 * Draw() renders it into a buffer whose pixels are compared with GDAL's own reads and range. Other
 * tests cover files that cannot be drawn, which must come out white, and check that drawing leaves
 * the folder as it was. init() has to run before path() is used, as it creates the folder; Qt Test
 * sees to that for each test and data row.
 */
#include "GdalFixtures.h"

#include "heightfield/HeightfieldRaster.h"

#include <QDir>
#include <QTemporaryDir>

#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using gdalfixtures::Raster;

namespace {

// NoData in a band of hills: every 7th point of every 5th row.
Raster Hills(GDALDataType type, int width, int height)
{
    Raster raster;
    raster.type = type;
    raster.width = width;
    raster.height = height;
    raster.hasNoData = true;
    // A UInt16 band cannot hold -9999, so its NoData is the type's highest value, far above any of
    // the hills.
    raster.noData = type == GDT_UInt16 ? 65535 : -9999;
    // The value is copied into the lambda, which is called long after this function's local raster
    // is gone. The first hole is at row 2, column 3.
    raster.elevation = [noData = raster.noData](int row, int column) {
        if (row % 5 == 2 && column % 7 == 3)
            return noData;
        // The waves add at most 1600 either way, so on a 300 × 211 grid the heights stay between
        // about 1100 and 4810. NoData taken for a height would therefore show in the minimum or
        // maximum.
        return 3000 + 900 * std::sin(column * 0.11) + 700 * std::cos(row * 0.07) + row - column;
    };
    return raster;
}

std::vector<uchar> Draw(const QString &path, int width, int height, bool *drawn = nullptr,
    HeightfieldInfo *info = nullptr, std::vector<double> *elevations = nullptr)
{
    // 77 is none of the levels with a special meaning here, 0 for NoData, 128 for a flat band and
    // 255 for a failed drawing, so a pixel left untouched does not pass for one of them. A line is
    // exactly width bytes long, which lets callers index with y * width + x.
    std::vector<uchar> pixels(size_t(width) * size_t(height), 77);
    const GreyRaster target { pixels.data(), width, height, width, GreyRaster::Layout::Grey8 };
    const bool result = DrawHeightfield(path, target, info, elevations);
    if (drawn)
        *drawn = result;
    return pixels;
}

// GDAL's own approximate minimum and maximum of the file's band.
std::pair<double, double> GdalMinMax(const QString &path)
{
    GDALDatasetH dataset = GDALOpen(QFile::encodeName(path).constData(), GA_ReadOnly);
    double minMax[2] = { 0, 0 };
    // TRUE lets GDAL estimate the range from part of the data, so points outside it are possible.
    // If nothing can be computed, both ends become NaN instead of keeping their initial zeros.
    if (GDALComputeRasterMinMax(GDALGetRasterBand(dataset, 1), TRUE, minMax) != CE_None)
        minMax[0] = minMax[1] = std::nan("");
    GDALClose(dataset);
    return { minMax[0], minMax[1] };
}

} // namespace

class tst_HeightfieldRaster : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void levels_data();
    void levels();
    void pixelsMatchGdalNearestRead_data();
    void pixelsMatchGdalNearestRead();
    void noDataAndFlatBands_data();
    void noDataAndFlatBands();
    void layouts();
    void unreadableFilesDrawWhite_data();
    void unreadableFilesDrawWhite();
    void giganticRasterIsReadDecimated();
    void drawingWritesNothing();

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    QString path(const QString &name) const { return m_folder->filePath(name); }
};

// Runs once, so the 120 seconds cover all tests together. Nothing here handles SIGALRM, which then
// ends the process: a read that blocks forever, as one of a FIFO can, stops the run instead of
// hanging it.
void tst_HeightfieldRaster::initTestCase()
{
    gdalfixtures::SetUp();
    ::alarm(120);
}

void tst_HeightfieldRaster::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

void tst_HeightfieldRaster::levels_data()
{
    QTest::addColumn<double>("elevation");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<int>("level");
    QTest::newRow("minimum") << -20.0 << -20.0 << 490.0 << 0;
    QTest::newRow("maximum") << 490.0 << -20.0 << 490.0 << 255;
    QTest::newRow("between") << 100.0 << 0.0 << 1000.0 << 26; // 25.5 to the even 26
    QTest::newRow("half to even, down") << 50.0 << 0.0 << 1000.0 << 13; // 12.75
    QTest::newRow("exact half goes to even") << 1.0 << 0.0 << 510.0 << 0; // 0.5
    QTest::newRow("one and a half") << 3.0 << 0.0 << 510.0 << 2; // 1.5
    // An estimated range can be narrower than the data, so outliers are clamped. Over 0 to 10, -50
    // would be level -1275 and 11 would be 280.5, neither of which fits a byte.
    QTest::newRow("below an approximate minimum") << -50.0 << 0.0 << 10.0 << 0;
    QTest::newRow("above an approximate maximum") << 11.0 << 0.0 << 10.0 << 255;
    QTest::newRow("flat") << 7.0 << 7.0 << 7.0 << 128;
    QTest::newRow("NoData") << std::nan("") << 0.0 << 10.0 << 0;
    QTest::newRow("NoData in a flat band") << std::nan("") << 7.0 << 7.0 << 0;
}

void tst_HeightfieldRaster::levels()
{
    QFETCH(double, elevation);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(int, level);
    QCOMPARE(ElevationLevel(elevation, minimum, maximum), level);
}

void tst_HeightfieldRaster::pixelsMatchGdalNearestRead_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("driver");
    QTest::addColumn<GDALDataType>("type");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("overviews");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");

    const QStringList none;
    // With blocks of 32 × 32 points the 300 × 211 grid takes 10 × 7 tiles, those at the right and
    // bottom edges only partly filled.
    const QStringList tiled { "TILED=YES", "BLOCKXSIZE=32", "BLOCKYSIZE=32" };
    // The type has to be one that the driver can store: PNG has no signed samples, so its grid is
    // UInt16.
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
    // Measured against 300 × 211 points, the thumbnail skips points both ways, the viewer skips
    // columns but repeats rows, and the tall size takes 5 columns and repeats rows.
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

// Each pixel is the level of GDAL's own nearest-neighbour read at the target's size, and where
// the file has no overviews, that read takes the point under the pixel's centre, source
// (2t + 1) × points / (2 × pixels).
void tst_HeightfieldRaster::pixelsMatchGdalNearestRead()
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
    // GDAL may serve reduced reads from these averaged levels, and the expected values below come
    // from such a read. The dataset is closed first so that the drawing finds the overviews in the
    // file.
    if (overviews) {
        GDALDatasetH dataset = GDALOpen(QFile::encodeName(path(name)).constData(), GA_Update);
        const int factors[] = { 2, 4 };
        QCOMPARE(GDALBuildOverviews(dataset, "AVERAGE", 2, factors, 0, nullptr, nullptr, nullptr),
            CE_None);
        GDALClose(dataset);
    }

    bool drawn = false;
    HeightfieldInfo info;
    std::vector<double> elevations;
    const std::vector<uchar> pixels = Draw(path(name), width, height, &drawn, &info, &elevations);
    QVERIFY(drawn);
    const auto [minimum, maximum] = GdalMinMax(path(name));
    QCOMPARE(info.minimum, minimum);
    QCOMPARE(info.maximum, maximum);
    QVERIFY(minimum > 0); // NoData is no elevation

    const std::vector<double> expected = gdalfixtures::NearestRead(path(name), width, height);
    const std::vector<double> full = gdalfixtures::NearestRead(path(name), points, rows);
    QCOMPARE(expected.size(), pixels.size());
    int noData = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t i = size_t(y) * size_t(width) + size_t(x);
            const double value = expected[i];
            // Checks the reference itself: GDAL's reduced read has to equal the full grid at the
            // computed point. At 64 pixels, x = 0 takes column 300 / 128 = 2 and x = 63 takes 127
            // × 300 / 128 = 297.
            if (!overviews) {
                const size_t row = size_t((2 * y + 1) * rows / (2 * height));
                const size_t column = size_t((2 * x + 1) * points / (2 * width));
                QCOMPARE(value, full[row * points + column]);
            }
            const bool isNoData = float(value) == float(Hills(type, 1, 1).noData);
            noData += isNoData;
            // The clamp matters here because minimum and maximum are GDAL's estimate, and a
            // sampled point may lie outside it.
            const int level = isNoData
                ? 0
                : int(std::clamp(
                    std::nearbyint(255 * (value - minimum) / (maximum - minimum)), 0.0, 255.0));
            // NaN is unequal even to itself, so holes are matched with isnan and only real
            // elevations by value.
            if (pixels[i] != level || std::isnan(elevations[i]) != isNoData
                || (!isNoData && elevations[i] != value))
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2): level %3 for %4, expected %5")
                                     .arg(x)
                                     .arg(y)
                                     .arg(pixels[i])
                                     .arg(value)
                                     .arg(level)));
        }
    }
    // At this width holes are sure to be hit: x = 128 takes column 257 × 300 / 514 = 150, and 150
    // % 7 is 3, while 257 pixels over 211 rows pass no row by.
    if (!overviews && width == 257)
        QVERIFY(noData > 0);
}

void tst_HeightfieldRaster::noDataAndFlatBands_data()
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
void tst_HeightfieldRaster::noDataAndFlatBands()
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
    // (0, 0) is a hole, so the lowest elevation outside the holes is 1, at row 0, column 1.
    const auto isHole = [](int row, int column) { return (row + column) % 4 == 0; };
    raster.elevation = [=](int row, int column) {
        return isHole(row, column) ? noData : flat ? 42.0 : 10.0 * row + column;
    };
    QVERIFY(gdalfixtures::Write(path(name), driver.toLatin1().constData(), raster));

    HeightfieldInfo info;
    const std::vector<uchar> pixels = Draw(path(name), 9, 6, nullptr, &info);
    // GDAL's approximate statistics may skip rows, never take NoData for an elevation.
    QCOMPARE(info.minimum, flat ? 42.0 : 1.0);
    // The maximum is held against GDAL's estimate, not against the 58 at row 5, column 8, because
    // the estimate may leave rows out.
    QCOMPARE(info.maximum, GdalMinMax(path(name)).second);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 9; ++x) {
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

// The browser draws into 8-bit grey, the viewer into 0xffLLLLLL; bytes past a row's pixels are
// the image's own.
void tst_HeightfieldRaster::layouts()
{
    QVERIFY(gdalfixtures::Write(path("a.tif"), "GTiff", Hills(GDT_Int16, 40, 30)));
    const int width = 13, height = 11;
    const std::vector<uchar> grey = Draw(path("a.tif"), width, height);

    for (auto layout : { GreyRaster::Layout::Grey24, GreyRaster::Layout::Rgb32 }) {
        const int bytes = layout == GreyRaster::Layout::Grey24 ? 3 : 4;
        const int line = width * bytes + 5;
        // Filled with 0xaa so that a write into the 5 spare bytes after a row's pixels shows up in
        // the padding check below.
        std::vector<uchar> pixels(size_t(line) * height, 0xaa);
        QVERIFY(DrawHeightfield(path("a.tif"), { pixels.data(), width, height, line, layout }));
        for (int y = 0; y < height; ++y) {
            const uchar *row = pixels.data() + y * line;
            for (int x = 0; x < width; ++x) {
                const uchar level = grey[size_t(y * width + x)];
                quint32 pixel = 0;
                std::memcpy(&pixel, row + x * bytes, size_t(bytes));
                QCOMPARE(pixel, bytes == 3 ? level * 0x010101u : 0xff000000u | level * 0x010101u);
            }
            for (int padding = width * bytes; padding < line; ++padding)
                QCOMPARE(row[padding], uchar(0xaa));
        }
    }
}

void tst_HeightfieldRaster::unreadableFilesDrawWhite_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing") << "missing.tif";
    QTest::newRow("not a TIFF") << "text.tif";
    QTest::newRow("truncated TIFF") << "cut.tif";
    QTest::newRow("FIFO") << "pipe.tif";
    QTest::newRow("RGB picture") << "photo.png";
}

// Each row creates all of the files and draws one of them; missing.tif is the one that is never
// written.
void tst_HeightfieldRaster::unreadableFilesDrawWhite()
{
    QFETCH(QString, name);
    QFile text(path("text.tif"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("II*\0 but nothing more");
    text.close();
    QVERIFY(gdalfixtures::Write(path("cut.tif"), "GTiff", Hills(GDT_Int16, 200, 200)));
    // The 200 × 200 Int16 points alone take 80,000 bytes, so more than half of them are cut off.
    QVERIFY(QFile::resize(path("cut.tif"), 30000));
    // Nobody writes to this pipe. Opening it for reading in the usual blocking way would wait for
    // a writer until the alarm set in initTestCase() ended the run.
    QVERIFY(::mkfifo(QFile::encodeName(path("pipe.tif")).constData(), 0600) == 0);
    QVERIFY(gdalfixtures::Write(path("photo.png"), "PNG", Raster { .bands = 3, .type = GDT_Byte }));

    // These start with values that a failed drawing must not leave behind: drawn has to turn false
    // and xPoints has to go from 5 to 0.
    bool drawn = true;
    HeightfieldInfo info;
    info.xPoints = 5;
    std::vector<double> elevations;
    const std::vector<uchar> pixels = Draw(path(name), 64, 64, &drawn, &info, &elevations);
    QVERIFY(!drawn);
    QVERIFY(std::all_of(pixels.begin(), pixels.end(), [](uchar level) { return level == 255; }));
    QCOMPARE(info.xPoints, 0);
    QCOMPARE(elevations.size(), size_t(64 * 64));
    QVERIFY(
        std::all_of(elevations.begin(), elevations.end(), [](double e) { return std::isnan(e); }));
}

// A .bil whose header claims 2^20 × 2^20 points (2 TiB, a sparse file) is drawn from the rows
// and columns the picture needs; holding it whole could not even be tried.
void tst_HeightfieldRaster::giganticRasterIsReadDecimated()
{
    // 64 bits wide, because the products below outgrow an int: side × side × 2 is 2^41 bytes.
    const qint64 side = 1 << 20;
    QFile header(path("huge.hdr"));
    QVERIFY(header.open(QIODevice::WriteOnly));
    // One arg() call replaces both %1 markers, so rows and columns get the same count.
    header.write(QStringLiteral("BYTEORDER I\nLAYOUT BIL\nNROWS %1\nNCOLS %1\nNBANDS 1\nNBITS 16\n"
                                "PIXELTYPE SIGNEDINT\n")
                     .arg(side)
                     .toLatin1());
    header.close();
    const QByteArray data = QFile::encodeName(path("huge.bil"));
    const int file = ::open(data.constData(), O_WRONLY | O_CREAT, 0600);
    QVERIFY(file >= 0);
    // ftruncate only sets the length; the file takes up almost no disk space and reads as zeros
    // wherever nothing is written.
    if (::ftruncate(file, side * side * 2) != 0) {
        ::close(file);
        QSKIP("This file system holds no sparse file of 2 TiB");
    }
    // Elevations at the points a 64 × 64 picture takes, rising to the east and south.
    const int size = 64;
    for (int t = 0; t < size; ++t) {
        for (int u = 0; u < size; ++u) {
            // The first point is 2^20 / 128 = 8192, the last 127 × 8192 = 1040384. The values run
            // from 0 to 6363, which fits a qint16, and no two are equal because u stays below 100.
            // Each is written at its byte offset, (row × side + column) × 2.
            const qint64 row = (2 * t + 1) * side / (2 * size);
            const qint64 column = (2 * u + 1) * side / (2 * size);
            const qint16 value = qint16(100 * t + u);
            QCOMPARE(::pwrite(file, &value, 2, (row * side + column) * 2), ssize_t(2));
        }
    }
    ::close(file);

    bool drawn = false;
    HeightfieldInfo info;
    const std::vector<uchar> pixels = Draw(path("huge.bil"), size, size, &drawn, &info);
    QVERIFY(drawn);
    QCOMPARE(info.xPoints, int(side));
    // Over a flat range each level would be 128, and the comparison below would say nothing about
    // which points were read.
    QVERIFY(info.maximum > info.minimum);
    const std::vector<double> expected = gdalfixtures::NearestRead(path("huge.bil"), size, size);
    for (int i = 0; i < size * size; ++i) {
        QCOMPARE(expected[size_t(i)], double(100 * (i / size) + i % size));
        QCOMPARE(pixels[size_t(i)],
            uchar(ElevationLevel(expected[size_t(i)], info.minimum, info.maximum)));
    }
}

// Statistics stay in memory: browsing leaves no .aux.xml or anything else in the folder.
void tst_HeightfieldRaster::drawingWritesNothing()
{
    QVERIFY(gdalfixtures::Write(path("dem.tif"), "GTiff", Hills(GDT_Int16, 50, 40)));
    QVERIFY(gdalfixtures::Write(path("grid.bil"), "EHdr", Hills(GDT_Int16, 50, 40)));
    QVERIFY(gdalfixtures::Write(path("grid.png"), "PNG", Hills(GDT_UInt16, 50, 40)));
    const QDir folder(m_folder->path());
    // The list is taken after the fixtures are written, so side files that GDAL made for them
    // count as present already. Hidden files are included so that a dot file left by drawing would
    // be noticed too.
    const QStringList before = folder.entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : before) {
        bool drawn = false;
        Draw(path(name), 64, 64, &drawn);
        // Side files are offered for drawing like the grids, and a header or an .aux.xml must be
        // refused.
        QCOMPARE(drawn, !name.endsWith(".hdr") && !name.endsWith(".aux.xml"));
    }
    QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden), before);
}

// Supplies a main() with a QCoreApplication, so no display is needed. The .moc file is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_HeightfieldRaster)
#include "tst_heightfieldraster.moc"
