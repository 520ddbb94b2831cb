/*
 * Checks the two steps that shade a drawn terrain: ApplyRelief turns a base picture into a relief,
 * and ApplyWater combines base and shade into the display. Relief compares a pixel's level c with
 * the level a of its neighbour up and to the right, and moves the lower of the two by the rounded
 * product of strength and difference: down when a is higher, up otherwise. Water decides by the
 * base which pixels are flooded and takes the brightness from the shade. Expected pictures come
 * from small worked tables or from the same rules written out pixel by pixel.
 */
#include "terrain/TerrainData.h"

#include "tests/terrain/TerrainImages.h"

#include <QImage>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <cmath>

// The viewer's shading of a drawn terrain: the relief effect and the water.
class TestShading : public QObject
{
    Q_OBJECT

private slots:
    void reliefWorkedExample();
    void reliefPixel_data();
    void reliefPixel();
    void reliefEdges_data();
    void reliefEdges();
    void reliefWholeImage_data();
    void reliefWholeImage();
    void reliefSlopeAlikeAtRatio2_data();
    void reliefSlopeAlikeAtRatio2();
    void reliefOfRepeatedPixelsAtRatio2();
    void reliefAlongEachAxis_data();
    void reliefAlongEachAxis();
    void waterPixel_data();
    void waterPixel();
    void waterUsesBaseToDecideFlooding();
    void waterCoversThePictureAtItsRatio();
    void waterEveryLevelAndShade_data();
    void waterEveryLevelAndShade();
    void pixelsWithoutData();
};

// At strength 2, pixel (1, 1) has c = 40 and a = 0 and becomes 0 + 2 * 40 = 80. Pixel (1, 2) has
// 40 on both sides and stays 40. Pixel (0, 2) has c = 0 and a = 40, and 0 - 80 is clamped to 0.
// The tables are indexed by row first.
void TestShading::reliefWorkedExample()
{
    const int base[4][4] = { { 0, 0, 0, 0 }, { 0, 40, 40, 0 }, { 0, 40, 40, 0 }, { 0, 0, 0, 0 } };
    const int expected[4][4]
        = { { 0, 0, 0, 0 }, { 0, 80, 80, 0 }, { 0, 40, 80, 0 }, { 0, 0, 0, 0 } };
    QImage relief(4, 4, QImage::Format_RGB32);
    // Red cannot be the result of a grey base, so a pixel left unwritten shows.
    relief.fill(Qt::red);
    ApplyRelief(Grey(4, 4, [&](int x, int y) { return base[y][x]; }), relief, 2.0f);
    QCOMPARE(relief, Grey(4, 4, [&](int x, int y) { return expected[y][x]; }));
}

void TestShading::reliefPixel_data()
{
    QTest::addColumn<float>("strength");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("c");
    QTest::addColumn<int>("result");
    // The difference of 4 times 3.984375 is 15.94, rounded to 16. Rising gives 100 - 16 = 84, and
    // falling in the next row gives 96 + 16 = 112. The strength equals 255 * 64 / 4096, the form
    // used for steep below, with the height scale 64 of raw heightmaps.
    QTest::newRow("raw, rising") << 3.984375f << 104 << 100 << 84;
    QTest::newRow("raw, falling") << 3.984375f << 96 << 100 << 112;
    QTest::newRow("raw, level") << 3.984375f << 100 << 100 << 100;
    QTest::newRow("raw, clamped to 0") << 3.984375f << 140 << 100 << 0;
    QTest::newRow("raw, clamped to 255") << 3.984375f << 100 << 140 << 255;
    // Halves go to the even number: 0.5 * 1 becomes 0 and leaves 100, while 0.5 * 3 = 1.5 becomes
    // 2 and gives 98 or 102.
    QTest::newRow("half rounds to even 0") << 0.5f << 101 << 100 << 100;
    QTest::newRow("half rounds to even 2, rising") << 0.5f << 103 << 100 << 98;
    QTest::newRow("half rounds to even 2, falling") << 0.5f << 100 << 103 << 102;
    // With no shift left, the rule returns the lower of the two levels, whichever side it is on.
    QTest::newRow("strength 0 takes the lower, rising") << 0.0f << 70 << 30 << 30;
    QTest::newRow("strength 0 takes the lower, falling") << 0.0f << 30 << 70 << 30;
    const float steep = 255.0f * 4000 / 4096;
    QTest::newRow("steep, falling") << steep << 0 << 200 << 255;
    QTest::newRow("steep, rising") << steep << 200 << 0 << 0;
    // A negative strength turns the light round: the shift is -16, so 100 - (-16) = 116.
    QTest::newRow("negative height scale") << -3.984375f << 104 << 100 << 116;
}

