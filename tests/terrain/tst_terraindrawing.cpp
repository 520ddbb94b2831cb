/*
 * Draws generated terrain files into QImages and compares the pixels with levels worked out from
 * the same formulas that filled the files, so a wrong row order, scale or read boundary shows as a
 * wrong grey. The files are built by TerrainBytes, or by hand in a Block when a header has to be
 * unusual, and written to a temporary folder the tests share. Each function ending in _data fills
 * the table from which the test of the same name fetches one row per run. A file name used again
 * by the next row is simply written over.
 */
#include "terrain/TerrainData.h"
#include "terrain/TerrainRaster.h"

#include "tests/common/TerrainFixtures.h"
#include "tests/terrain/TerrainImages.h"

#include <QDir>
#include <QImage>
#include <QTest>

#include <cmath>

using namespace fixtures;

namespace {

// The source coordinate under the centre of target coordinate t, worked out in floating point.
int CentreSource(int t, int targetCount, int sourceCount)
{
    // Multiplying before dividing keeps the fraction until the floor. With 257 points on 64
    // pixels, t = 0 gives 0.5 * 257 / 64 = 2.008, so point 2, and t = 63 gives 254.99, so point
    // 254. As t + 0.5 stays below targetCount, the result stays below sourceCount and needs no
    // clamp.
    return int(std::floor((t + 0.5) * sourceCount / targetCount));
}

} // namespace

// Drawing a terrain file's grid as grey levels, scaled to the picture, and the files that cannot
// be drawn.
class TestTerrainDrawing : public QObject, private FixtureFolder
{
    Q_OBJECT

private slots:
    // The folder is the one the tests write to. When this check fails, Qt Test runs none of the
    // test functions, which would otherwise fail for a reason unrelated to drawing.
    void initTestCase() { QVERIFY(dir.isValid()); }

    void greyLevel_data();
    void greyLevel();
    void terOrientation_data();
    void terOrientation();
    void nearestNeighbourScaling_data();
    void nearestNeighbourScaling();
    void hugeClaimedSizeInTinyFile();
    void unreadableTerrains_data();
    void unreadableTerrains();
    void shortTerrainRowsAreLevel128();
    void zeroPointsLeaveTargetUntouched();
    void noAltwDrawsFromOffset4();
};

// A level is the elevation divided by 256, rounded down, plus 128. The rows sit on the edges of
// that rounding: -1 goes down to -1 and gives 127, where rounding towards zero would give 128; 255
// still gives 128 and 256 is the first to give 129. The two ends of the 16-bit range must land on
// 0 and 255 without wrapping.
void TestTerrainDrawing::greyLevel_data()
{
    QTest::addColumn<int>("elevation");
    QTest::addColumn<int>("level");
    QTest::newRow("-32768") << -32768 << 0;
    QTest::newRow("-1") << -1 << 127;
    QTest::newRow("0") << 0 << 128;
    QTest::newRow("255") << 255 << 128;
    QTest::newRow("256") << 256 << 129;
    QTest::newRow("32767") << 32767 << 255;
}

void TestTerrainDrawing::greyLevel()
{
    QFETCH(int, elevation);
    const QString path
        = Write("level.ter", TerrainBytes(1, 1, [=](int, int) { return elevation; }));
    // The terrain has one point, so the whole 3 × 3 picture must take its level; the two opposite
    // corners stand for the rest.
    QImage target(3, 3, QImage::Format_RGB32);
    TerrainHeader header {};
    DrawTerTerrain(path, header, target);
    QTEST(Level(target, 0, 0), "level");
    QTEST(Level(target, 2, 2), "level");
}

// The pixel formats differ in bytes per pixel and channel order. The expected colours are the same
// for all four, so a format row fails if its channels or line lengths are handled wrongly.
void TestTerrainDrawing::terOrientation_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::newRow("32-bit viewer image") << QImage::Format_RGB32;
    QTest::newRow("24-bit thumbnail") << QImage::Format_BGR888;
    QTest::newRow("8-bit grey") << QImage::Format_Grayscale8;
    QTest::newRow("a format drawn through a copy") << QImage::Format_RGBX8888;
}

