#include "GdalFixtures.h"

#include "heightfield/OtherHeightfields.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gdal_alg.h>

#include <cmath>
#include <functional>
#include <vector>

using gdalfixtures::Raster;

using Hole = std::function<bool(int row, int column)>;
Q_DECLARE_METATYPE(Hole)
Q_DECLARE_METATYPE(Raster)

// Points without data filled in as GDAL's own GDALFillNodata fills them, the grid's points with
// data as the file holds them, to the last bit.
class TestHeightfieldFill : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;

    static constexpr double NoData = -9999;

    // GDAL's own fill of the file's band, searching as far as any point of the grid lies, read as
    // doubles (NoData where it left a point without data).
    static std::vector<double> FilledByGdal(const QString &path)
    {
        GDALDatasetH file = GDALOpen(gdalfixtures::GdalName(path).constData(), GA_ReadOnly);
        if (!file)
            return {};
        GDALDatasetH memory = GDALCreateCopy(
            GDALGetDriverByName("MEM"), "", file, FALSE, nullptr, nullptr, nullptr);
        GDALClose(file);
        if (!memory)
            return {};
        const int width = GDALGetRasterXSize(memory), height = GDALGetRasterYSize(memory);
        GDALRasterBandH band = GDALGetRasterBand(memory, 1);
        std::vector<double> values(size_t(width) * size_t(height));
        const char *options[] = { "TEMP_FILE_DRIVER=MEM", nullptr };
        const bool filled = GDALFillNodata(band, nullptr, width + height, 0, 0,
                                const_cast<char **>(options), nullptr, nullptr)
                == CE_None
            && GDALRasterIO(band, GF_Read, 0, 0, width, height, values.data(), width, height,
                   GDT_Float64, 0, 0)
                == CE_None;
        GDALClose(memory);
        return filled ? values : std::vector<double>();
    }

private slots:
    void initTestCase();
    void asGdalFills_data();
    void asGdalFills();
    void nothingLeftInTheTemporaryFolder();
};

void TestHeightfieldFill::initTestCase()
{
    QVERIFY(m_folder.isValid());
    gdalfixtures::SetUp();
}

void TestHeightfieldFill::asGdalFills_data()
{
    QTest::addColumn<Raster>("raster");
    QTest::addColumn<Hole>("hole");

    // Whole metres and quarters, which GDAL's fill (it works on 32-bit floats) reads as they are.
    Raster slope;
    slope.type = GDT_Float64;
    slope.hasNoData = true;
    slope.noData = NoData;
    slope.elevation = [](int row, int column) { return 1000.0 + row * 10 + column * 2.25; };
    const auto circle = [](int centreRow, int centreColumn, int radius) {
        return [=](int row, int column) {
            const int down = row - centreRow, across = column - centreColumn;
            return down * down + across * across < radius * radius;
        };
    };
    QTest::newRow("round hole in a slope") << slope << Hole(circle(14, 16, 5));
    QTest::newRow("hole at the western edge")
        << slope << Hole([](int row, int column) { return row >= 8 && row < 21 && column < 7; });
    QTest::newRow("hole in the north-eastern corner")
        << slope << Hole([](int row, int column) { return row < 10 && column >= 24; });
    QTest::newRow("all without data") << slope << Hole([](int, int) { return true; });
    QTest::newRow("one point with data")
        << slope << Hole([](int row, int column) { return row != 20 || column != 7; });
    QTest::newRow("long thin gap down the grid")
        << slope << Hole([](int, int column) { return column == 11 || column == 12; });
    QTest::newRow("long thin diagonal crack")
        << slope << Hole([](int row, int column) { return column == row || column == row + 1; });

    // Bumps and scattered holes, many at equal distances from several points: GDAL takes, of
    // two as near in a quadrant, the one in the nearer column.
    Raster bumps = slope;
    bumps.width = 61;
    bumps.height = 43;
    bumps.elevation = [](int row, int column) {
        return std::round(400 * std::sin(column * 0.3) * std::cos(row * 0.23) * 4) / 4 + 900;
    };
    const Hole scattered = [](int row, int column) {
        return (unsigned(row * 7919 + column * 104729) * 2654435761u >> 16) % 10 < 6;
    };
    QTest::newRow("scattered holes in bumps") << bumps << scattered;
    QTest::newRow("rings around holes") << bumps << Hole([](int row, int column) {
        return (row / 3 + column / 4) % 3 != 0 || (row % 3 == 1 && column % 4 == 2);
    });
    // Few points far apart, so that each row's nearest come from many columns and rows away.
    Raster wide = bumps;
    wide.width = 150;
    wide.height = 60;
    QTest::newRow("sparse points in a wide grid") << wide << Hole([](int row, int column) {
        return (unsigned(row * 7919 + column * 104729) * 2654435761u >> 16) % 100 < 97;
    });
    Raster tall = bumps;
    tall.width = 9;
    tall.height = 70;
    QTest::newRow("tall and narrow") << tall << scattered;

    // Decimals a 32-bit float does not hold: they come back as the file holds them.
    Raster decimals = bumps;
    decimals.elevation
        = [](int row, int column) { return 812.123456789 + row * 0.7071067811 - column / 3.0; };
    QTest::newRow("decimals") << decimals << Hole(circle(20, 30, 12));
}