// Puts a and c into the only pair of a 2 × 2 picture that relief compares. The other two pixels
// hold 7 and 9, so reading a wrong neighbour changes the result.
void TestShading::reliefPixel()
{
    QFETCH(float, strength);
    QFETCH(int, a);
    QFETCH(int, c);
    // Relief pixel (1, 0) compares base (0, 1), up and to the right, with base (1, 0).
    const QImage base
        = Grey(2, 2, [&](int x, int y) { return y == 0 ? (x == 1 ? a : 7) : (x == 0 ? c : 9); });
    QImage relief(2, 2, QImage::Format_RGB32);
    ApplyRelief(base, relief, strength);
    // Level takes x first: this is column 0 of row 1, the one pixel here that is neither in the
    // first row nor in the last column.
    QTEST(Level(relief, 0, 1), "result");
}

void TestShading::reliefEdges_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("one row") << 5 << 1;
    QTest::newRow("one column") << 1 << 5;
    QTest::newRow("square") << 6 << 6;
    QTest::newRow("relief smaller than base") << 4 << 3;
}

// Pixels with no neighbour up and to the right are copied, not shaded: the first row from the base
// pixel itself, the last column from the pixel above. The last column is that of the relief, even
// when the base is wider: in the 4 × 3 case pixel (3, 1) takes base (3, 0), level 13.
void TestShading::reliefEdges()
{
    QFETCH(int, width);
    QFETCH(int, height);
    const QImage base = Grey(6, 6, [](int x, int y) { return 10 + 30 * y + x; });
    QImage relief(width, height, QImage::Format_RGB32);
    relief.fill(Qt::red);
    ApplyRelief(base, relief, 1.5f);
    for (int x = 0; x < width; ++x)
        QCOMPARE(relief.pixel(x, 0), base.pixel(x, 0));
    // Starts at 1 because the top right corner follows the rule of the first row.
    for (int y = 1; y < height; ++y)
        QCOMPARE(relief.pixel(width - 1, y), base.pixel(width - 1, y - 1));
}

void TestShading::reliefWholeImage_data()
{
    QTest::addColumn<float>("strength");
    QTest::newRow("raw") << 3.984375f;
    QTest::newRow("halves round to even") << 0.5f;
    // A whole number divided by 3 leaves a fraction of 0, 1/3 or 2/3, so rounding never meets a
    // half.
    QTest::newRow("a third, never a tie") << 1.0f / 3;
    QTest::newRow("a tenth") << 0.1f;
    QTest::newRow("a fine binary fraction") << 3.0f + 1.0f / (1 << 20);
    QTest::newRow("negative") << -1.25f;
    QTest::newRow("steep") << 255.0f * 4000 / 4096;
    // The products go far past the range of int, so the result holds only if the clamp comes
    // before a conversion to int.
    QTest::newRow("beyond any level") << 1e30f;
    QTest::newRow("beyond any level, negative") << -1e30f;
}

