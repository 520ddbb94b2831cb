/*
 * Writes small raster files into a temporary folder and reads them back through the landscape
 * code, so that the expected values follow from the numbers that made each file. The grid tests
 * call LoadLandscapeGrid directly, while noSurface opens the window itself and reads the label
 * that it shows. A slot whose name ends in _data fills a table, and Qt Test runs the slot of the
 * same name once for each row of it. The slots share the folder, so the file names keep their
 * rasters apart.
 */
#include "landscape/LandscapeForm.h"
#include "landscape/LandscapeTerrain.h"
#include "platform/Registry.h"
#include "tests/common/SettingsSandbox.h"
#include "tests/heightfield/GdalFixtures.h"

#include <QLabel>

#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace gdalfixtures;

// Heightfields of other formats as the landscape view takes them: north up, in the file's own
// units, with their points without data left as holes.
class TestLandscapeHeightfields : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;

private slots:
    // Qt Test runs this once before the other slots, so SetUp() is done before a raster is
    // written.
    void initTestCase() { SetUp(); }

    void northUpWithHoles_data()
    {
        QTest::addColumn<bool>("southUp");
        QTest::newRow("stored north up") << false;
        QTest::newRow("stored south up") << true;
    }

    void northUpWithHoles()
    {
        QFETCH(bool, southUp);
        Raster raster;
        raster.width = 40;
        raster.height = 30;
        raster.pixelSize = 25;
        raster.reference = "EPSG:32633";
        // An easting of 500000 is the zone's central meridian, which is what makes the scale
        // 0.9996 hold below.
        raster.originX = 500000;
        // The origin belongs to the first stored row: 30 rows of 25 m are 750 m, so both files
        // cover northings 5000000 to 5000750.
        raster.originY = southUp ? 5000000 : 5000750;
        raster.southUp = southUp;
        raster.hasNoData = true;
        raster.noData = -9999;
        // As stored: row 0 is the north edge unless the file is south up.
        const auto northRow = [&](int storedRow) { return southUp ? 29 - storedRow : storedRow; };
        // Heights depend on the distance from the north edge, not on the stored row, so both files
        // describe the same ground. Stored south up, row 29 gives north = 0 and heights from 100;
        // the hole is always rows 10 to 13 from the north.
        raster.elevation = [&](int row, int column) {
            const int north = northRow(row);
            return north >= 10 && north < 14 && column >= 5 && column < 9
                ? -9999.0
                : 100.0 + north * 3 + column;
        };
        const QString path = folder.filePath(southUp ? "south.tif" : "north.tif");
        QVERIFY(Write(path, "GTiff", raster));

        const HeightGrid grid = LoadLandscapeGrid(path, false);
        QCOMPARE(grid.columns, 40);
        QCOMPARE(grid.rows, 30);
        // UTM's metres are 0.9996 of the ground's on the zone's central meridian.
        QVERIFY(std::abs(grid.spacingX - 25 / 0.9996) < 1e-3);
        QVERIFY(std::abs(grid.spacingY - 25 / 0.9996) < 1e-3);
        for (int row = 0; row < 30; ++row) {
            for (int column = 0; column < 40; ++column) {
                const float height = grid.heights[grid.index(column, row)];
                if (row >= 10 && row < 14 && column >= 5 && column < 9)
                    QVERIFY(std::isnan(height));
                else
                    QCOMPARE(height, float(100 + row * 3 + column));
            }
        }
        // The water's levels span the true range, NoData left out.
        QCOMPARE(grid.waterHeights[0], 100.0f);
        // The highest point is the south-east corner: 100 + 87 + 39 = 226.
        QCOMPARE(grid.waterHeights[255], float(100 + 29 * 3 + 39));
    }

    void eachAxisKeepsItsSpacing_data()
    {
        QTest::addColumn<double>("pixelWidth");
        QTest::addColumn<double>("pixelHeight");
        QTest::newRow("40 m by 20 m") << 40.0 << 20.0;
        QTest::newRow("20 m by 40 m") << 20.0 << 40.0;
    }

    // Pixels longer one way than the other keep their shape on the ground.
    void eachAxisKeepsItsSpacing()
    {
        QFETCH(double, pixelWidth);
        QFETCH(double, pixelHeight);
        Raster raster;
        raster.pixelSize = pixelWidth;
        raster.pixelHeight = pixelHeight;
        raster.reference = "EPSG:32633";
        raster.originX = 500000;
        raster.originY = 5000000;
        const QString path = folder.filePath("pixels.tif");
        QVERIFY(Write(path, "GTiff", raster));

        const HeightGrid grid = LoadLandscapeGrid(path, false);
        // 40 m becomes about 40.016 and 20 m about 20.008, so swapped axes would miss by some 20
        // m.
        QVERIFY(std::abs(grid.spacingX - pixelWidth / 0.9996) < 1e-3);
        QVERIFY(std::abs(grid.spacingY - pixelHeight / 0.9996) < 1e-3);
    }

    void noSurface_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("why");
        QTest::newRow("a single row") << 40 << 1
                                      << "This heightfield is a single row of points: it has no "
                                         "surface to show in perspective.";
        QTest::newRow("a single column")
            << 1 << 40
            << "This heightfield is a single column of points: it has no surface to show in "
               "perspective.";
        QTest::newRow("a single point")
            << 1 << 1 << "This heightfield is a single point: it has no surface to show.";
        // Two by two points are the fewest that enclose a cell; the empty text also stands for a
        // hidden label.
        QTest::newRow("a surface") << 2 << 2 << "";
    }

    // A grid that cannot stand as ground says why, over the window's empty sky.
    void noSurface()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, why);
        // Declared first, so that it is destroyed after the registry object and the window.
        const SettingsSandbox settings;
        TRegistry registry;
        QVERIFY(registry.OpenKey(OrvanelKey, true));
        registry.CloseKey();
        Raster raster;
        raster.width = width;
        raster.height = height;
        raster.pixelSize = 30;
        const QString path = folder.filePath(QString("line%1x%2.tif").arg(width).arg(height));
        QVERIFY(Write(path, "GTiff", raster));

        TfrmLandscape window;
        window.ShowTerrain(path, false, 0);

        const auto *label = window.findChild<QLabel *>("lblNoSurface");
        QCOMPARE(label->text(), why);
        // A child widget counts as visible only while its window is shown, so this check has to
        // come before close().
        QCOMPARE(label->isVisible(), !why.isEmpty());
        window.close();
    }

    void unreadableFileHasNoGrid()
    {
        const QString path = folder.filePath("broken.tif");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("II*\0 not a tiff");
        // Closing flushes QFile's buffer, so the loader finds the bytes on disk.
        file.close();
        QVERIFY(LoadLandscapeGrid(path, false).empty());
    }
};

QTEST_MAIN(TestLandscapeHeightfields)
#include "tst_landscapeheightfields.moc"
