#include "GdalFixtures.h"
#include "RasterDrawing.h"

#include "heightfield/HeightfieldRaster.h"
#include "tests/common/PngFixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <memory>
#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#endif

using gdalfixtures::Raster;

// Files that must not harm the browser: the unreadable ones draw nothing and say why, a gigantic
// one is read only where the picture needs it (its range an estimate), and drawing writes nothing
// beside the file.
class tst_HeightfieldRobustness : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void unreadableFilesAreReported_data();
    void unreadableFilesAreReported();
    void filesClaimingMoreThanTheyHold_data();
    void filesClaimingMoreThanTheyHold();
    void giganticRasterIsReadDecimated();
    void drawingWritesNothing();

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    QString path(const QString &name) const { return m_folder->filePath(name); }
};

void tst_HeightfieldRobustness::initTestCase()
{
    gdalfixtures::SetUp();
#ifndef Q_OS_WIN
    ::alarm(120);
#endif
}

void tst_HeightfieldRobustness::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

void tst_HeightfieldRobustness::unreadableFilesAreReported_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing") << "missing.tif";
    QTest::newRow("not a TIFF") << "text.tif";
    QTest::newRow("truncated TIFF") << "cut.tif";
    QTest::newRow("PNG cut short in its image data") << "cut.png";
#ifndef Q_OS_WIN
    QTest::newRow("FIFO") << "pipe.tif";
#endif
    QTest::newRow("RGB picture") << "photo.png";
}

void tst_HeightfieldRobustness::unreadableFilesAreReported()
{
    QFETCH(QString, name);
    QFile text(path("text.tif"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("II*\0 but nothing more");
    text.close();
    QVERIFY(gdalfixtures::Write(path("cut.tif"), "GTiff", Hills(GDT_Int16, 200, 200)));
    QVERIFY(QFile::resize(path("cut.tif"), 30000));
#ifndef Q_OS_WIN
    QVERIFY(::mkfifo(QFile::encodeName(path("pipe.tif")).constData(), 0600) == 0);
#endif
    QVERIFY(gdalfixtures::Write(path("photo.png"), "PNG", Raster { .bands = 3, .type = GDT_Byte }));
    QVERIFY(gdalfixtures::Write(path("cut.png"), "PNG", Hills(GDT_UInt16, 200, 200)));
    QVERIFY(QFile::resize(path("cut.png"), QFileInfo(path("cut.png")).size() / 2));

    bool drawn = true;
    HeightfieldInfo info;
    info.readable = true;
    HeightfieldPicture picture;
    picture.width = 5;
    const std::vector<uchar> pixels = Draw(path(name), 64, 64, &drawn, &info, &picture);
    QVERIFY(!drawn);
    // The caller draws what it shows for such a file: the target is left as it was.
    QVERIFY(std::all_of(pixels.begin(), pixels.end(), [](uchar level) { return level == 77; }));
    QVERIFY(!info.readable);
    QVERIFY2(!info.readError.isEmpty(), "GDAL's reason is given");
    QVERIFY2(!info.readError.startsWith("It claims more than it holds"), "and not ours");
    QCOMPARE(picture.width, 0);
    QVERIFY(picture.elevations.empty());
}

// Tiny files whose headers claim gigabytes are unreadable, with that reason, before anything is
// allocated for them. The sanitizer build runs this test with a bound on any one allocation
// (tests/heightfield/CMakeLists.txt), which an allocation of what they claim would pass.
void tst_HeightfieldRobustness::filesClaimingMoreThanTheyHold_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("PNG with a text of 2 GiB")
        << "text.png"
        << "It claims more than it holds: a chunk longer than the file.";
    QTest::newRow("GeoTIFF of 2,000,000,000 × 1 Int16 in one strip")
        << "strip.tif"
        << "It claims more than it holds: blocks of 2000000000 × 1 points.";
    QTest::newRow("tiled GeoTIFF of 10,000,000 × 1 Float64 with statistics")
        << "row.tif"
        << "It claims more than it holds: rows of 10000000 points.";
    QTest::newRow("VTP .bt of 17 × 134,217,729 Float32")
        << "column.bt"
        << "It claims more than it holds: blocks of 1 × 134217729 points.";
}

void tst_HeightfieldRobustness::filesClaimingMoreThanTheyHold()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    const auto create
        = [&](const QString &file, int width, GDALDataType type, const QStringList &options) {
              char **creation = nullptr;
              for (const QString &option : options)
                  creation = CSLAddString(creation, option.toUtf8().constData());
              GDALDatasetH dataset = GDALCreate(GDALGetDriverByName("GTiff"),
                  gdalfixtures::GdalName(path(file)).constData(), width, 1, 1, type, creation);
              CSLDestroy(creation);
              return dataset;
          };
    if (name == "text.png") {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pngfixtures::ClaimingPng());
    } else if (name == "strip.tif") {
        GDALDatasetH dataset = create(name, 2000000000, GDT_Int16, { "SPARSE_OK=TRUE" });
        QVERIFY(dataset);
        GDALClose(dataset);
    } else if (name == "row.tif") {
        GDALDatasetH dataset = create(name, 10000000, GDT_Float64,
            { "SPARSE_OK=TRUE", "TILED=YES", "BLOCKXSIZE=256", "BLOCKYSIZE=16" });
        QVERIFY(dataset);
        // Exact statistics, so that the range counts as known and only rows are read.
        GDALSetRasterStatistics(GDALGetRasterBand(dataset, 1), 0, 1, 0.5, 0.1);
        GDALClose(dataset);
    } else {
        // A VTP binary terrain's 256-byte header (columns, rows, 4-byte floats), and no more.
        QByteArray header(256, 0);
        const qint32 columns = 17, rows = 134217729;
        const qint16 four = 4, floats = 1, metres = 1;
        std::memcpy(header.data(), "binterr1.3", 10);
        std::memcpy(header.data() + 10, &columns, 4);
        std::memcpy(header.data() + 14, &rows, 4);
        std::memcpy(header.data() + 18, &four, 2);
        std::memcpy(header.data() + 20, &floats, 2);
        std::memcpy(header.data() + 22, &metres, 2);
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(header + QByteArray(1156, 0));
    }
    // Tiny beside what they claim: the tiled one holds only its tiles' table.
    QVERIFY(QFileInfo(path(name)).size() < (1 << 20));

    bool drawn = true;
    HeightfieldInfo info;
    info.readable = true;
    Draw(path(name), 64, 64, &drawn, &info);
    QVERIFY(!drawn);
    QVERIFY(!info.readable);
    QCOMPARE(info.readError, reason);
}