void TestTerrainDrawing::terOrientation()
{
    QFETCH(QImage::Format, format);
    // Every point of a 257 × 257 terrain gets a level from its row and column, so a pixel taken
    // from anywhere else shows.
    const auto level = [](int fileRow, int column) { return (fileRow * 7 + column * 3) % 256; };
    const QString path = Write("orientation.ter",
        TerrainBytes(257, 257, [&](int r, int c) { return ElevationOfLevel(level(r, c)); }));
    QImage target(257, 257, format);
    // Red is no grey, so a pixel the drawing skips cannot match an expected level by chance.
    target.fill(Qt::red);
    TerrainHeader header {};
    DrawTerTerrain(path, header, target);
    QCOMPARE(header.XPts, 257);
    for (int y = 0; y < 257; ++y) {
        for (int x = 0; x < 257; ++x) {
            const QRgb pixel = target.pixel(x, y);
            // The file's last row belongs at the top. Pixel (0, 1) expects file row 255, level 255
            // * 7 % 256 = 249; drawn without turning the rows over it would show row 1, level 7.
            const int expected = level(256 - y, x);
            if (pixel != qRgb(expected, expected, expected))
                QFAIL(qPrintable(QString("pixel %1,%2 is %3, expected level %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(pixel, 0, 16)
                                     .arg(expected)));
        }
    }
}

void TestTerrainDrawing::nearestNeighbourScaling_data()
{
    QTest::addColumn<int>("gridWidth");
    QTest::addColumn<int>("gridHeight");
    QTest::addColumn<int>("targetWidth");
    QTest::addColumn<int>("targetHeight");
    QTest::addColumn<bool>("raw");
    QTest::addColumn<bool>("flip"); // raw files only
    // 0 draws through the QImage face, which reads in large batches; otherwise the grey raster
    // is drawn with reads of at most this many bytes a batch.
    QTest::addColumn<qint64>("readBatchBytes");
    QTest::newRow("513 × 257 squeezed onto a thumbnail")
        << 513 << 257 << 64 << 64 << false << false << qint64(0);
    QTest::newRow("513 × 513 onto the viewer")
        << 513 << 513 << 257 << 257 << false << false << qint64(0);
    // Enlarging makes several pixels share a point: across 7 points on 20 pixels, pixel 0 falls at
    // 0.175 and pixel 19 at 6.825, so they take points 0 and 6.
    QTest::newRow("enlarged") << 7 << 5 << 20 << 13 << false << false << qint64(0);
    QTest::newRow("one point fills everything")
        << 1 << 1 << 64 << 64 << false << false << qint64(0);
    // The columns are squeezed while the rows are stretched. Of the 64 pixel rows, row 20 falls at
    // 0.96 and row 21 at 1.008, so the step from grid row 0 to 1 lies between them.
    QTest::newRow("a long thin strip") << 1500 << 3 << 64 << 64 << false << false << qint64(0);
    // Rows are read in batches of a bounded number of pieces and bytes.
    QTest::newRow("more rows far apart than one batch reads")
        << 1000 << 1100 << 100 << 100 << false << false << qint64(0);
    QTest::newRow("more rows close together than one batch holds")
        << 600 << 1000 << 257 << 257 << false << false << qint64(0);
    QTest::newRow("small batches, rows close together")
        << 1025 << 1025 << 256 << 256 << false << false << qint64(SmallReadBatch);
    QTest::newRow("small batches, rows far apart")
        << 900 << 2000 << 128 << 100 << false << false << qint64(SmallReadBatch);
    // A row of 3000 two-byte points takes 6000 bytes, six times the batch limit given here, so the
    // limit cannot be met by reading whole rows.
    QTest::newRow("rows longer than a batch")
        << 3000 << 40 << 64 << 64 << false << false << qint64(1000);
    // Raw files are drawn in either direction, and each size is tried both ways because the
    // direction changes the order in which file rows meet picture rows. The name is formatted into
    // the row title to keep the two runs apart in the output.
    for (const bool flip : { true, false }) {
        const char *flipped = flip ? "flipped" : "not flipped";
        QTest::addRow("raw onto a thumbnail, %s", flipped)
            << 257 << 257 << 64 << 64 << true << flip << qint64(0);
        QTest::addRow("raw onto the viewer, %s", flipped)
            << 257 << 257 << 257 << 257 << true << flip << qint64(0);
        QTest::addRow("raw enlarged, %s", flipped)
            << 257 << 257 << 300 << 280 << true << flip << qint64(0);
        QTest::addRow("raw in small batches, %s", flipped)
            << 257 << 257 << 256 << 256 << true << flip << qint64(SmallReadBatch);
    }
}

void TestTerrainDrawing::nearestNeighbourScaling()
{
    QFETCH(int, gridWidth);
    QFETCH(int, gridHeight);
    QFETCH(int, targetWidth);
    QFETCH(int, targetHeight);
    QFETCH(bool, raw);
    QFETCH(bool, flip);
    QFETCH(qint64, readBatchBytes);
    // The picture's row of each file row: a terrain's last row is drawn at the top, a raw
    // file's first row when flipped and its last when not.
    const auto imageRow
        = [&](int fileRow) { return raw && flip ? fileRow : gridHeight - 1 - fileRow; };
    // Neighbouring columns (and rows, in the second picture) always differ in level, so a
    // sample taken one point off shows.
    for (const bool byRow : { false, true }) {
        // Levels depend on the column alone in the first pass and on the row alone in the second,
        // so a failure tells which axis is off. The steps 3 and 5 are odd, so a level comes back
        // only after 256 points.
        const auto level
            = [byRow](int row, int column) { return (byRow ? row * 5 : column * 3) % 256; };
        QString path;
        if (raw) {
            QByteArray bytes;
            for (int r = 0; r < gridHeight; ++r) {
                // A raw file has no header, just one byte per point. The level is taken at the
                // picture row where this file row will appear, which puts the flip into the file
                // and keeps it out of the expected values below.
                for (int c = 0; c < gridWidth; ++c)
                    bytes += char(level(imageRow(r), c));
            }
            path = Write("scaled.raw", bytes);
        } else {
            path = Write("scaled.ter", TerrainBytes(gridWidth, gridHeight, [&](int r, int c) {
                return ElevationOfLevel(level(imageRow(r), c));
            }));
        }
        // The raster used for small batches is one grey byte per pixel, so the image behind it
        // must have that format. The other runs go through the QImage functions and use a 24-bit
        // image. QImage leaves new pixels uninitialised, so the drawing has to write them all.
        QImage target(targetWidth, targetHeight,
            readBatchBytes ? QImage::Format_Grayscale8 : QImage::Format_BGR888);
        TerrainHeader header {};
        // The raster points straight at the target's pixels, so what is drawn into it is what
        // Level reads later. It passes the image's own line length instead of the width, as QImage
        // pads its lines. It describes the pixels correctly only in the Grayscale8 runs, the ones
        // that use it.
        const GreyRaster raster { target.bits(), targetWidth, targetHeight, target.bytesPerLine(),
            GreyRaster::Layout::Grey8 };
        const auto file = QFile::encodeName(path).toStdString();
        if (raw && readBatchBytes)
            DrawRawRaster(file, header, raster, flip, readBatchBytes);
        else if (raw)
            DrawRawTerrain(path, header, target, flip);
        else if (readBatchBytes)
            DrawTerRaster(file, header, raster, readBatchBytes);
        else
            DrawTerTerrain(path, header, target);
        for (int y = 0; y < targetHeight; ++y) {
            for (int x = 0; x < targetWidth; ++x) {
                // Both coordinates are picture coordinates: x and y are scaled to the grid, with
                // no turning over, because imageRow did that when the file was written.
                const int expected = level(CentreSource(y, targetHeight, gridHeight),
                    CentreSource(x, targetWidth, gridWidth));
                if (Level(target, x, y) != expected)
                    QFAIL(qPrintable(QString("%1 pixel %2,%3 is %4, expected %5")
                                         .arg(byRow ? "rows:" : "columns:")
                                         .arg(x)
                                         .arg(y)
                                         .arg(Level(target, x, y))
                                         .arg(expected)));
            }
        }
    }
}

void TestTerrainDrawing::hugeClaimedSizeInTinyFile()
{
    // Drawn at its claimed size this terrain would need 16 GiB; only the sampled rows are read.
    const QString path = Write("huge.ter",
        Block().put(16, "XPTS" + U16(65535))
                .put(24, "YPTS" + U16(65535))
                .put(32, "ALTW" + U16(1) + U16(0))
                .bytes
            + QByteArray(64, char(0xff)));
    // The first sampled row is 511 (0.5 * 65535 / 64 = 511.99), which would start about 67 million
    // bytes into the data. The samples therefore all lie past the end of the file and come out as
    // level 128, the level of elevation 0. The expected picture is converted because QImage's
    // comparison also wants equal formats.
    QImage target(64, 64, QImage::Format_BGR888);
    TerrainHeader header {};
    DrawTerTerrain(path, header, target);
    QCOMPARE(int(header.XPts), 65535);
    QCOMPARE(target, Uniform(64, 128).convertToFormat(QImage::Format_BGR888));
}

void TestTerrainDrawing::unreadableTerrains_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing file") << "missing.ter";
    QTest::newRow("folder named like a terrain") << "folder.ter";
    QTest::newRow("empty file") << "empty.ter";
}