void TestHeightfieldFill::asGdalFills()
{
    QFETCH(Raster, raster);
    QFETCH(Hole, hole);
    const Raster source = raster;
    raster.elevation = [=](int row, int column) {
        return hole(row, column) ? NoData : source.elevation(row, column);
    };
    const QString path = m_folder.filePath(QStringLiteral("%1.tif").arg(QTest::currentDataTag()));
    QVERIFY(gdalfixtures::Write(path, "GTiff", raster));
    const std::vector<double> gdal = FilledByGdal(path);
    QVERIFY(!gdal.empty());

    const auto rows = OpenOtherHeightfieldRows(path, NoDataPoints::FillFromNearest);
    QVERIFY2(rows->error().empty(), rows->error().c_str());
    QCOMPARE(rows->columns(), raster.width);
    QCOMPARE(rows->rows(), raster.height);
    double lowest = INFINITY, highest = -INFINITY, largest = 0;
    for (int y = 0; y < raster.height; ++y) {
        for (int x = 0; x < raster.width; ++x) {
            if (hole(y, x))
                continue;
            lowest = std::min(lowest, source.elevation(y, x));
            highest = std::max(highest, source.elevation(y, x));
            largest = std::max(largest, std::abs(source.elevation(y, x)));
        }
    }
    const bool anyData = lowest <= highest;
    QCOMPARE(rows->mayLackData(), !anyData);
    if (anyData) {
        QCOMPARE(rows->lowest(), lowest);
        QCOMPARE(rows->highest(), highest);
    }
    // GDAL reads the band as 32-bit floats and writes its results so: each of its values is
    // within half a step of 2^-24 of what it stands for, and so is each elevation it read.
    // Twice that step of the largest elevation leaves room for both and for the order of the
    // sums, and is a hundredth of a millimetre here; any other point taken in a quadrant would
    // move the fill by metres.
    const double tolerance = largest * std::ldexp(1.0, -23);

    std::vector<double> row(size_t(raster.width));
    for (int y = 0; y < raster.height; ++y) {
        QVERIFY(rows->readRow(y, row.data()));
        for (int x = 0; x < raster.width; ++x) {
            const double ours = row[size_t(x)];
            const double theirs = gdal[size_t(y) * size_t(raster.width) + size_t(x)];
            const QByteArray where = QByteArray::number(y) + ", " + QByteArray::number(x) + ": "
                + QByteArray::number(ours, 'g', 17) + " where GDAL gives "
                + QByteArray::number(theirs, 'g', 17);
            if (!hole(y, x))
                QVERIFY2(ours == source.elevation(y, x), where.constData());
            else if (!anyData)
                QVERIFY2(std::isnan(ours) && theirs == NoData, where.constData());
            else
                QVERIFY2(std::abs(ours - theirs) <= tolerance, where.constData());
        }
    }
}

// A fill's working copy goes when its rows are closed, and one that a process killed part way
// left is removed by the next fill.
void TestHeightfieldFill::nothingLeftInTheTemporaryFolder()
{
    Raster holes;
    holes.type = GDT_Float32;
    holes.hasNoData = true;
    holes.noData = NoData;
    holes.elevation = [](int row, int column) { return (row + column) % 5 ? row * 3.0 : NoData; };
    const QString path = m_folder.filePath(QStringLiteral("holes.tif"));
    QVERIFY(gdalfixtures::Write(path, "GTiff", holes));

    // The id of a process that has ended, and what a fill of it killed would have left.
    QProcess ended;
    ended.start(QCoreApplication::applicationFilePath(), { QStringLiteral("-functions") });
    QVERIFY(ended.waitForStarted());
    const qint64 endedId = ended.processId();
    QVERIFY(ended.waitForFinished());
    const QDir temporary(QDir::tempPath());
    const QString left = QStringLiteral("orvanel-fill-%1-AbC123").arg(endedId);
    QVERIFY(temporary.mkdir(left));
    QVERIFY(gdalfixtures::Write(temporary.filePath(left + "/elevations"), "GTiff", holes));

    const QString ours
        = QStringLiteral("orvanel-fill-%1-*").arg(QCoreApplication::applicationPid());
    {
        const auto rows = OpenOtherHeightfieldRows(path, NoDataPoints::FillFromNearest);
        QVERIFY2(rows->error().empty(), rows->error().c_str());
        QVERIFY(!temporary.exists(left));
        QCOMPARE(temporary.entryList({ ours }, QDir::Dirs).size(), 1);
    }
    QCOMPARE(temporary.entryList({ ours }, QDir::Dirs | QDir::Files), QStringList());
}

QTEST_GUILESS_MAIN(TestHeightfieldFill)
#include "tst_heightfieldfill.moc"
