#include "landscape/LandscapeRenderer.h"
#include "tests/landscape/TerrainGrids.h"

#include <QTest>

#include <cmath>
#include <vector>

using namespace grids;

namespace {

constexpr int Side = 65; // grid points a side
constexpr int Width = 320;
constexpr int Height = 240;

// A rendered frame with its depths.
struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::vector<float> inverseDepths;

    std::uint32_t at(int x, int y) const { return pixels[std::size_t(y * width + x)]; }
    bool ground(int x, int y) const { return inverseDepths[std::size_t(y * width + x)] > 0; }
};

// Every pixel starts as a colour that nothing draws, so that one left unwritten shows.
constexpr std::uint32_t Unwritten = 0x00123456;

Picture Render(
    LandscapeRenderer &renderer, const LandscapeView &view, int width = Width, int height = Height)
{
    Picture picture { width, height,
        std::vector<std::uint32_t>(std::size_t(width * height), Unwritten), {} };
    renderer.render(view, { picture.pixels.data(), width, height, width });
    picture.inverseDepths = renderer.inverseDepths();
    return picture;
}

Picture Render(
    const HeightGrid &grid, const LandscapeView &view = {}, int width = Width, int height = Height)
{
    LandscapeRenderer renderer(grid);
    return Render(renderer, view, width, height);
}

LandscapeView Turn(double turn, double tilt = 30)
{
    LandscapeView view;
    view.turn = turn;
    view.tilt = tilt;
    return view;
}

bool IsGrey(std::uint32_t pixel)
{
    return ((pixel ^ (pixel >> 8)) & 0xffffu) == 0;
}

int Red(std::uint32_t pixel)
{
    return int((pixel >> 16) & 0xff);
}

// The block's flat top: level 200 in the light that falls on flat ground, 0.81 of full light;
// its slopes and the ground of level 100 take other greys.
bool IsBlockTop(std::uint32_t pixel)
{
    return IsGrey(pixel) && std::abs(Red(pixel) - 162) <= 1;
}

// The centre of the pixels that show the block's top; (-1, -1) when none does.
QPointF BlockCentre(const Picture &picture)
{
    double x = 0, y = 0;
    int count = 0;
    for (int row = 0; row < picture.height; ++row) {
        for (int column = 0; column < picture.width; ++column) {
            if (IsBlockTop(picture.at(column, row))) {
                x += column + 0.5;
                y += row + 0.5;
                ++count;
            }
        }
    }
    return count ? QPointF(x / count, y / count) : QPointF(-1, -1);
}

// Where the camera puts a point of the grid at a height, a block's top by default.
QPointF Projected(LandscapeRenderer &renderer, const LandscapeView &view, double column, double row,
    double height = 200 / 4.0, int width = Width, int frameHeight = Height)
{
    const LandscapeCamera camera = renderer.camera(view, width, frameHeight);
    double x = 0, y = 0, depth = 0;
    const bool inFront = camera.project({ column, (Side - 1) - row, height }, x, y, depth);
    return inFront ? QPointF(x, y) : QPointF(-1, -1);
}

bool Near(QPointF a, QPointF b, double pixels)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y()) <= pixels;
}

} // namespace

Q_DECLARE_METATYPE(HeightGrid)

class TestLandscapeRenderer : public QObject
{
    Q_OBJECT

private slots:
    void blockWhereTheCameraSays_data()
    {
        QTest::addColumn<int>("left"); // the block's western column
        QTest::addColumn<int>("top"); // its northern row
        QTest::addColumn<double>("turn");
        QTest::addColumn<bool>("onTheRight");
        QTest::newRow("east, seen from the south") << 44 << 28 << 0.0 << true;
        QTest::newRow("west, seen from the south") << 12 << 28 << 0.0 << false;
        QTest::newRow("east, seen from the north") << 44 << 28 << 180.0 << false;
        QTest::newRow("south, seen from the west") << 28 << 48 << 90.0 << true;
        QTest::newRow("north, seen from the west") << 28 << 8 << 90.0 << false;
    }

    // The block shows where the camera projects it, on the side where it lies seen from there.
    void blockWhereTheCameraSays()
    {
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(double, turn);
        QFETCH(bool, onTheRight);
        LandscapeRenderer renderer(Grid(Side, Side, Block(left, top, 9)));
        const LandscapeView view = Turn(turn);
        const QPointF shown = BlockCentre(Render(renderer, view));
        const QPointF projected = Projected(renderer, view, left + 4, top + 4);
        QVERIFY2(Near(shown, projected, 1.5),
            qPrintable(QStringLiteral("shown at %1, %2; projected at %3, %4")
                           .arg(shown.x())
                           .arg(shown.y())
                           .arg(projected.x())
                           .arg(projected.y())));
        QCOMPARE(shown.x() > Width / 2.0 + 20, onTheRight);
        QCOMPARE(shown.x() < Width / 2.0 - 20, !onTheRight);
    }