void TestShading::reliefWholeImage()
{
    // Every pixel of a 257 × 257 image with differences of every size, against the rule worked
    // out pixel by pixel in floating point: pixels at every position of a row are shaded alike.
    QFETCH(float, strength);
    // The fixed seed, with Grey asking for levels row by row, gives the same picture on each run.
    QRandomGenerator random(7);
    // Odd rows are random and even rows are ramps held at 0 and 255, so large, small and zero
    // differences all meet.
    const QImage base = Grey(257, 257, [&](int x, int y) {
        return y % 2 ? int(random.bounded(256)) : std::clamp(x + y - 128, 0, 255);
    });
    QImage relief(257, 257, QImage::Format_RGB32);
    ApplyRelief(base, relief, strength);
    const QImage expected = Grey(257, 257, [&](int x, int y) {
        // First row and last column are copies; the max keeps row 0 on itself where there is no
        // row above.
        if (y == 0 || x == 256)
            return Level(base, x, std::max(y - 1, 0));
        const int a = Level(base, x + 1, y - 1);
        const int c = Level(base, x, y);
        // The product of a float and a level difference is exact in double, so a half here is a
        // true half, and nearbyint takes it to the even number in the default rounding mode.
        const double shift = std::nearbyint(double(strength) * std::abs(a - c));
        return int(std::clamp(a > c ? c - shift : a + shift, 0.0, 255.0));
    });
    QCOMPARE(relief, expected);
}

void TestShading::reliefSlopeAlikeAtRatio2_data()
{
    // Level steps per logical pixel along x and y, and the strength.
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<float>("strength");
    QTest::newRow("rising towards the neighbour") << 2 << -2 << 2.3f;
    QTest::newRow("falling towards the neighbour") << -2 << 2 << 2.3f;
    QTest::newRow("falling, weak strength") << -2 << 4 << 0.3f;
    QTest::newRow("rising, negative strength") << 4 << 0 << -0.7f;
    QTest::newRow("falling, negative strength") << 0 << 4 << -0.7f;
    QTest::newRow("level across the diagonal") << 2 << 2 << 3.0f;
    QTest::newRow("steep, saturating") << 4 << -4 << 40.0f;
}

void TestShading::reliefSlopeAlikeAtRatio2()
{
    // The same smooth slope at one and at two pixels a logical pixel: logical pixel (x, y) at
    // ratio 1 is device pixel (2x, 2y) at ratio 2, and should take the same shade.
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(float, strength);
    const int side = 24;
    // Twice the scale halves the step per pixel, so that device pixel (2x, 2y) has the level of
    // logical pixel (x, y). The steps in the table are even, which keeps the division exact, and
    // small enough to stay within 0 to 255: steps of 4 and -4 reach from 36 to 220.
    const auto slope = [&](int scale) {
        return Grey(side * scale, side * scale, [&](int x, int y) {
            return 128 + (dx * (2 * x - side * scale) + dy * (2 * y - side * scale)) / (2 * scale);
        });
    };
    QImage relief1(side, side, QImage::Format_RGB32);
    ApplyRelief(slope(1), relief1, strength);
    QImage relief2(2 * side, 2 * side, QImage::Format_RGB32);
    // The ratio is set on the relief alone; the base keeps ratio 1. Between device pixels the
    // slope is half as steep, so without regard to the ratio the shade would come out weaker.
    relief2.setDevicePixelRatio(2);
    ApplyRelief(slope(2), relief2, strength);
    // Row 0 and the last column are copies of the base, not shaded.
    for (int y = 1; y < side; ++y) {
        for (int x = 0; x + 1 < side; ++x)
            QCOMPARE(Level(relief2, 2 * x, 2 * y), Level(relief1, x, y));
    }
}

void TestShading::reliefOfRepeatedPixelsAtRatio2()
{
    // A terrain of fewer points than pixels is drawn in 2 × 2 blocks at ratio 2: each block takes
    // the shade of its pixel at ratio 1, with no pixel of it left flat.
    const int side = 24;
    QRandomGenerator random(7);
    QList<int> levels;
    // The levels, 40 to 215, are drawn once into a list because both pictures must be made from
    // the same ones.
    for (int i = 0; i < side * side; ++i)
        levels << int(random.bounded(40, 216));
    const auto level = [&](int x, int y) { return levels[y * side + x]; };
    QImage relief1(side, side, QImage::Format_RGB32);
    ApplyRelief(Grey(side, side, level), relief1, 1.3f);
    QImage relief2(2 * side, 2 * side, QImage::Format_RGB32);
    relief2.setDevicePixelRatio(2);
    // Halving the coordinates makes the blocks: columns 2 and 3 both show column 1.
    ApplyRelief(
        Grey(2 * side, 2 * side, [&](int x, int y) { return level(x / 2, y / 2); }), relief2, 1.3f);
    for (int y = 1; y < side; ++y) {
        for (int x = 0; x + 1 < side; ++x) {
            // All four corners are checked because they lie differently: the pixel up and to the
            // right of the lower left corner belongs to the same block, so comparing direct
            // neighbours would leave that corner flat.
            for (const QPoint corner : { QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1) })
                QCOMPARE(
                    Level(relief2, 2 * x + corner.x(), 2 * y + corner.y()), Level(relief1, x, y));
        }
    }
}

