#include "dialogs/InfoForm.h"

#include "tests/common/UnansweredWindows.h"
#include "tests/dialogs/InfoFormTexts.h"
#include "tests/heightfield/GdalFixtures.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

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

// Runs the information sequence and closes the dialog once it is up as the modal window. Returns
// whether it was seen.
bool RunSequence(TfrmInfo &info, const QString &path)
{
    const AnswersWindow answers(info);
    bool shown = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QApplication::activeModalWidget() == &info && info.isVisible()) {
            shown = true;
            info.accept();
        }
    });
    poll.start(10);
    ShowTerrainInformation(info, path);
    return shown;
}

} // namespace

// The information sequence for heightfields of other formats: the dialog shows what GDAL reads of
// the file in the heightfield layout, none of the .ter layout, and every text whole.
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
        // The texts of lblPoints, lblNoData, lblMinimum and lblMaximum.
        // The fixtures' elevations run from row 0, column 32 (-352) to row 28, column 0 (1036).
        QTest::newRow("GeoTIFF, 30 m pixels")
            << "dem.tif"
            << "GTiff" << Spaced(30)
            << QStringList { "33 × 29 points", "none", "-352.000", "1036.000" };
        QTest::newRow("without a geotransform")
            << "plain.tif"
            << "GTiff" << Raster()
            << QStringList { "33 × 29 points", "none", "-352.000", "1036.000" };
        QTest::newRow("ASCII grid")
            << "grid.asc"
            << "AAIGrid" << Columns(2.5)
            << QStringList { "33 × 29 points", "none", "-100.000", "252.000" };
        // NoData points are left out of the range.
        QTest::newRow("floats with NoData")
            << "float.tif"
            << "GTiff" << FloatWithNoData()
            << QStringList { "33 × 29 points", "-9999", "-32.000", "69.000" };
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

        QVERIFY(RunSequence(info, path));

        QStringList shown;
        for (const char *label : { "lblPoints", "lblNoData", "lblMinimum", "lblMaximum" }) {
            const QLabel *value = info.findChild<QLabel *>(label);
            QVERIFY2(value && value->isVisibleTo(&info), label);
            shown << value->text();
        }
        QCOMPARE(shown, texts);
        QCOMPARE(info.findChild<QLabel *>("lblFilename")->text(), "Filename: " + name);
        for (const QString &label : ValueLabels)
            QVERIFY2(!info.findChild<QLabel *>(label)->isVisibleTo(&info), qPrintable(label));
        for (const QLabel *value : info.findChildren<QLabel *>()) {
            if (value->isVisibleTo(&info))
                QVERIFY2(
                    value->width() >= value->sizeHint().width(), qPrintable(value->objectName()));
        }
    }

    // A file that GDAL cannot read says so, instead of showing the values of an empty file.
    void fileThatCannotBeRead()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("broken.tif");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a TIFF file at all");
        file.close();
        TfrmInfo info;

        QVERIFY(RunSequence(info, path));

        const QLabel *message = info.findChild<QLabel *>("lblCannotRead");
        QVERIFY(message && message->isVisibleTo(&info));
        QVERIFY(message->text().startsWith("This file cannot be read"));
        for (const char *box : { "gbxGrid", "gbxGeoreference", "gbxElevations" })
            QVERIFY2(!info.findChild<QWidget *>(box)->isVisibleTo(&info), box);
        for (const QString &label : ValueLabels)
            QVERIFY2(!info.findChild<QLabel *>(label)->isVisibleTo(&info), qPrintable(label));
    }
};

QTEST_MAIN(TestInfoFormHeightfields)
#include "tst_infoformheightfields.moc"