    // A terrain mirrored east to west puts the block at the mirrored place of the picture; one
    // nearer the camera shows lower in it.
    void mirroredTerrainMirrorsTheBlock()
    {
        const QPointF east = BlockCentre(Render(Grid(Side, Side, Block(44, 28, 9))));
        const QPointF west = BlockCentre(Render(Grid(Side, Side, Block(Side - 44 - 9, 28, 9))));
        QVERIFY(east.x() > 0 && west.x() > 0);
        QVERIFY(std::abs(east.x() + west.x() - Width) < 1.5);
        QVERIFY(std::abs(east.y() - west.y()) < 1.5);
        const QPointF nearer = BlockCentre(Render(Grid(Side, Side, Block(44, 48, 9))));
        QVERIFY(nearer.y() > east.y() + 10);
    }

    // A ridge of level 250 between the camera and the block hides it; seen from the other side
    // the block is in front of the ridge and shows.
    void ridgeHidesTheBlock()
    {
        const auto ridge = [](int, int r) { return r >= 40 && r < 44 ? 250 : 100; };
        const HeightGrid grid = Grid(Side, Side, Block(28, 30, 9, ridge));
        QCOMPARE(BlockCentre(Render(grid, Turn(0, 20))), QPointF(-1, -1));
        QVERIFY(BlockCentre(Render(grid, Turn(180, 20))).x() > 0);
        // Without the ridge the same camera sees it.
        QVERIFY(BlockCentre(Render(Grid(Side, Side, Block(28, 30, 9)), Turn(0, 20))).x() > 0);
    }

    void waterFollowsTheLevel_data()
    {
        QTest::addColumn<int>("waterLevel");
        QTest::addColumn<bool>("groundFlooded");
        QTest::addColumn<bool>("blockFlooded");
        QTest::newRow("below the ground") << 99 << false << false;
        // A point whose level equals the water's is under water, as in the viewer.
        QTest::newRow("at the ground's level") << 100 << true << false;
        QTest::newRow("at the top") << 255 << true << true;
    }

    // Flooded points are drawn in the water's tint; the sky stays above the skyline.
    void waterFollowsTheLevel()
    {
        QFETCH(int, waterLevel);
        QFETCH(bool, groundFlooded);
        QFETCH(bool, blockFlooded);
        LandscapeRenderer renderer(Grid(Side, Side, Block(28, 28, 9)));
        renderer.setWaterLevel(waterLevel);
        const Picture picture = Render(renderer, Turn(0));
        // The ground in front of the block, and the block's top centre, where the water is
        // drawn when it stands higher.
        const double water = waterLevel / 4.0;
        const QPointF near = Projected(renderer, Turn(0), 32, 50, std::max(100 / 4.0, water));
        const QPointF block = Projected(renderer, Turn(0), 32, 32, std::max(200 / 4.0, water));
        const auto flooded = [&](QPointF at) {
            const std::uint32_t pixel = picture.at(int(at.x()), int(at.y()));
            return picture.ground(int(at.x()), int(at.y())) && !IsGrey(pixel);
        };
        QCOMPARE(flooded(near), groundFlooded);
        QCOMPARE(flooded(block), blockFlooded);
        for (int x = 0; x < Width; ++x)
            QVERIFY(!picture.ground(x, 0));
        if (waterLevel == 255) {
            for (int i = 0; i < Width * Height; ++i)
                QVERIFY(picture.inverseDepths[std::size_t(i)] == 0
                    || !IsGrey(picture.pixels[std::size_t(i)]));
        }
    }

    void waterTintFollowsScaledWater_data()
    {
        QTest::addColumn<int>("waterLevel");
        QTest::addColumn<bool>("sameTint");
        // Scaled, the tint's whole range spans the levels up to the water's, so a point halfway
        // down is lighter than its own level's tint; at the top level the two scales are one.
        QTest::newRow("halfway") << 200 << false;
        QTest::newRow("at the top") << 255 << true;
    }

    // The flooded ground is tinted as the viewer tints it, with Scaled Water on or off.
    void waterTintFollowsScaledWater()
    {
        QFETCH(int, waterLevel);
        QFETCH(bool, sameTint);
        const auto groundPixel = [&](bool scaled) {
            LandscapeRenderer renderer(Grid(Side, Side, Block(28, 28, 9)));
            renderer.setWaterLevel(waterLevel);
            renderer.setScaledWater(scaled);
            const Picture picture = Render(renderer, Turn(0));
            const QPointF near = Projected(renderer, Turn(0), 32, 50, waterLevel / 4.0);
            return picture.at(int(near.x()), int(near.y()));
        };
        const std::uint32_t scaled = groundPixel(true);
        const std::uint32_t own = groundPixel(false);
        QVERIFY(!IsGrey(scaled));
        QVERIFY(!IsGrey(own));
        if (sameTint)
            QCOMPARE(own, scaled);
        else
            QVERIFY((own & 0xff) < (scaled & 0xff));
    }

