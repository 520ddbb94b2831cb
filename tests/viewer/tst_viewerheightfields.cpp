#include "heightfield/HeightfieldPicture.h"
#include "tests/heightfield/GdalFixtures.h"
#include "tests/viewer/ViewerSandbox.h"

#include <array>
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
                base.setPixel(
                    x, y, e == -9999 ? 0xff000000u | NoDataRgb : qRgb(level, level, level));
            }
        }
        QImage expected = Black();
        ApplyWater(base, base, expected, true, 0);
        QCOMPARE(f->shown(), expected);
    }

    void readout_data()
    {
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<bool>("southUp");
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("y");
        QTest::addColumn<QString>("z");
        QTest::addColumn<QString>("map");
        // (100, 37) lies over the pixel whose centre is on column 201 × 33 / 514 = 12 and row
        // 75 × 29 / 514 = 4 (an elevation of 10 - 12): X, Y, Z and the map name the same point.
        QTest::newRow("a point") << QPoint(100, 37) << false << "X: 12"
                                 << "Y: 4"
                                 << "Z: -2.000"
                                 << "x 375, y -135";
        // Row 0, column 0 is NoData.
        QTest::newRow("no data") << QPoint(2, 2) << false << "X: 0"
                                 << "Y: 0"
                                 << "Z: \u2013"
                                 << "x 15, y -15";
        // The last point of a grid of 33 × 29 points is column 32, row 28.
        QTest::newRow("bottom right corner") << QPoint(256, 256) << false << "X: 32"
                                             << "Y: 28"
                                             << "Z: 38.000"
                                             << "x 975, y -855";
        // Drawn north up, a south-up file's fifth row from the top is its line 28 - 4 = 24,
        // which holds 24 × 2.5 - 12.
        QTest::newRow("south up: the file's own line") << QPoint(100, 37) << true << "X: 12"
                                                       << "Y: 24"
                                                       << "Z: 48.000"
                                                       << "x 375, y 735";
    }

    // The point under the pointer as the file stores it, as gdallocationinfo names it.
    void readout()
    {
        QFETCH(QPoint, pointer);
        QFETCH(bool, southUp);
        QFETCH(QString, x);
        QFETCH(QString, y);
        QFETCH(QString, z);
        QFETCH(QString, map);
        Store({ -255 });
        const QString path = m_files.filePath("float.tif");
        Raster raster = FloatWithNoData();
        raster.southUp = southUp;
        QVERIFY(gdalfixtures::Write(path, "GTiff", raster));
        auto f = make();
        f->viewer.LoadTerrain(path);

        f->moveTo(pointer);

        QCOMPARE(f->panel(0), x);
        QCOMPARE(f->panel(1), y);
        QCOMPARE(f->panel(2), z);
        const auto *mapPosition = f->viewer.findChild<StatusPanels *>("sbrMapPosition");
        QVERIFY(mapPosition && !mapPosition->isHidden());
        QCOMPARE(mapPosition->panelText(0), map);
    }

    void openingClearsTheReadout_data()
    {
        QTest::addColumn<QString>("next");
        QTest::addColumn<bool>("placed");
        QTest::newRow("a GeoTIFF") << "next.tif" << true;
        QTest::newRow("a PNG without geotransform") << "next.png" << false;
    }

    // A heightfield opens without the readout of the file shown before, and shows its map line
    // only when it lies on a map.
    void openingClearsTheReadout()
    {
        QFETCH(QString, next);
        QFETCH(bool, placed);
        Store({ 0 });
        const QString first = m_files.filePath("float.tif");
        QVERIFY(gdalfixtures::Write(first, "GTiff", FloatWithNoData()));
        Raster raster;
        raster.type = GDT_UInt16;
        raster.elevation = [](int row, int column) { return row * 40 + column; };
        raster.pixelSize = next.endsWith(".tif") ? 10 : 0;
        QVERIFY(gdalfixtures::Write(
            m_files.filePath(next), next.endsWith(".tif") ? "GTiff" : "PNG", raster));
        auto f = make();
        f->viewer.LoadTerrain(first);
        f->moveTo(QPoint(100, 37));
        QCOMPARE(f->panel(1), QString("Y: 4"));

        f->viewer.LoadTerrain(m_files.filePath(next));

        QCOMPARE(f->panel(0), QString("X: \u2013"));
        QCOMPARE(f->panel(1), QString("Y: \u2013"));
        QCOMPARE(f->panel(2), QString("Z: \u2013"));
        const auto *mapPosition = f->viewer.findChild<StatusPanels *>("sbrMapPosition");
        QCOMPARE(mapPosition->panelText(0), QString());
        QCOMPARE(!mapPosition->isHidden(), placed);
    }

    // A terrain after a heightfield on a map: the window is the terrain viewer's again.
    void terrainHasNoMapLine()
    {
        Store({ 0 });
        const QString first = m_files.filePath("float.tif");
        QVERIFY(gdalfixtures::Write(first, "GTiff", FloatWithNoData()));
        const QString terrain = file("a.ter",
            fixtures::TerrainBytes(
                65, 65, [](int row, int column) { return row * 10 - column; }, -1, 64, 32));
        auto f = make();
        f->viewer.LoadTerrain(first);
        QVERIFY(f->showAndWait());
        const QSize onMap = f->viewer.size();

        f->viewer.LoadTerrain(terrain);
        QCoreApplication::processEvents();

        QVERIFY(f->viewer.findChild<StatusPanels *>("sbrMapPosition")->isHidden());
        QVERIFY(f->viewer.height() < onMap.height());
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

    // No water covers a point without data: it keeps its own colour, never grey, never blue.
    void noDataStaysDry()
    {
        Store({ -255, true, true, true });
        const QString path = m_files.filePath("float.tif");
        QVERIFY(gdalfixtures::Write(path, "GTiff", FloatWithNoData()));
        auto f = make();
        f->viewer.LoadTerrain(path);
        QVERIFY(f->showAndWait());
        const QImage shown = f->shown();
        const std::vector<double> points = gdalfixtures::NearestRead(path, Side, Side);
        int holes = 0;
        for (int y = 0; y < Side; ++y) {
            for (int x = 0; x < Side; ++x) {
                const QRgb pixel = shown.pixel(x, y);
                const bool hole = points[size_t(y * Side + x)] == -9999;
                holes += hole;
                if (hole ? (pixel & 0xffffffu) != NoDataRgb : qBlue(pixel) <= qRed(pixel))
                    QFAIL(qPrintable(QString("(%1, %2): %3").arg(x).arg(y).arg(pixel, 8, 16)));
            }
        }
        QVERIFY(holes > 0);
    }

    void panelsHoldTheirTexts_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("designedWidths");
        // Altitudes 0 to 63.75, as a raw heightmap's.
        QTest::newRow("terrain of short texts") << "ter" << true;
        QTest::newRow("terrain of extreme altitudes") << "extreme ter" << false;
        QTest::newRow("heightfield from -99999.5 to 99999.25") << "heightfield" << false;
        QTest::newRow("heightfield of 100000 points a row") << "wide heightfield" << false;
    }

    // Every text the readout and the water level can show fits its panel whole; a terrain whose
    // texts fit keeps the designed widths 50, 50, 60 and 137 in a client area 297 wide.
    void panelsHoldTheirTexts()
    {
        QFETCH(QString, kind);
        QFETCH(bool, designedWidths);
        Store({ 0, true, true, true });
        const auto extremes = [&](const QString &name, int width, int height) {
            Raster raster;
            raster.width = width;
            raster.height = height;
            raster.type = GDT_Float64;
            raster.elevation = [](int row, int column) {
                return row == 0 && column == 0 ? -99999.5
                    : row == 1 && column == 1  ? 99999.25
                                               : row * 3.25 - column;
            };
            const QString written = m_files.filePath(name);
            return gdalfixtures::Write(written, "GTiff", raster) ? written : QString();
        };
        QString path;
        if (kind.endsWith("ter")) {
            const bool extreme = kind == "extreme ter";
            path = file("a.ter",
                fixtures::TerrainBytes(
                    65, 65, [](int row, int column) { return (row * 1000 - column * 977) % 32768; },
                    -1, extreme ? 32767 : 64, extreme ? -32768 : 32));
        } else {
            const bool wide = kind == "wide heightfield";
            path = extremes("a.tif", wide ? 100000 : 40, wide ? 2 : 40);
        }
        const QString before = extremes("before.tif", 40, 40);
        QVERIFY(!path.isEmpty() && !before.isEmpty());
        auto f = make();
        // Whatever was shown before, the panels follow the file shown now.
        f->viewer.LoadTerrain(before);
        f->viewer.LoadTerrain(path);
        QVERIFY(f->showAndWait());
        auto *panels = f->viewer.findChild<StatusPanels *>("sbrCoordinates");
        const auto check = [&] {
            int sum = 0;
            for (int i = 0; i < 4; ++i) {
                if (panels->widthFor(f->panel(i)) > panels->panelWidth(i))
                    return QString("panel %1 cuts \"%2\"").arg(i).arg(f->panel(i));
                sum += panels->panelWidth(i);
            }
            return sum <= panels->width() && panels->geometry().right() < f->viewer.width()
                ? QString()
                : QString("panels %1 wide in a bar %2 wide").arg(sum).arg(panels->width());
        };
        for (const int position : { 0, -255 }) {
            f->slider()->setValue(position);
            for (const QPoint point :
                { QPoint(0, 0), QPoint(1, 1), QPoint(2, 1), QPoint(256, 256), QPoint(130, 1) }) {
                f->moveTo(point);
                const QString fault = check();
                QVERIFY2(fault.isEmpty(), qPrintable(fault));
            }
        }
        if (designedWidths) {
            for (int i = 0; i < 4; ++i)
                QCOMPARE(panels->panelWidth(i), (std::array { 50, 50, 60, 137 })[size_t(i)]);
            QCOMPARE(panels->width(), 297);
            QCOMPARE(f->viewer.findChild<QWidget *>("clientArea")->width(), 297);
        }
    }
};

QTEST_MAIN(TestViewerHeightfields)
#include "tst_viewerheightfields.moc"