void TestShading::reliefAlongEachAxis_data()
{
    // Level steps per pixel along x (east) and y (down the picture), the device pixel ratio.
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("rising east") << 3 << 0 << qreal(1);
    QTest::newRow("falling east") << -3 << 0 << qreal(1);
    QTest::newRow("rising up the picture") << 0 << -3 << qreal(1);
    QTest::newRow("falling up the picture") << 0 << 2 << qreal(1);
    QTest::newRow("rising east, ratio 2") << 2 << 0 << qreal(2);
    QTest::newRow("rising up the picture, ratio 1.5") << 0 << -2 << qreal(1.5);
}

// With a strength per axis, a slope along one axis shades by that axis's strength alone.
void TestShading::reliefAlongEachAxis()
{
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(qreal, ratio);
    const int side = 40;
    // The level is 128 in the middle and stays within range: a step of 3 runs from 68 to 185 over
    // the 40 pixels.
    const QImage base = Grey(
        side, side, [&](int x, int y) { return 128 + dx * (x - side / 2) + dy * (y - side / 2); });
    // The two strengths differ, so using the wrong axis changes the shade.
    const ReliefStrengths strengths { 1.37f, 2.91f };
    // Takes either a single strength or a pair, so that both forms go through the same steps and
    // can be compared as whole pictures.
    const auto shade = [&](const auto &strength) {
        QImage relief(side, side, QImage::Format_RGB32);
        relief.setDevicePixelRatio(ratio);
        ApplyRelief(base, relief, strength);
        return relief;
    };
    // In each row of the table just one of dx and dy is not zero, which settles the strength to
    // expect.
    QCOMPARE(shade(strengths), shade(dx != 0 ? strengths.x : strengths.y));
}

void TestShading::waterPixel_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("scaled");
    QTest::addColumn<int>("g");
    QTest::addColumn<int>("b");
    QTest::addColumn<QRgb>("display");
    QTest::newRow("above water, scaled off") << 120 << false << 150 << 170 << qRgb(170, 170, 170);
    QTest::newRow("above water, scaled on") << 120 << true << 150 << 170 << qRgb(170, 170, 170);
    // The tint comes from t = 100 * 256 = 25600: 25600 / 656 = 39, 25600 / 711 + 40 = 76 and 25600
    // / 568 + 99 = 144, all rounded down.
    QTest::newRow("under, scaled off") << 120 << false << 100 << 100 << qRgb(39, 76, 144);
    // Scaled, the shade is stretched by 65280 / 120 = 544, so t = 54400 and the tint is 82, 116,
    // 194.
    QTest::newRow("under, scaled on") << 120 << true << 100 << 100 << qRgb(82, 116, 194);
    QTest::newRow("at the level is under") << 120 << false << 120 << 120 << qRgb(46, 83, 153);
    // Here 60 * (65280 / 50) = 78300 passes the limit of 65280, which stands for the lightest
    // tint.
    QTest::newRow("scaled tint stops at its lightest")
        << 50 << true << 40 << 60 << qRgb(99, 131, 213);
    QTest::newRow("scaled at its level is lightest")
        << 120 << true << 120 << 120 << qRgb(99, 131, 213);
    QTest::newRow("level 0 floods level 0") << 0 << false << 0 << 0 << qRgb(0, 40, 99);
    QTest::newRow("level 0 leaves level 1") << 0 << false << 1 << 1 << qRgb(1, 1, 1);
    // Scaled water at level 0 counts as level 1: it floods ground of level 1, which unscaled water
    // leaves dry in the row before.
    QTest::newRow("scaled level 0 floods level 1") << 0 << true << 1 << 1 << qRgb(99, 131, 213);
    QTest::newRow("level 255 floods everything")
        << 255 << false << 255 << 255 << qRgb(99, 131, 213);
}

