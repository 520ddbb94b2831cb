#include "tests/viewer/ViewerSandbox.h"

#include "terrain/GridSampler.h"
#include "viewer/ViewerReadout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace fixtures;

// The viewer on a screen of any device pixel ratio: CTest runs this once as it is and once with
// QT_SCALE_FACTOR=2. The picture is drawn at the device pixels it covers; the readouts stay in
// terrain points as at ratio 1.
class TestViewerRatio : public QObject, private ViewerSandbox
{
    Q_OBJECT

    static qreal Ratio() { return qApp->devicePixelRatio(); }
    static int Side() { return DevicePixels(PreviewSide, Ratio()); }

    // A 513 × 513 terrain of smooth slopes across its columns: one level a point, turning every
    // 100 points. (Its rows are alike: drawn from the bottom up, 514 rows from 513 do not meet
    // 257 rows from 513 at the top-left device pixel of each logical one.)
    static QByteArray SlopesTer()
    {
        const auto tent = [](int t) { return std::abs(t % 200 - 100); };
        return TerrainBytes(
            513, 513, [&](int, int column) { return ElevationOfLevel(60 + tent(column)); }, -1, 40,
            0);
    }

private slots:
    void initTestCase() { startTestCase(); }
    void init() { startTest(); }
    void cleanup() { endTest(); }

    void pictureCoversDevicePixels()
    {
        Store(StoredOptions { 0, false, false, true });
        auto f = make();
        f->viewer.LoadTerrain(file("Striped.ter", StripedTer()));
        QVERIFY(f->showAndWait());

        QCOMPARE(f->box()->size(), QSize(257, 257));
        const QImage shown = f->shown();
        QCOMPARE(shown.size(), QSize(Side(), Side()));
        QCOMPARE(shown.size(), (QSizeF(257, 257) * Ratio()).toSize());
    }

    void alternatingColumns()
    {
        Store(StoredOptions { 0, false, false, true });
        auto f = make();
        f->viewer.LoadTerrain(file("Striped.ter", StripedTer()));
        QVERIFY(f->showAndWait());
        const QImage shown = f->shown();

        // Each device pixel shows the column under its centre.
        for (int y = 0; y < shown.height(); y += 37) {
            for (int x = 0; x < shown.width(); ++x) {
                const int column = NearestSource(x, Side(), 513);
                QCOMPARE(qRed(shown.pixel(x, y)), column % 2 ? 180 : 60);
            }
        }
        if (Ratio() == 1) {
            // 257 pixels take every other column: the same level throughout.
            QCOMPARE(qRed(shown.pixel(1, 100)), 60);
        } else {
            QCOMPARE(qRed(shown.pixel(0, 100)), 60);
            QCOMPARE(qRed(shown.pixel(1, 100)), 180);
        }
    }

    void readoutsAsAtRatio1_data()
    {
        QTest::addColumn<QPoint>("pointer");
        QTest::newRow("top-left pixel") << QPoint(0, 0);
        QTest::newRow("inside") << QPoint(10, 20);
        QTest::newRow("middle") << QPoint(128, 129);
        QTest::newRow("near the bottom") << QPoint(3, 250);
        QTest::newRow("bottom-right pixel") << QPoint(256, 256);
    }

    void readoutsAsAtRatio1()
    {
        QFETCH(QPoint, pointer);
        Store(StoredOptions {});
        const QString path = file("Gradient.ter", GradientTer(257));
        auto f = make();
        f->viewer.LoadTerrain(path);
        QVERIFY(f->showAndWait());

        // What ratio 1 reads: the same terrain drawn at 257 × 257 pixels.
        Expected atRatio1(path);
        const PointerReadout expected = ReadPointer(pointer, atRatio1.header, atRatio1.base);
        f->moveTo(pointer);
        QCOMPARE(f->panel(0), expected.x);
        QCOMPARE(f->panel(1), expected.y);
        QCOMPARE(f->panel(2), expected.z);
    }

    void reliefShadesSlopesAsAtRatio1()
    {
        Store(StoredOptions { 0, true, true, true });
        const QString path = file("Slopes.ter", SlopesTer());
        auto f = make();
        f->viewer.LoadTerrain(path);
        QVERIFY(f->showAndWait());
        const QImage shown = f->shown();

        // Logical pixel (x, y) at ratio 1 takes the shade of the device pixel in it that shows
        // the same column. Row 0 and the last column are left unshaded at ratio 1.
        const Expected atRatio1(path);
        QCOMPARE(atRatio1.relief.size(), QSize(257, 257));
        QVERIFY(atRatio1.relief.pixel(10, 10) != atRatio1.base.pixel(10, 10));
        int compared = 0;
        for (int x = 0; x < 256; ++x) {
            const int column = NearestSource(x, 257, 513);
            int device = int(std::floor(x * Ratio()));
            while (NearestSource(device, Side(), 513) < column)
                ++device;
            QCOMPARE(NearestSource(device, Side(), 513), column);
            // The neighbour is a whole number of pixels away, about one logical pixel; where 514
            // pixels show one of 513 columns twice, it is not the column that ratio 1 compares.
            const int step = std::max(1, int(std::lround(Ratio())));
            if (NearestSource(device + step, Side(), 513) != NearestSource(x + 1, 257, 513))
                continue;
            ++compared;
            for (int y = 1; y < 257; ++y) {
                QCOMPARE(qRed(shown.pixel(device, int(std::floor(y * Ratio())))),
                    qRed(atRatio1.relief.pixel(x, y)));
            }
        }
        QVERIFY(compared >= 255);
    }
};

QTEST_MAIN(TestViewerRatio)
#include "tst_viewerratio.moc"