void TestTerrainDrawing::unreadableTerrains()
{
    QFETCH(QString, name);
    // This runs again for every data row, and mkpath also succeeds when the folder is already
    // there. The missing file is the one name that is never created.
    QVERIFY(QDir(dir.path()).mkpath("folder.ter"));
    Write("empty.ter", {});
    QImage target(64, 64, QImage::Format_RGB32);
    target.fill(Qt::red);
    TerrainHeader header {};
    // A leftover value and a red picture show that a failed read still has effects: the header
    // goes back to its defaults (size 0, one point, height scale 1) and the picture is painted
    // level 128.
    header.Size = 77;
    DrawTerTerrain(dir.filePath(name), header, target);
    QCOMPARE(target, Uniform(64, 128));
    QCOMPARE(int(header.Size), 0);
    QCOMPARE(int(header.XPts), 1);
    QCOMPARE(int(header.HeightScale), 1);
}

void TestTerrainDrawing::shortTerrainRowsAreLevel128()
{
    // Two of four rows are in the file; the third stops half-way.
    QByteArray bytes = TerrainBytes(
        4, 4, [](int, int) { return ElevationOfLevel(10); }, 2);
    bytes += U16(ElevationOfLevel(20)) + U16(ElevationOfLevel(20));
    const QString path = Write("short.ter", bytes);
    QImage target(4, 4, QImage::Format_RGB32);
    TerrainHeader header {};
    DrawTerTerrain(path, header, target);
    // The file's first row is at the bottom, so rows 0 and 1 fill y = 3 and y = 2 with level 10.
    // Row 2 lands on y = 1, where the two points present give 20 and the two cut off give 128. Row
    // 3 is absent and leaves y = 0 at 128.
    const QImage expected = Grey(4, 4, [](int x, int y) {
        return y >= 2 ? 10 : y == 1 && x < 2 ? 20 : 128;
    });
    QCOMPARE(target, expected);
}