// A .bil whose header claims 2^20 × 2^20 points (2 TiB, a sparse file) is drawn from the rows
// and columns the picture needs; holding it whole could not even be tried.
void tst_HeightfieldRobustness::giganticRasterIsReadDecimated()
{
    const qint64 side = 1 << 20;
    QFile header(path("huge.hdr"));
    QVERIFY(header.open(QIODevice::WriteOnly));
    header.write(QStringLiteral("BYTEORDER I\nLAYOUT BIL\nNROWS %1\nNCOLS %1\nNBANDS 1\nNBITS 16\n"
                                "PIXELTYPE SIGNEDINT\n")
                     .arg(side)
                     .toLatin1());
    header.close();
    QFile data(path("huge.bil"));
    QVERIFY(data.open(QIODevice::WriteOnly));
    if (!data.resize(side * side * 2))
        QSKIP("This file system holds no sparse file of 2 TiB");
    // Elevations at the points a 64 × 64 picture takes, rising to the east and south.
    const int size = 64;
    for (int t = 0; t < size; ++t) {
        for (int u = 0; u < size; ++u) {
            const qint64 row = (2 * t + 1) * side / (2 * size);
            const qint64 column = (2 * u + 1) * side / (2 * size);
            const qint16 value = qint16(100 * t + u);
            QVERIFY(data.seek((row * side + column) * 2));
            QCOMPARE(data.write(reinterpret_cast<const char *>(&value), 2), qint64(2));
        }
    }
    data.close();

    bool drawn = false;
    HeightfieldInfo info;
    const std::vector<uchar> pixels = Draw(path("huge.bil"), size, size, &drawn, &info);
    QVERIFY(drawn);
    QCOMPARE(info.xPoints, int(side));
    QVERIFY(info.maximum > info.minimum);
    QVERIFY2(!info.rangeExact, "the range of a grid too large to read whole is an estimate");
    const std::vector<double> expected = gdalfixtures::NearestRead(path("huge.bil"), size, size);
    for (int i = 0; i < size * size; ++i) {
        QCOMPARE(expected[size_t(i)], double(100 * (i / size) + i % size));
        QCOMPARE(pixels[size_t(i)],
            uchar(ElevationLevel(expected[size_t(i)], info.minimum, info.maximum)));
    }

    // Exact statistics stored beside it are its range, estimate no more.
    GDALDatasetH dataset
        = GDALOpen(gdalfixtures::GdalName(path("huge.bil")).constData(), GA_ReadOnly);
    QVERIFY(dataset);
    GDALSetRasterStatistics(GDALGetRasterBand(dataset, 1), -5, 7000, 100, 10);
    GDALClose(dataset);
    Draw(path("huge.bil"), size, size, &drawn, &info);
    QVERIFY(drawn);
    QVERIFY(info.rangeExact);
    QCOMPARE(info.minimum, -5.0);
    QCOMPARE(info.maximum, 7000.0);
}

// Statistics stay in memory: browsing leaves no .aux.xml or anything else in the folder.
void tst_HeightfieldRobustness::drawingWritesNothing()
{
    QVERIFY(gdalfixtures::Write(path("dem.tif"), "GTiff", Hills(GDT_Int16, 50, 40)));
    QVERIFY(gdalfixtures::Write(path("grid.bil"), "EHdr", Hills(GDT_Int16, 50, 40)));
    QVERIFY(gdalfixtures::Write(path("grid.png"), "PNG", Hills(GDT_UInt16, 50, 40)));
    const QDir folder(m_folder->path());
    const QStringList before = folder.entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : before) {
        bool drawn = false;
        Draw(path(name), 64, 64, &drawn);
        QCOMPARE(drawn, !name.endsWith(".hdr") && !name.endsWith(".aux.xml"));
    }
    QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden), before);
}

QTEST_GUILESS_MAIN(tst_HeightfieldRobustness)
#include "tst_heightfieldrobustness.moc"