// Here g is the level of the ground, compared with the water, and b the shade, which gives the
// brightness. Uniform pictures make one expected colour hold for all 257 × 257 pixels.
void TestShading::waterPixel()
{
    QFETCH(int, level);
    QFETCH(bool, scaled);
    QFETCH(int, g);
    QFETCH(int, b);
    QFETCH(QRgb, display);
    QImage image(257, 257, QImage::Format_RGB32);
    image.fill(Qt::red);
    ApplyWater(Uniform(257, g), Uniform(257, b), image, scaled, level);
    QImage expected(257, 257, QImage::Format_RGB32);
    expected.fill(display);
    QCOMPARE(image, expected);
}

void TestShading::waterUsesBaseToDecideFlooding()
{
    // A brighter shade cannot lift a flooded pixel above the water, nor a darker one sink a dry
    // pixel; only the first 257 × 257 pixels are composed.
    const QImage base = Grey(300, 300, [](int x, int) { return x % 2 ? 200 : 50; });
    // Even columns are low ground with a bright shade, odd columns high ground with a dark one, so
    // deciding by the shade would swap the two.
    const QImage shade = Grey(300, 300, [](int x, int) { return x % 2 ? 10 : 250; });
    QImage display(300, 300, QImage::Format_RGB32);
    display.fill(Qt::red);
    ApplyWater(base, shade, display, false, 100);
    QCOMPARE(
        display.pixel(0, 0), qRgb(250 * 256 / 656, 250 * 256 / 711 + 40, 250 * 256 / 568 + 99));
    QCOMPARE(display.pixel(1, 0), qRgb(10, 10, 10));
    // Pixel 256 is the last one composed in each direction; from 257 on the red must remain.
    QCOMPARE(display.pixel(256, 256), display.pixel(0, 0));
    QCOMPARE(display.pixel(257, 0), qRgb(255, 0, 0));
    QCOMPARE(display.pixel(0, 257), qRgb(255, 0, 0));
}

void TestShading::waterCoversThePictureAtItsRatio()
{
    // At ratio 2 the 257 × 257 logical pixels are 514 × 514 device pixels.
    const QImage base = Grey(520, 520, [](int, int) { return 50; });
    QImage display(520, 520, QImage::Format_RGB32);
    // The display's ratio sets the area covered, 257 * 2 = 514, so pixel 513 is the last one
    // tinted.
    display.setDevicePixelRatio(2);
    display.fill(Qt::red);
    ApplyWater(base, base, display, false, 100);
    const QRgb tint = qRgb(50 * 256 / 656, 50 * 256 / 711 + 40, 50 * 256 / 568 + 99);
    QCOMPARE(display.pixel(513, 513), tint);
    QCOMPARE(display.pixel(0, 513), tint);
    QCOMPARE(display.pixel(514, 0), qRgb(255, 0, 0));
    QCOMPARE(display.pixel(0, 514), qRgb(255, 0, 0));
}

void TestShading::waterEveryLevelAndShade_data()
{
    QTest::addColumn<bool>("scaled");
    QTest::newRow("scaled off") << false;
    QTest::newRow("scaled on") << true;
}

void TestShading::waterEveryLevelAndShade()
{
    // Ground level x and shade level y meet at pixel (x, y): at every water level, every tint the
    // water can take is checked against the divisions it is defined by.
    QFETCH(bool, scaled);
    const QImage base = Grey(257, 257, [](int x, int) { return x % 256; });
    const QImage shade = Grey(257, 257, [](int, int y) { return y % 256; });
    // One display serves all 256 levels, so a pixel that ApplyWater failed to write would keep the
    // colour of the level before.
    QImage display(257, 257, QImage::Format_RGB32);
    for (int level = 0; level < 256; ++level) {
        // Raising level 0 to 1 keeps the division below defined, and the flood test uses the
        // raised level too.
        const int depthLevel = scaled ? std::max(level, 1) : level;
        QImage expected(257, 257, QImage::Format_RGB32);
        for (int y = 0; y < 257; ++y) {
            for (int x = 0; x < 257; ++x) {
                const int b = y % 256;
                // 65280 is 255 * 256. The factor is a whole number, rounded down before it is
                // multiplied: level 100 gives 652, not 652.8. At level 255 it is 256, so scaled
                // and unscaled water agree there.
                const int t = scaled ? std::min(b * (65280 / depthLevel), 65280) : b * 256;
                expected.setPixel(x, y,
                    x % 256 > depthLevel ? qRgb(b, b, b)
                                         : qRgb(t / 656, t / 711 + 40, t / 568 + 99));
            }
        }
        ApplyWater(base, shade, display, scaled, level);
        QVERIFY2(display == expected, qPrintable(QString("water level %1").arg(level)));
    }
}

