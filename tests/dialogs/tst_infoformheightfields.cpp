#include "dialogs/InfoForm.h"

#include "tests/dialogs/InfoFormTexts.h"
#include "tests/heightfield/GdalFixtures.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using gdalfixtures::Raster;

Q_DECLARE_METATYPE(Raster)

namespace {

Raster Spaced(double pixelSize)
{
    Raster raster;
    raster.pixelSize = pixelSize;
    return raster;
}

// The same in every row: GDAL's approximate statistics sample whole rows of a grid read row by
// row, and each row holds the minimum (-100) and the maximum (252).
Raster Columns(double pixelSize)
{
    Raster raster = Spaced(pixelSize);
    raster.elevation = [](int, int column) { return column * 11 - 100; };
    return raster;
}

Raster FloatWithNoData()
{
    Raster raster = Spaced(30);
    raster.type = GDT_Float32;
    raster.hasNoData = true;
    raster.noData = -9999;
    raster.elevation = [](int row, int column) {
        return (row + column) % 7 == 0 ? -9999.0 : row * 2.5 - column;
    };
    return raster;
}

} // namespace

// The information dialog for heightfields of other formats: the values GDAL gives, and "n/a"
// for those that only a .ter file has.
class TestInfoFormHeightfields : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { gdalfixtures::SetUp(); }

    void showsTheFilesValues_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("driver");
        QTest::addColumn<Raster>("raster");
        QTest::addColumn<QStringList>("texts");
        // The fixtures' elevations run from row 0, column 32 (-352) to row 28, column 0 (1036).
        QTest::newRow("GeoTIFF, 30 m pixels")
            << "dem.tif"
            << "GTiff" << Spaced(30)
            << QStringList { "Size: 32", "X Points: 33", "Y Points: 29", "X: 30", "Y: 30", "Z: 1",
                   "CRad: n/a", "Crvm: n/a", "Height scale: n/a", "Base height: n/a",
                   "Min. altitude: -352.000", "Max. altitude: 1036.000" };
        QTest::newRow("without a geotransform")
            << "plain.tif"
            << "GTiff" << Raster()
            << QStringList { "Size: 32", "X Points: 33", "Y Points: 29", "X: 1", "Y: 1", "Z: 1",
                   "CRad: n/a", "Crvm: n/a", "Height scale: n/a", "Base height: n/a",
                   "Min. altitude: -352.000", "Max. altitude: 1036.000" };
        QTest::newRow("ASCII grid")
            << "grid.asc"
            << "AAIGrid" << Columns(2.5)
            << QStringList { "Size: 32", "X Points: 33", "Y Points: 29", "X: 2.5", "Y: 2.5", "Z: 1",
                   "CRad: n/a", "Crvm: n/a", "Height scale: n/a", "Base height: n/a",
                   "Min. altitude: -100.000", "Max. altitude: 252.000" };
        // NoData points are left out of the range.
        QTest::newRow("floats with NoData")
            << "float.tif"
            << "GTiff" << FloatWithNoData()
            << QStringList { "Size: 32", "X Points: 33", "Y Points: 29", "X: 30", "Y: 30", "Z: 1",
                   "CRad: n/a", "Crvm: n/a", "Height scale: n/a", "Base height: n/a",
                   "Min. altitude: -32.000", "Max. altitude: 69.000" };
    }

    void showsTheFilesValues()
    {
        QFETCH(QString, name);
        QFETCH(QString, driver);
        QFETCH(Raster, raster);
        QFETCH(QStringList, texts);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(name);
        QVERIFY(gdalfixtures::Write(path, driver.toUtf8().constData(), raster));
        TfrmInfo info;
        bool shown = false;
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&] {
            if (QApplication::activeModalWidget() == &info && info.isVisible()) {
                shown = true;
                info.accept();
            }
        });
        poll.start(10);

        ShowTerrainInformation(info, path);

        QVERIFY(shown);
        QCOMPARE(ValueTexts(info), texts);
        QCOMPARE(info.findChild<QLabel *>("lblFilename")->text(), "Filename: " + name);
        for (const QString &label : ValueLabels) {
            const QLabel *value = info.findChild<QLabel *>(label);
            QVERIFY2(value->width() >= value->sizeHint().width(), qPrintable(label));
        }
    }
};

QTEST_MAIN(TestInfoFormHeightfields)
#include "tst_infoformheightfields.moc"