void TestTerrainDrawing::zeroPointsLeaveTargetUntouched()
{
    // SIZE 256 stands for 257 points each way, and XPTS then sets the width to 0. With no column
    // to sample nothing is drawn, yet the header is still filled in, as the 257 rows and the
    // height scale of 9 show.
    const QString path = Write("nopoints.ter",
        Block()
            .put(16, "SIZE" + U16(256))
            .put(24, "XPTS" + U16(0))
            .put(32, "ALTW" + U16(9) + U16(0))
            .bytes);
    QImage target(64, 64, QImage::Format_BGR888);
    target.fill(Qt::red);
    const QImage before = target;
    TerrainHeader header {};
    DrawTerTerrain(path, header, target);
    QCOMPARE(target, before);
    QCOMPARE(int(header.YPts), 257);
    QCOMPARE(int(header.HeightScale), 9);
}

void TestTerrainDrawing::noAltwDrawsFromOffset4()
{
    Block block;
    // Without an ALTW marker the points are read from offset 4. The two points take bytes 4 to 7,
    // clear of the markers, which start at 16.
    block.put(4, U16(ElevationOfLevel(40)) + U16(ElevationOfLevel(200)));
    block.put(16, "XPTS" + U16(2));
    block.put(24, "YPTS" + U16(1));
    const QString path = Write("noaltw.ter", block.bytes);
    QImage target(2, 1, QImage::Format_RGB32);
    TerrainHeader header {};
    DrawTerTerrain(path, header, target);
    QCOMPARE(Level(target, 0, 0), 40);
    QCOMPARE(Level(target, 1, 0), 200);
}

// QImage works without a GUI application, so the test needs no display. The moc file is included
// after it because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestTerrainDrawing)
#include "tst_terraindrawing.moc"
