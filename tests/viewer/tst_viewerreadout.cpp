/*
 * Checks the functions that turn a file path, a slider position or a pointer position into the
 * viewer's texts and numbers, without opening a window. The tests are table driven: a _data slot
 * fills the rows and the slot of the same name runs once for each. The expected values rest on one
 * rule for altitudes, base height + (level - 128) × height scale / 256, and on synthetic images
 * whose grey level tells which pixel was read. The default locale is shared by the whole process,
 * so it is put back after each run.
 */
#include "heightfield/TerrainKind.h"
#include "viewer/ViewerReadout.h"

#include "terrain/TerrainData.h"

#include <QImage>
#include <QLocale>
#include <QTest>

// Lets a whole header be a column of test data, which is stored as a QVariant. It has to stand at
// global scope and before the first addColumn<TerrainHeader>.
Q_DECLARE_METATYPE(TerrainHeader)

namespace {

// The header fields the viewer uses; the rest stay 0.
TerrainHeader Header(int xPts, int yPts, int heightScale, int baseHeight)
{
    // The empty braces set every field to 0 before the four are filled in. The casts narrow
    // silently, so callers must keep sizes within 0 to 65535 and heights within -32768 to 32767.
    TerrainHeader header {};
    header.XPts = quint16(xPts);
    header.YPts = quint16(yPts);
    header.HeightScale = qint16(heightScale);
    header.BaseHeight = qint16(baseHeight);
    return header;
}

// With these values a level is worth a quarter of a unit and level 0 lies at altitude 0: 32 - 128
// × 64 / 256 = 0.
const TerrainHeader RawHeader = Header(257, 257, 64, 32);

// A base image whose grey level at (x, y) is (x + 2y) mod 256.
QImage GradientBase()
{
    QImage image(257, 257, QImage::Format_RGB32);
    for (int y = 0; y < 257; ++y) {
        for (int x = 0; x < 257; ++x) {
            // The weight of 2 on y reveals swapped coordinates: (10, 20) gives 50, but (20, 10)
            // gives 40.
            const int level = (x + 2 * y) % 256;
            image.setPixel(x, y, qRgb(level, level, level));
        }
    }
    return image;
}

} // namespace

class TestViewerReadout : public QObject
{
    Q_OBJECT

private slots:
    // Undoes the German default that waterLevelTextCommaLocale sets. Left in place, it would put
    // commas into the numbers of the tests that run later. Qt Test calls this after a failed test
    // too.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void fileName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("terrain");