    // Turned by 180°, the outline of a terrain that is the same to the north and to the south
    // is the mirror image of the first; the east–west ridge makes it no mirror of itself.
    void turningHalfwayMirrors()
    {
        const HeightGrid grid = Grid(Side, Side,
            [](int c, int r) { return c > 40 ? 100 + std::min(r, Side - 1 - r) * 4 : 100; });
        const Picture south = Render(grid, Turn(0));
        const Picture north = Render(grid, Turn(180));
        int differ = 0, asymmetric = 0;
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                differ += south.ground(x, y) != north.ground(Width - 1 - x, y);
                asymmetric += south.ground(x, y) != south.ground(Width - 1 - x, y);
            }
        }
        QVERIFY2(differ < Width * Height / 500, qPrintable(QString::number(differ)));
        QVERIFY(asymmetric > Width * Height / 50);
    }

    void oddTerrainsDrawWithoutFault_data()
    {
        QTest::addColumn<HeightGrid>("grid");
        QTest::newRow("no points") << HeightGrid();
        QTest::newRow("one point") << Grid(1, 1, [](int, int) { return 128; });
        QTest::newRow("one row") << Grid(9, 1, [](int c, int) { return c * 20; });
        QTest::newRow("one column") << Grid(1, 9, [](int, int r) { return r * 20; });
        QTest::newRow("constant") << Grid(17, 17, [](int, int) { return 77; });
        QTest::newRow("no data at all") << Grid(5, 5, [](int, int) { return -1; });
        QTest::newRow("one point of data")
            << Grid(5, 5, [](int c, int r) { return c == 2 && r == 2 ? 9 : -1; });
    }

    // Every pixel is drawn, as sky where there is no ground, from any side.
    void oddTerrainsDrawWithoutFault()
    {
        QFETCH(HeightGrid, grid);
        LandscapeRenderer renderer(grid);
        for (const double turn : { 0.0, 135.0 }) {
            for (const double tilt : { MinTilt, MaxTilt }) {
                const Picture picture = Render(renderer, Turn(turn, tilt));
                QVERIFY(std::find(picture.pixels.begin(), picture.pixels.end(), Unwritten)
                    == picture.pixels.end());
            }
        }
    }

    // Points without data are left out: seen from above, the sky shows through the hole, and
    // the ground around it is drawn.
    void noDataLeavesAHole()
    {
        LandscapeRenderer renderer(Grid(Side, Side, [](int c, int r) {
            return std::abs(c - 32) <= 6 && std::abs(r - 32) <= 6 ? -1 : 100;
        }));
        const LandscapeView above = Turn(0, MaxTilt);
        const Picture picture = Render(renderer, above);
        const LandscapeCamera camera = renderer.camera(above, Width, Height);
        double x = 0, y = 0, depth = 0;
        QVERIFY(camera.project({ 32, 32, 25 }, x, y, depth));
        QVERIFY(!picture.ground(int(x), int(y)));
        QVERIFY(camera.project({ 20, 32, 25 }, x, y, depth));
        QVERIFY(picture.ground(int(x), int(y)));
    }

    // A frame of twice the pixels each way shows the same picture at twice the size: the camera
    // fits the terrain to the frame, not to a number of pixels.
    void twiceThePixels()
    {
        LandscapeRenderer renderer(Grid(Side, Side, Block(44, 28, 9)));
        const QPointF single = BlockCentre(Render(renderer, Turn(30)));
        const QPointF twice = BlockCentre(Render(renderer, Turn(30), 2 * Width, 2 * Height));
        QVERIFY(single.x() > 0);
        QVERIFY(Near(twice, single * 2, 2));
    }

    // A still frame takes about a cell per pixel; a draft fewer, for a frame that moves.
    void draftsTakeFewerCells()
    {
        LandscapeRenderer renderer(
            Grid(513, 513, [](int c, int r) { return (c * 7 + r * 3) % 256; }));
        std::vector<std::uint32_t> pixels(std::size_t(Width * Height));
        renderer.render({}, { pixels.data(), Width, Height, Width }, FrameQuality::Full);
        const int full = renderer.lastStep();
        renderer.render({}, { pixels.data(), Width, Height, Width }, FrameQuality::Draft);
        QVERIFY(full > 1);
        QVERIFY(renderer.lastStep() > full);
    }
};

QTEST_MAIN(TestLandscapeRenderer)
#include "tst_landscaperenderer.moc"
