#include "tests/heightfield/GdalFixtures.h"
#include "tests/viewer/ViewerSandbox.h"

#include <cmath>

using gdalfixtures::Raster;

namespace {

// 33 × 29 floats from -32 to 69, NoData where row + column is a multiple of 7.
Raster FloatWithNoData()
{
    Raster raster;
    raster.type = GDT_Float32;
    raster.pixelSize = 30;
    raster.hasNoData = true;
    raster.noData = -9999;
    raster.elevation = [](int row, int column) {
        return (row + column) % 7 == 0 ? -9999.0 : row * 2.5 - column;
    };
    return raster;
}

constexpr int Side = 257;

// A .ter grey level at a point of the file, every level occurring.
int LevelAt(int fileRow, int column)
{
    return (fileRow * 4 + column * 3) % 256;
}

} // namespace

// The viewer showing a heightfield of another format: the picture drawn through GDAL, the
// pointer's elevation in the file's units, the water's altitude, and relief as a .ter file's.
class TestViewerHeightfields : public QObject, private ViewerSandbox
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        gdalfixtures::SetUp();
        startTestCase();
    }
    void init() { startTest(); }
    void cleanup() { endTest(); }

    void pictureIsGdalsNearestRead()
    {
        Store({ 0, false, true, true });
        const QString path = m_files.filePath("float.tif");
        QVERIFY(gdalfixtures::Write(path, "GTiff", FloatWithNoData()));
        auto f = make();
        f->viewer.LoadTerrain(path);
        QVERIFY(f->showAndWait());
        QCOMPARE(f->viewer.windowTitle(), QString("Terrain Viewer - float.tif"));
        QVERIFY(f->action("mmiInfo")->isEnabled());

        const std::vector<double> points = gdalfixtures::NearestRead(path, Side, Side);
        QCOMPARE(points.size(), size_t(Side * Side));
        QImage base = Black();
        for (int y = 0; y < Side; ++y) {
            for (int x = 0; x < Side; ++x) {
                const double e = points[size_t(y * Side + x)];
                const int level = int(std::nearbyint(255 * (e + 32) / 101));
                base.setPixel(x, y, e == -9999 ? 0xff000000u | NoDataRgb : qRgb(level, level, level));
            }
        }
        QImage expected = Black();
        ApplyWater(base, base, expected, true, 0);
        QCOMPARE(f->shown(), expected);
    }

    void readout_data()
    {
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("y");
        QTest::addColumn<QString>("z");
        // (100, 37) lies over the pixel whose centre is on column 201 × 33 / 514 = 12 and row
        // 75 × 29 / 514 = 4 (an elevation of 10 - 12): X, Y and Z name the same point.
        QTest::newRow("a point") << QPoint(100, 37) << "X: 12"
                                 << "Y: 4"
                                 << "Z: -2.000";
        // Row 0, column 0 is NoData.
        QTest::newRow("no data") << QPoint(2, 2) << "X: 0"
                                 << "Y: 0"
                                 << "Z: \u2013";
        // The last point of a grid of 33 × 29 points is column 32, row 28.
        QTest::newRow("bottom right corner") << QPoint(256, 256) << "X: 32"
                                             << "Y: 28"
                                             << "Z: 38.000";
    }

    void readout()
    {
        QFETCH(QPoint, pointer);
        QFETCH(QString, x);
        QFETCH(QString, y);
        QFETCH(QString, z);
        Store({ -255 });
        const QString path = m_files.filePath("float.tif");
        QVERIFY(gdalfixtures::Write(path, "GTiff", FloatWithNoData()));
        auto f = make();
        f->viewer.LoadTerrain(path);

        f->moveTo(pointer);

        QCOMPARE(f->panel(0), x);
        QCOMPARE(f->panel(1), y);
        QCOMPARE(f->panel(2), z);
    }

    void waterAltitude_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("text");
        // min + L × (max − min) / 255 with min -32 and max 69.
        QTest::newRow("0") << 0 << "Water level: -32.000";
        QTest::newRow("-255") << -255 << "Water level: 69.000";
        QTest::newRow("-51") << -51 << "Water level: -11.800";
        QTest::newRow("-128") << -128 << "Water level: 18.698";
    }

    void waterAltitude()
    {
        QFETCH(int, position);
        QFETCH(QString, text);
        Store({});
        const QString path = m_files.filePath("float.tif");
        QVERIFY(gdalfixtures::Write(path, "GTiff", FloatWithNoData()));
        auto f = make();
        f->viewer.LoadTerrain(path);
        QCOMPARE(f->panel(3), QString("Water level: -32.000"));

        f->slider()->setValue(position);

        QCOMPARE(f->panel(3), text);
    }

    // The same heights as a .ter file (30 m spacing) and as a GeoTIFF (30 m pixels, heights in
    // metres) look the same in the viewer, relief included.
    void reliefAsTerrain()
    {
        Store({ 0, true, true, true });
        const QString ter = file("a.ter",
            fixtures::TerrainBytes(
                Side, Side,
                [](int fileRow, int column) {
                    return fixtures::ElevationOfLevel(LevelAt(fileRow, column));
                },
                -1, 500, -20));
        Raster raster;
        raster.width = raster.height = Side;
        raster.type = GDT_Float64;
        raster.pixelSize = 30;
        raster.reference = "EPSG:32632";
        raster.originY = 30 * Side;
        // A .ter file's first row is its southern edge; GDAL's first row is the northern one.
        raster.elevation = [](int row, int column) {
            return 30 * LevelToAltitude(LevelAt(Side - 1 - row, column), -20, 500);
        };
        const QString tif = m_files.filePath("a.tif");
        QVERIFY(gdalfixtures::Write(tif, "GTiff", raster));

        // A viewer each, so that nothing of the .ter file's view carries over to the other.
        auto terView = make();
        terView->viewer.LoadTerrain(ter);
        QVERIFY(terView->showAndWait());
        const QImage terShown = terView->shown();
        auto f = make();
        f->viewer.LoadTerrain(tif);
        QVERIFY(f->showAndWait());
        QCOMPARE(f->shown(), terShown);
        // Not flat: the relief has something to shade.
        QVERIFY(terShown.pixel(10, 10) != terShown.pixel(11, 10));
    }
};

QTEST_MAIN(TestViewerHeightfields)
#include "tst_viewerheightfields.moc"
