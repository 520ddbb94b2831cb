#include "dialogs/HeightfieldText.h"

#include <QLocale>
#include <QTest>

#include <limits>

// Lets QVariant hold the struct, which the test table needs for its "info" columns. It has to
// stand at global scope, outside the namespace below.
Q_DECLARE_METATYPE(HeightfieldInfo)

namespace {

// A readable 30 m GeoTIFF in UTM; the cases change what they are about.
HeightfieldInfo Plain()
{
    HeightfieldInfo info;
    info.readable = true;
    info.driver = "GTiff";
    info.driverName = "GeoTIFF";
    info.dataType = "Int16";
    info.xPoints = 33;
    info.yPoints = 29;
    info.scaleX = 30;
    info.scaleY = 30;
    info.hasGeotransform = true;
    // The extent matches the grid's outer edges: 500000 + 33 × 30 = 500990, and 4100000 + 29 × 30
    // = 4100870. Keep these in step when changing points or scale. No horizontal unit is set, so
    // lengths come out bare unless a case adds one.
    info.west = 500000;
    info.east = 500990;
    info.south = 4100000;
    info.north = 4100870;
    info.referenceName = "WGS 84 / UTM zone 32N";
    info.epsgCode = 32632;
    info.files = QStringList { "/data/dem.tif" };
    return info;
}

// Calls the change on a fresh record and returns it by value, so one row's change never reaches
// another row.
template <typename Change> HeightfieldInfo With(Change change)
{
    HeightfieldInfo info = Plain();
    change(info);
    return info;
}

QString Field(const HeightfieldTexts &texts, const QString &name)
{
    const QHash<QString, QString> fields { { "format", texts.format },
        { "dataType", texts.dataType }, { "size", texts.size }, { "pixelSize", texts.pixelSize },
        { "westEast", texts.westEast }, { "southNorth", texts.southNorth },
        { "reference", texts.reference }, { "verticalUnit", texts.verticalUnit },
        { "noData", texts.noData }, { "scale", texts.scale }, { "offset", texts.offset },
        { "minimum", texts.minimum }, { "maximum", texts.maximum },
        { "files", texts.files.join('|') }, { "notFollowed", texts.notFollowed.join('|') } };
    return fields.value(name, "no such field: " + name);
}

} // namespace