        QTest::newRow("ter") << "/t/Alps.ter"
                             << "Terrain Viewer - Alps.ter" << true;
        QTest::newRow("mixed case") << "/t/Alps.Ter"
                                    << "Terrain Viewer - Alps.Ter" << true;
        QTest::newRow("upper case") << "/t/ALPS.TER"
                                    << "Terrain Viewer - ALPS.TER" << true;
        QTest::newRow("raw") << "/t/hills.raw"
                             << "Terrain Viewer - hills.raw" << false;
        // The last extension decides, so a .ter in the middle of the name does not make it a
        // Terragen file.
        QTest::newRow("two extensions") << "/t/a.ter.raw"
                                        << "Terrain Viewer - a.ter.raw" << false;
        // A dot in a folder name must not count; a search through the whole path would find .ter
        // here.
        QTest::newRow("ter folder") << "/t/x.ter/y.raw"
                                    << "Terrain Viewer - y.raw" << false;
        QTest::newRow("no dot") << "/t/ter"
                                << "Terrain Viewer - ter" << false;
        // A name that is nothing but the extension still counts as Terragen, unlike the row above,
        // where the dot is missing.
        QTest::newRow("only an extension") << "/t/.ter"
                                           << "Terrain Viewer - .ter" << true;
    }

    void fileName()
    {
        QFETCH(QString, path);
        QFETCH(QString, caption);
        QFETCH(bool, terrain);

        QCOMPARE(ViewerCaption(path), caption);
        QCOMPARE(KindOfTerrain(path) == TerrainKind::Terragen, terrain);
    }

    void waterLevelText_data()
    {
        QTest::addColumn<TerrainHeader>("header");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("text");

        QTest::newRow("raw, bottom") << RawHeader << 0 << "Water level: 0.000";
        QTest::newRow("raw, one level up") << RawHeader << -1 << "Water level: 0.250";
        // The position is negated to get the level: 32 + (255 - 128) × 64 / 256 = 63.75.
        QTest::newRow("raw, top") << RawHeader << -255 << "Water level: 63.750";
        QTest::newRow("ter, bottom") << Header(257, 257, 500, -20) << 0 << "Water level: -270.000";
        // -20 + 127 × 500 / 256 = 228.046875, shown rounded to three decimals.
        QTest::newRow("ter, top") << Header(257, 257, 500, -20) << -255 << "Water level: 228.047";
        // A header of zeros, as before a file is loaded, gives altitude 0 at any position, because
        // both the base and the scale are 0.
        QTest::newRow("before any load") << TerrainHeader {} << -128 << "Water level: 0.000";
    }

    void waterLevelText()
    {
        QFETCH(TerrainHeader, header);
        QFETCH(int, position);
        QFETCH(QString, text);

        QCOMPARE(WaterLevelText(position, header), text);
    }

    void waterLevelTextCommaLocale()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // Same header and position as the "raw, top" row, so the decimal comma is the sole
        // difference.
        QCOMPARE(WaterLevelText(-255, RawHeader), QString("Water level: 63,750"));
    }

    void reliefStrength_data()
    {
        QTest::addColumn<int>("heightScale");
        QTest::addColumn<int>("baseHeight");

        QTest::newRow("raw") << 64 << 32;
        QTest::newRow("Terragen's usual") << 500 << -20;
        QTest::newRow("negative") << -100 << 0;
        QTest::newRow("largest") << 32767 << 32767;
        // The extremes of the 16-bit fields check that the calculation does not overflow in a
        // narrow type.
        QTest::newRow("smallest") << -32768 << -32768;
        QTest::newRow("zero") << 0 << 0;
    }

    void reliefStrength()
    {
        QFETCH(int, heightScale);
        QFETCH(int, baseHeight);

        // Comparing floats with == is sound here: the product is at most 32768 × 255 = 8355840,
        // below 2^24, and dividing by 4096 only changes the exponent, so the expected value is
        // exact.
        const float strength = ReliefStrength(Header(257, 257, heightScale, baseHeight));

        // The altitude range over 16 is the height scale × 255 / 4096, whatever the base.
        QVERIFY2(
            strength == float(heightScale * 255 / 4096.0), qPrintable(QString::number(strength)));
    }

    // 64 × 255 / 4096, written out as a number so that it does not depend on the formula used
    // above.
    void rawReliefStrength() { QVERIFY(ReliefStrength(RawHeader) == 3.984375f); }

    void terrainPoint_data()
    {
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<int>("points");
        QTest::addColumn<QPoint>("point");

        QTest::newRow("257 points: the pointer itself")
            << QPoint(100, 37) << 257 << QPoint(100, 37);
        // The pointer is scaled by points / 257 and rounded to the nearest point: 1 × 513 / 257 =
        // 1.996 gives 2.
        QTest::newRow("513 points, x 1") << QPoint(1, 0) << 513 << QPoint(2, 0);
        QTest::newRow("513 points, x 256") << QPoint(256, 256) << 513 << QPoint(511, 511);
        // 1 × 129 / 257 = 0.502 rounds up to 1; in the next row 128 × 129 / 257 = 64.25 rounds
        // down to 64.
        QTest::newRow("129 points, rounds up") << QPoint(1, 255) << 129 << QPoint(1, 128);
        QTest::newRow("129 points, rounds down") << QPoint(128, 3) << 129 << QPoint(64, 2);
        // Positions outside are scaled like the others and not limited to the terrain: -20 × 513 /
        // 257 = -39.9 gives -40. LevelAt, in contrast, limits the pointer to the image.
        QTest::newRow("outside the preview") << QPoint(-20, 300) << 513 << QPoint(-40, 599);
        QTest::newRow("no points") << QPoint(100, 100) << 0 << QPoint(0, 0);
    }

    void terrainPoint()
    {
        QFETCH(QPoint, pointer);
        QFETCH(int, points);
        QFETCH(QPoint, point);

        QCOMPARE(TerrainPoint(pointer, points, points), point);
    }

    void levelAt_data()
    {
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<int>("level");

        QTest::newRow("inside") << QPoint(10, 20) << 50;
        QTest::newRow("bottom-right corner") << QPoint(256, 256) << (256 + 512) % 256;
        // Each coordinate is limited on its own: x goes from -5 to 0 while y stays 20, so the
        // level is 0 + 2 × 20 = 40.
        QTest::newRow("left of the image") << QPoint(-5, 20) << 40;
        QTest::newRow("below the image") << QPoint(10, 400) << (10 + 512) % 256;
        QTest::newRow("beyond a corner") << QPoint(-30, -30) << 0;
        QTest::newRow("beyond the other corner") << QPoint(900, 900) << (256 + 512) % 256;
    }

    void levelAt()
    {
        QFETCH(QPoint, pointer);
        QFETCH(int, level);

        QCOMPARE(LevelAt(GradientBase(), pointer), level);
    }

    void levelAtRatio_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QPoint>("pixel");

        QTest::newRow("ratio 2, inside") << 2.0 << QPoint(10, 20) << QPoint(20, 40);
        QTest::newRow("ratio 2, last logical pixel") << 2.0 << QPoint(256, 256) << QPoint(512, 512);
        QTest::newRow("ratio 2, left of the image") << 2.0 << QPoint(-5, 20) << QPoint(0, 40);
        // The limit applies after scaling: 900 × 2 = 1800 is cut to 513, the last of 514 pixels.
        // Cutting the logical point to 256 first would give 512, one pixel short.
        QTest::newRow("ratio 2, beyond a corner") << 2.0 << QPoint(900, 900) << QPoint(513, 513);
        // 11 × 1.5 = 16.5 and 21 × 1.5 = 31.5 are both rounded down, to 16 and 31.
        QTest::newRow("ratio 1.5, between pixels") << 1.5 << QPoint(11, 21) << QPoint(16, 31);
        QTest::newRow("ratio 1.5, last logical pixel")
            << 1.5 << QPoint(256, 256) << QPoint(384, 384);
    }

    void levelAtRatio()
    {
        // A logical point reads the device pixel at its top-left corner.
        QFETCH(qreal, ratio);
        QFETCH(QPoint, pointer);
        QFETCH(QPoint, pixel);
        const int side = DevicePixels(PreviewSide, ratio);
        QImage base(side, side, QImage::Format_RGB32);
        for (int y = 0; y < side; ++y) {
            // Green and blue stay 0, so the level has to come from the red channel; an average of
            // the three would not match.
            for (int x = 0; x < side; ++x)
                base.setPixel(x, y, qRgb((x + 2 * y) % 256, 0, 0));
        }
        // LevelAt learns the ratio from the image alone. Without this line, the pointer (10, 20)
        // would read that very pixel, level 50, instead of pixel (20, 40), level 100.
        base.setDevicePixelRatio(ratio);

        QCOMPARE(LevelAt(base, pointer), (pixel.x() + 2 * pixel.y()) % 256);
    }

    void readPointer()
    {
        // Not const, because ReadPointer may write the number of points back into the header it is
        // given.
        TerrainHeader header = Header(513, 513, 500, -20);

        const PointerReadout readout = ReadPointer(QPoint(1, 100), header, GradientBase());

        // X and Y are terrain points, 100 × 513 / 257 = 199.6 giving 200, but the altitude comes
        // from the preview pixel under the pointer: 1 + 2 × 100 = 201.
        QCOMPARE(readout.x, QString("X: 2"));
        QCOMPARE(readout.y, QString("Y: 200"));
        // Level 201: -20 + 73 × 500 / 256.
        QCOMPARE(readout.z, QString("Z: 122.578"));
    }

    void readPointerWithoutPoints_data()
    {
        QTest::addColumn<int>("yPts");
        QTest::newRow("no points either way") << 0;
        // Zero columns are enough to replace both sizes: the 65 rows become 257 as well.
        QTest::newRow("rows but no columns") << 65;
    }

    void readPointerWithoutPoints()
    {
        QFETCH(int, yPts);
        TerrainHeader header = Header(0, yPts, 64, 32);

        const PointerReadout readout = ReadPointer(QPoint(100, 50), header, GradientBase());

        // With 257 points a side the scale is 1, so the texts show the pointer itself. The header
        // checks below prove that the caller's copy was changed, not just a local one.
        QCOMPARE(readout.x, QString("X: 100"));
        QCOMPARE(readout.y, QString("Y: 50"));
        QCOMPARE(header.XPts, quint16(257));
        QCOMPARE(header.YPts, quint16(257));
    }

    void readPointerWithoutRowsKeepsThem()
    {
        // Only a row without points makes the header 257 × 257.
        TerrainHeader header = Header(513, 0, 64, 32);

        // With 513 columns present the header stays as it is, so y becomes 50 × 0 / 257 = 0.
        const PointerReadout readout = ReadPointer(QPoint(100, 50), header, GradientBase());

        QCOMPARE(readout.y, QString("Y: 0"));
        QCOMPARE(header.YPts, quint16(0));
    }
};

QTEST_MAIN(TestViewerReadout)
#include "tst_viewerreadout.moc"