// A pixel that is not grey marks a point without data: relief and water leave its colour, and the
// pixel beside it sees no slope towards it, so no cliff runs along the edge of the data.
void TestShading::pixelsWithoutData()
{
    const QRgb hole = qRgb(176, 48, 96);
    // Column 100 is an unbroken line of holes, and the second condition scatters single ones, such
    // as (4, 10), where 12 + 10 = 22.
    const auto isHole = [](int x, int y) { return x == 100 || (x * 3 + y) % 11 == 0; };
    QImage base = Grey(257, 257, [](int x, int y) { return (x + 2 * y) % 256; });
    for (int y = 0; y < 257; ++y) {
        for (int x = 0; x < 257; ++x) {
            if (isHole(x, y))
                base.setPixel(x, y, hole);
        }
    }
    QImage relief(257, 257, QImage::Format_RGB32);
    ApplyRelief(base, relief, 2.0f);
    for (int y = 1; y < 257; ++y) {
        for (int x = 0; x < 257; ++x) {
            int expected = 0;
            // Holes in the last column are left to the copying rule below.
            if (isHole(x, y) && x < 256) {
                QCOMPARE(relief.pixel(x, y), hole);
                continue;
            }
            const int c = Level(base, x, y);
            if (x == 256) {
                // The last column takes the pixel above, unless that one has no data.
                const QRgb above = base.pixel(x, y - 1);
                QCOMPARE(relief.pixel(x, y), isHole(x, y - 1) ? base.pixel(x, y) : above);
                continue;
            }
            // Next to a hole the pixel keeps its own level, as if the ground were flat.
            if (isHole(x + 1, y - 1)) {
                expected = c;
            } else {
                const int a = Level(base, x + 1, y - 1);
                // Strength 2 gives whole shifts, so no rounding is needed. At (10, 10), c is 30
                // and a is 29, which gives 29 + 2 = 31.
                expected = std::clamp(a > c ? c - 2 * (a - c) : a + 2 * (c - a), 0, 255);
            }
            if (relief.pixel(x, y) != qRgb(expected, expected, expected))
                QFAIL(qPrintable(QString("(%1, %2): %3, not level %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(relief.pixel(x, y), 8, 16)
                                     .arg(expected)));
        }
    }

    // The relief can hold grey where the base has a hole: in the last column, (256, 2) copies the
    // pixel above. The hole's colour is expected on the display all the same, so water must
    // recognise holes by the base and not by the shade.
    const QImage *shades[] = { &base, &relief };
    for (const QImage *shade : shades) {
        QImage display(257, 257, QImage::Format_RGB32);
        // Level 255 floods all ground that has data, so only holes may escape the tint.
        ApplyWater(base, *shade, display, true, 255);
        for (int y = 0; y < 257; ++y) {
            for (int x = 0; x < 257; ++x) {
                const QRgb pixel = display.pixel(x, y);
                // The tint's green is above its red throughout, since 40 is added to it and the
                // two quotients differ by far less. Equal red and green would therefore mean a
                // pixel left dry.
                if (isHole(x, y) ? pixel != hole : qRed(pixel) == qGreen(pixel))
                    QFAIL(qPrintable(QString("(%1, %2): %3").arg(x).arg(y).arg(pixel, 8, 16)));
            }
        }
    }
}

QTEST_GUILESS_MAIN(TestShading)
#include "tst_shading.moc"