// The texts of the information dialog's heightfield rows, for the cases that the dialog's own
// tests leave out: values a file may lack or hold in odd forms.
class TestHeightfieldText : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every data row and also after a failed comparison, so the German locale cannot
    // leak into later tests.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void texts_data()
    {
        QTest::addColumn<HeightfieldInfo>("info");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");

        QTest::newRow("format") << Plain() << "format"
                                << "GeoTIFF (GTiff)";
        QTest::newRow("format with one name twice")
            << With([](HeightfieldInfo &i) { i.driverName = "GTiff"; }) << "format"
            << "GTiff";
        QTest::newRow("format with only a long name")
            << With([](HeightfieldInfo &i) { i.driver.clear(); }) << "format"
            << "GeoTIFF";
        QTest::newRow("format without a name") << With([](HeightfieldInfo &i) {
            i.driver.clear();
            i.driverName.clear();
        }) << "format"
                                               << "unknown";
        QTest::newRow("no data type")
            << With([](HeightfieldInfo &i) { i.dataType.clear(); }) << "dataType"
            << "unknown";
        QTest::newRow("EPSG code without a name")
            << With([](HeightfieldInfo &i) { i.referenceName.clear(); }) << "reference"
            << "EPSG:32632";
        QTest::newRow("pixels in metres")
            << With([](HeightfieldInfo &i) { i.horizontalUnit = "metre"; }) << "pixelSize"
            << "30 m × 30 m";
        QTest::newRow("pixels in US survey feet")
            << With([](HeightfieldInfo &i) { i.horizontalUnit = "US survey foot"; }) << "pixelSize"
            << "30 US ft × 30 US ft";
        QTest::newRow("pixels in another unit")
            << With([](HeightfieldInfo &i) { i.horizontalUnit = "Clarke's link"; }) << "pixelSize"
            << "30 Clarke's link × 30 Clarke's link";
        QTest::newRow("degrees, no ground size") << With([](HeightfieldInfo &i) {
            i.degrees = true;
            i.scaleX = 0.25;
            i.scaleY = 0.125;
        }) << "pixelSize"
                                                 << "0.25° × 0.125°";
        QTest::newRow("degrees, fine ground size")
            << With([](HeightfieldInfo &i) {
                   i.degrees = true;
                   i.scaleX = i.scaleY = 1e-7;
                   i.groundScaleX = 0.00787;
                   i.groundScaleY = 0.01113;
               })
            << "pixelSize"
            << "0.0000001° × 0.0000001° (0.00787 m × 0.0111 m)";
        QTest::newRow("degrees south and west") << With([](HeightfieldInfo &i) {
            i.degrees = true;
            i.south = -34.0004166667;
            i.north = -32.9995833333;
        }) << "southNorth"
                                                << "-34.000417° to -32.999583°";
        QTest::newRow("rotated grid's extent as given")
            << With([](HeightfieldInfo &i) { i.rotated = true; }) << "westEast"
            << "500000 to 500990";
        QTest::newRow("NoData NaN") << With([](HeightfieldInfo &i) {
            i.hasNoData = true;
            i.noData = std::numeric_limits<double>::quiet_NaN();
        }) << "noData"
                                    << "NaN";
        QTest::newRow("NoData and alpha band") << With([](HeightfieldInfo &i) {
            i.hasNoData = true;
            i.noData = 0;
            i.alphaMask = true;
        }) << "noData"
                                               << "0 and alpha band";
        QTest::newRow("NoData before scale and offset") << With([](HeightfieldInfo &i) {
            i.hasNoData = true;
            i.noData = 65535;
            i.scale = 0.1;
            i.offset = -1000;
        }) << "noData"
                                                        << "65535";
        QTest::newRow("a float's scale")
            << With([](HeightfieldInfo &i) { i.scale = double(0.01f); }) << "scale"
            << "0.01";
        QTest::newRow("range of a band without elevations") << Plain() << "minimum"
                                                            << "0.000";
        QTest::newRow("files without folders") << With([](HeightfieldInfo &i) {
            i.files = QStringList { "/data/dem.bil", "/data/dem.hdr", "dem.prj" };
        }) << "files"
                                               << "dem.bil|dem.hdr|dem.prj";
        QTest::newRow("no files") << With([](HeightfieldInfo &i) { i.files.clear(); }) << "files"
                                  << "";
        QTest::newRow("nothing refused") << Plain() << "notFollowed"
                                         << "";
        QTest::newRow("refused side files")
            << With([](HeightfieldInfo &i) {
                   i.refusedFiles
                       = { { "/vsicurl/http://example.com/o.tif", RefusedFile::Reason::Remote },
                             { "/data/pipe", RefusedFile::Reason::NotOrdinary },
                             { "/vsizip//vsizip/a.zip/b.zip/c.tif",
                                 RefusedFile::Reason::ArchiveInArchive } };
                   i.overviewsIgnored = true;
               })
            << "notFollowed"
            << "/vsicurl/http://example.com/o.tif: not followed, on the network|/data/pipe: not "
               "followed, no ordinary file|/vsizip//vsizip/a.zip/b.zip/c.tif: not followed, an "
               "archive in an archive|Overviews: not used, the points are read instead";
        QTest::newRow("mask not used")
            << With([](HeightfieldInfo &i) { i.maskIgnored = true; }) << "notFollowed"
            << "Mask: not used, it cannot be read";
        QTest::newRow("vertical unit as the file names it")
            << With([](HeightfieldInfo &i) { i.verticalUnit = "ft"; }) << "verticalUnit"
            << "ft";
    }

    void texts()
    {
        QFETCH(HeightfieldInfo, info);
        QFETCH(QString, field);
        QFETCH(QString, text);

        QCOMPARE(Field(HeightfieldInfoTexts(info), field), text);
    }

    void mapPosition_data()
    {
        QTest::addColumn<HeightfieldInfo>("info");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("text");
        const auto utm = With([](HeightfieldInfo &i) {
            i.horizontalUnit = "metre";
            i.geoTransform = { 500000, 30, 0, 4100870, 0, -30 };
        });
        // Half a pixel is added to reach the centre: 500000 + 2.5 × 30 = 500075 and 4100870 - 3.5
        // × 30 = 4100765.
        QTest::newRow("projected, the point's centre")
            << utm << 2 << 3 << "E 500075 m, N 4100765 m";
        QTest::newRow("US survey feet") << With([](HeightfieldInfo &i) {
            i.horizontalUnit = "US survey foot";
            i.geoTransform = { 1000, 10, 0, 2000, 0, -10 };
        }) << 0 << 0 << "E 1005 US ft, N 1995 US ft";
        // With a positive line step the centre lies north of the origin: 4100000 + 0.5 × 30 =
        // 4100015.
        QTest::newRow("south up: line 0 is the southern row") << With([](HeightfieldInfo &i) {
            i.horizontalUnit = "metre";
            i.geoTransform = { 500000, 30, 0, 4100000, 0, 30 };
        }) << 0 << 0 << "E 500015 m, N 4100015 m";
        // Builds a grid of 1200 pixels per degree from its north-west corner.
        const auto degrees = [](double west, double north) {
            return With([=](HeightfieldInfo &i) {
                i.degrees = true;
                i.referenceName = "WGS 84";
                i.geoTransform = { west, 1 / 1200.0, 0, north, 0, -1 / 1200.0 };
            });
        };
        // The centre is 599.5 / 1200 = 0.499583 degrees from the corner, and latitude comes first
        // in the text.
        QTest::newRow("degrees north and east")
            << degrees(6, 47) << 599 << 599 << "46.500417° N, 6.499583° E";
        // The letters S and W replace the minus signs: -32 - 0.5 / 1200 = -32.000417 reads as
        // 32.000417° S.
        QTest::newRow("degrees south and west")
            << degrees(-71, -32) << 0 << 0 << "32.000417° S, 70.999583° W";
        // Without a reference system the axes are plain x and y with no unit: 12.5 × 30 = 375 and
        // 4.5 × -30 = -135.
        QTest::newRow("no reference system") << With([](HeightfieldInfo &i) {
            i.referenceName.clear();
            i.geoTransform = { 0, 30, 0, 0, 0, -30 };
        }) << 12 << 4 << "x 375, y -135";
        QTest::newRow("no geotransform")
            << With([](HeightfieldInfo &i) { i.hasGeotransform = false; }) << 1 << 1 << "";
    }

    void mapPosition()
    {
        QFETCH(HeightfieldInfo, info);
        QFETCH(int, column);
        QFETCH(int, line);
        QFETCH(QString, text);
        QCOMPARE(MapPositionText(column, line, info), text);
    }

    // Every number of the page in a comma locale.
    void commaLocale()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const HeightfieldTexts texts = HeightfieldInfoTexts(With([](HeightfieldInfo &i) {
            i.scaleX = i.scaleY = 2.5;
            i.west = 500000.5;
            i.south = 4100000.25;
            i.hasNoData = true;
            i.noData = -9999.5;
            i.scale = 0.1;
            i.offset = -0.5;
            i.minimum = -12.25;
            i.maximum = 1234.5;
        }));

        QCOMPARE(texts.pixelSize, QString("2,5 × 2,5"));
        // German would group thousands with dots, but the texts have none. The whole-numbered east
        // edge gets no decimals.
        QCOMPARE(texts.westEast, QString("500000,5 to 500990"));
        QCOMPARE(texts.southNorth, QString("4100000,25 to 4100870"));
        QCOMPARE(texts.noData, QString("-9999,5"));
        QCOMPARE(texts.scale, QString("0,1"));
        QCOMPARE(texts.offset, QString("-0,5"));
        // The range has three decimals even where fewer would do, unlike the values above.
        QCOMPARE(texts.minimum, QString("-12,250"));
        QCOMPARE(texts.maximum, QString("1234,500"));
        QCOMPARE(MapPositionText(0, 0, With([](HeightfieldInfo &i) {
            i.referenceName.clear();
            i.geoTransform = { 0, 2.5, 0, 0, 0, -2.5 };
        })),
            QString("x 1,25, y -1,25"));
    }
};

// Runs each private slot as a test, with the "_data" slots supplying rows. The include after it is
// needed because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestHeightfieldText)
#include "tst_heightfieldtext.moc"
