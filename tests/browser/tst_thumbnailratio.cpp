#include "browser/MainForm.h"

#include "browser/GridGeometry.h"
#include "terrain/GridSampler.h"
#include "terrain/TerrainData.h"
#include "tests/browser/MainFormSandbox.h"
#include "tests/common/BrowserWindow.h"
#include "tests/common/TerrainFolders.h"

#include <QTest>

using namespace fixtures;

// Thumbnails on a screen of any device pixel ratio: CTest runs this once as it is and once with
// QT_SCALE_FACTOR=2. Each is drawn at the device pixels it covers and still fills 64 × 64 logical
// pixels of its cell.
class TestThumbnailRatio : public QObject, private MainFormSandbox
{
    Q_OBJECT

    static qreal Ratio() { return qApp->devicePixelRatio(); }
    static int Side() { return DevicePixels(ThumbnailSize, Ratio()); }
    static int Level(int column) { return column % 2 ? 200 : 40; }

private slots:
    void init() { startTest(); }
    void cleanup() { endTest(); }

    void drawnAtDevicePixels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("columns");

        QTest::newRow("ter, 128 columns")
            << "striped.ter"
            << TerrainBytes(
                   128, 128, [](int, int column) { return ElevationOfLevel(Level(column)); })
            << 128;
        QByteArray raw(257 * 257, 0);
        for (int i = 0; i < raw.size(); ++i)
            raw[i] = char(Level(i % 257));
        QTest::newRow("raw, 257 columns") << "striped.raw" << raw << 257;
    }

    void drawnAtDevicePixels()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(int, columns);
        const QString folder = MakeFolder("striped", { { name, bytes } });
        auto form = Open();
        QVERIFY(ListFolder(*form, folder, 1));
        const QImage thumbnail = form->Thumbnails().image(0);

        QCOMPARE(thumbnail.size(), QSize(Side(), Side()));
        QCOMPARE(thumbnail.devicePixelRatio(), Ratio());
        QCOMPARE(thumbnail.deviceIndependentSize(), QSizeF(64, 64));
        // Each device pixel shows the column under its centre; at ratio 1 that is every other
        // column of the 128, all at one level.
        for (int y = 0; y < Side(); y += 9) {
            for (int x = 0; x < Side(); ++x)
                QCOMPARE(qGray(thumbnail.pixel(x, y)), Level(NearestSource(x, Side(), columns)));
        }
    }

    void cellShowsThumbnailAtLogicalSize()
    {
        const QString folder
            = MakeFolder("cell", { { "a.ter", TerrainBytes(128, 128, [](int, int column) {
                                        return ElevationOfLevel(Level(column));
                                    }) } });
        auto form = Open();
        QVERIFY(ListFolder(*form, folder, 1));
        const QImage thumbnail = form->Thumbnails().image(0);
        const QImage shot = BrowserGrid(*form)->viewport()->grab().toImage();
        QCOMPARE(shot.devicePixelRatio(), Ratio());

        // The picture's top-left corner is 16 logical pixels in and 2 down, and it ends 64
        // logical pixels on: every device pixel of it is shown, unscaled.
        const int left = DevicePixels(16, Ratio());
        const int top = DevicePixels(2, Ratio());
        for (int y = 0; y < Side(); y += 7) {
            for (int x = 0; x < Side(); ++x)
                QCOMPARE(qRed(shot.pixel(left + x, top + y)), qGray(thumbnail.pixel(x, y)));
        }
        const QRgb past = shot.pixel(left + Side(), top + Side() / 2);
        QVERIFY(qRed(past) != 40 && qRed(past) != 200);
    }
};

QTEST_MAIN(TestThumbnailRatio)
#include "tst_thumbnailratio.moc"
