#include "browser/MainForm.h"
#include "sources/SourceThumbnail.h"

#include "heightfield/OtherHeightfields.h"
#include "platform/SystemPaths.h"
#include "tests/browser/MainFormSandbox.h"
#include "tests/common/BrowserWindow.h"
#include "tests/common/TerrainFolders.h"
#include "tests/heightfield/GdalFixtures.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

using namespace fixtures;
using gdalfixtures::Raster;

namespace {

// One file to write: its name, which also picks the suffix and names the test row, the GDAL
// driver, the grid and the driver's creation options. The pointers refer to string literals, so
// nothing has to be freed.
struct GdalFile
{
    const char *name;
    const char *driver;
    Raster raster;
    QStringList options;
};

Raster Typed(GDALDataType type, int bands = 1)
{
    Raster raster;
    raster.type = type;
    raster.bands = bands;
    return raster;
}

// Marks each diagonal whose row and column add up to a multiple of 7 as having no data. Row 3,
// column 4 gives 7 and so -9999; row 2, column 3 gives 5 and so 2 × 2.5 - 3 = 2. Were the marker
// taken for an elevation, the range would reach down to -9999 and the real heights would crowd
// into the brightest greys.
Raster WithNoData()
{
    Raster raster = Typed(GDT_Float32);
    raster.hasNoData = true;
    raster.noData = -9999;
    raster.elevation = [](int row, int column) {
        return (row + column) % 7 == 0 ? -9999.0 : row * 2.5 - column;
    };
    return raster;
}

// A single band of 16 bits is what makes grey16.png a heightfield, while grey8.png with its 8 bits
// counts as a picture. Row 2, column 3 holds 1000 + 74 + 33 = 1107.
Raster UInt16()
{
    Raster raster = Typed(GDT_UInt16);
    raster.elevation = [](int row, int column) { return 1000 + row * 37 + column * 11; };
    return raster;
}

// An SRTM tile of 3 arc-seconds: 1201 × 1201 points from 45° N, 6° E to 46° N, 7° E.
Raster SrtmTile()
{
    Raster raster;
    raster.width = raster.height = 1201;
    raster.pixelSize = 1.0 / 1200;
    raster.reference = "EPSG:4326";
    // The origin is the outer corner of the first pixel, while the tile's points lie at pixel
    // centres, hence half a step west and north. The first point then falls on 6° E and the last,
    // 1200 steps on, on 7° E, in line with the south-west corner that the name N45E006.hgt states.
    raster.originX = 6 - 0.5 / 1200;
    raster.originY = 46 + 0.5 / 1200;
    // Runs from -8400 at row 0, column 1200 to 24000 at row 1200, column 0, which fits the signed
    // 16 bits of the format.
    raster.elevation = [](int row, int column) { return row * 20 - column * 7; };
    return raster;
}

Raster Spaced()
{
    Raster raster;
    raster.pixelSize = 30;
    return raster;
}

// The heightfields that the option lists, one per format, as GDAL's drivers write them.
const QList<GdalFile> &Heightfields()
{
    // Built on first use and shared by reference afterwards. A format added here also needs its
    // name in listing_data(), at its place in the order, and raises the count of 9 that
    // thumbnailIsGdalsNearestRead() waits for: these seven plus a.ter and b.raw.
    static const QList<GdalFile> files {
        { "dem.tif", "GTiff", Raster(), {} },
        { "Float.TIFF", "GTiff", WithNoData(), { "TILED=YES", "BLOCKXSIZE=16", "BLOCKYSIZE=16" } },
        { "grey16.png", "PNG", UInt16(), {} },
        { "grid.asc", "AAIGrid", Spaced(), {} },
        { "vtp.bt", "BT", Spaced(), {} },
        { "N45E006.hgt", "SRTMHGT", SrtmTile(), {} },
        { "esri.bil", "EHdr", Raster(), {} },
    };
    return files;
}

// Files with candidate names that hold no heightfield.
const QList<GdalFile> &Pictures()
{
    // Three bands at either depth, or one band of 8 bits. The suffixes match those of real
    // heightfields, so the browser has to look inside to tell them apart.
    static const QList<GdalFile> files {
        { "photo.png", "PNG", Typed(GDT_Byte, 3), {} },
        { "grey8.png", "PNG", Typed(GDT_Byte), {} },
        { "rgb.tif", "GTiff", Typed(GDT_UInt16, 3), {} },
    };
    return files;
}

} // namespace

class TestBrowserOtherHeightfields : public QObject, private MainFormSandbox
{
    Q_OBJECT

private slots:
    void initTestCase() { gdalfixtures::SetUp(); }
    void init() { startTest(); }
    void cleanup() { endTest(); }

    void itemSitsAfterRawFiles();
    void storedValue_data();
    void storedValue();
    void listing_data();
    void listing();
    void shortcutTogglesAndRelists();
    void thumbnailIsGdalsNearestRead_data();
    void thumbnailIsGdalsNearestRead();
    void terragenIsOfferedForOtherFormats();
    void unreadableFileGetsTheErrorThumbnail();
    void namedFileIsShownWhateverTheOptions_data();
    void namedFileIsShownWhateverTheOptions();

private:
    // a.ter, b.raw, the heightfields, the pictures, and a FIFO named like a GeoTIFF where the
    // system has FIFOs.
    void MakeMixedFolder(QString &folder)
    {
        // The path goes out through the parameter because the check macros return without a value,
        // which a function returning QString could not do. A failed check leaves this helper but
        // not the test that called it.
        folder
            = MakeFolder("mixed", { { "a.ter", UniformTerrain(10) }, { "b.raw", UniformRaw(20) } });
        const QDir dir(folder);
        for (const GdalFile &file : Heightfields() + Pictures())
            QVERIFY2(gdalfixtures::Write(
                         dir.filePath(file.name), file.driver, file.raster, file.options),
                file.name);
#ifndef Q_OS_WIN
        // Opening a FIFO for reading blocks until something opens it for writing, so a listing
        // that tried to read pipe.tif would hang. Its name is in neither row of listing_data().
        QCOMPARE(mkfifo(QFile::encodeName(dir.filePath("pipe.tif")).constData(), 0600), 0);
#endif
    }

    // The values a closed browser leaves, with ShowOther on (1), off (0) or not stored (-1).
    static void StoreShowOther(int on, bool showRaw = true)
    {
        WriteSettings([&](TRegistry &registry) {
            registry.WriteString("LastDir", RootFolder());
            registry.WriteBool("ShowRaw", showRaw);
            registry.WriteBool("FlipVert", true);
            for (const char *name : { "x", "y" })
                registry.WriteInteger(name, 0);
            registry.WriteInteger("Width", 529);
            registry.WriteInteger("Height", 424);
            registry.WriteInteger("TreeWidth", 201);
            if (on >= 0)
                registry.WriteBool("ShowOther", on == 1);
        });
    }
};

void TestBrowserOtherHeightfields::itemSitsAfterRawFiles()
{
    auto form = Open();
    QAction *item = Action(*form, "pmiShowOther");
    QVERIFY(item);
    QCOMPARE(item->text(), QString("Other &Heightfields"));
    QCOMPARE(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));
    QVERIFY(item->isCheckable());
    QVERIFY(!item->isChecked());
    const QList<QAction *> items = form->findChild<QMenu *>("pmuThumbs")->actions();
    // A menu holds a submenu as an action, so the Raw Files submenu is looked up through its
    // menuAction().
    const qsizetype raw = items.indexOf(form->findChild<QMenu *>("pmiRawFiles")->menuAction());
    QVERIFY(raw >= 0);
    // value() yields a null pointer past the end of the list, so a missing item fails the
    // comparison instead of reading out of range.
    QCOMPARE(items.value(raw + 1), item);
}

void TestBrowserOtherHeightfields::storedValue_data()
{
    QTest::addColumn<int>("stored"); // -1: no value
    QTest::addColumn<bool>("checked");
    QTest::newRow("absent") << -1 << false;
    QTest::newRow("off") << 0 << false;
    QTest::newRow("on") << 1 << true;
}

// Read when the window is made, absent meaning off; written at close, after TreeWidth.
void TestBrowserOtherHeightfields::storedValue()
{
    QFETCH(int, stored);
    QFETCH(bool, checked);
    StoreShowOther(stored);
    auto form = Open();
    QVERIFY(boxes.isEmpty());
    QCOMPARE(Action(*form, "pmiShowOther")->isChecked(), checked);

    // Flipping the item first makes the value expected after closing differ from the stored one: a
    // stored 1 must come back as false. A value merely left over from before would fail.
    Action(*form, "pmiShowOther")->trigger();
    form->close();
    TRegistry registry;
    QVERIFY(registry.OpenKey(OrvanelKey, false));
    QVERIFY(registry.ValueExists("ShowOther"));
    QCOMPARE(registry.ReadBool("ShowOther"), !checked);
}

void TestBrowserOtherHeightfields::listing_data()
{
    QTest::addColumn<bool>("showOther");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("off") << false << QStringList { "a.ter", "b.raw" };
    // The order ignores case: Float.TIFF stands between esri.bil and grey16.png, where a
    // case-sensitive sort would put it at the top.
    QTest::newRow("on") << true
                        << QStringList { "a.ter", "b.raw", "dem.tif", "esri.bil", "Float.TIFF",
                               "grey16.png", "grid.asc", "N45E006.hgt", "vtp.bt" };
}

void TestBrowserOtherHeightfields::listing()
{
    QFETCH(bool, showOther);
    QFETCH(QStringList, names);
    QString folder;
    MakeMixedFolder(folder);
    StoreShowOther(showOther ? 1 : 0);
    auto form = Open();
    QVERIFY(ListFolder(*form, folder, int(names.size())));
    QCOMPARE(Names(*form), names);
    QCOMPARE(Panel(*form, 1), QString("%1 Terrains").arg(names.size()));
}

void TestBrowserOtherHeightfields::shortcutTogglesAndRelists()
{
    const QString folder = MakeFolder("toggle", { { "a.ter", UniformTerrain(10) } });
    QVERIFY(gdalfixtures::Write(QDir(folder).filePath("b.tif"), "GTiff", Raster()));
    auto form = Open();
    // One entry although b.tif is already there, because other heightfields are off until switched
    // on.
    QVERIFY(ListFolder(*form, folder, 1));
    BrowserGrid(*form)->setFocus();

    QTest::keyClick(BrowserGrid(*form), Qt::Key_H, Qt::ControlModifier);
    QVERIFY(Action(*form, "pmiShowOther")->isChecked());
    QCOMPARE(Names(*form), (QStringList { "a.ter", "b.tif" }));
    QCOMPARE(Panel(*form, 1), QString("2 Terrains"));

    // Enabled whichever entry is selected.
    QTest::keyClick(BrowserGrid(*form), Qt::Key_Right);
    // Entry 1 is b.tif, the very entry that the second Ctrl+H takes off the list.
    QCOMPARE(form->SelectedIndex(), 1);
    QTest::keyClick(BrowserGrid(*form), Qt::Key_H, Qt::ControlModifier);
    QVERIFY(!Action(*form, "pmiShowOther")->isChecked());
    QCOMPARE(Names(*form), QStringList { "a.ter" });
    QCOMPARE(Panel(*form, 1), QString("1 Terrains"));
}

void TestBrowserOtherHeightfields::thumbnailIsGdalsNearestRead_data()
{
    QTest::addColumn<QString>("name");
    for (const GdalFile &file : Heightfields())
        QTest::newRow(file.name) << QString(file.name);
}

// Each pixel is the grey level of GDAL's own nearest-neighbour read of the file at 64 × 64,
// stretched over the band's true range; points without data in their own colour.
void TestBrowserOtherHeightfields::thumbnailIsGdalsNearestRead()
{
    QFETCH(QString, name);
    QString folder;
    MakeMixedFolder(folder);
    StoreShowOther(1);
    auto form = Open();
    QVERIFY(ListFolder(*form, folder, 9));
    const qsizetype index = Names(*form).indexOf(name);
    QVERIFY(index >= 0);
    const QImage thumbnail = form->Thumbnails().image(int(index));
    QCOMPARE(thumbnail.size(), QSize(64, 64));

    const std::vector<double> points = gdalfixtures::NearestRead(form->Files().at(index), 64, 64);
    QCOMPARE(points.size(), size_t(64 * 64));
    const Raster raster = [&] {
        for (const GdalFile &file : Heightfields())
            if (name == file.name)
                return file.raster;
        return Raster();
    }();
    // Exact comparison works here: -9999 has an exact Float32 form, and a nearest-neighbour read
    // copies points without blending them.
    const auto isNoData = [&](double e) { return raster.hasNoData && e == raster.noData; };
    // The true range, which thumbnail, viewer and information share.
    HeightfieldInfo info;
    // The range comes from the whole file, not from the 4096 points read above, which can miss the
    // extremes. Of the 1201 rows of the SRTM tile they take about one in 19.
    QVERIFY(ReadOtherHeightfieldInfo(form->Files().at(index), info));
    const double minimum = info.minimum, maximum = info.maximum;
    QVERIFY(maximum > minimum);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const double e = points[size_t(y * 64 + x)];
            // With a range of -100 to 100, an elevation of 0 gives 255 × 100 / 200 = 127.5,
            // rounded to 128 and written to all three channels as 0x808080. Rounding comes before
            // the cast, which would otherwise cut the value down to 127.
            const int level = int(
                std::clamp(std::nearbyint(255 * (e - minimum) / (maximum - minimum)), 0.0, 255.0));
            const QRgb expected = isNoData(e) ? NoDataRgb : level * 0x010101u;
            // The alpha byte is masked off because the expected colour carries none.
            const QRgb pixel = thumbnail.pixel(x, y) & 0xffffffu;
            // Compared by hand so that a failure names the pixel and shows both colours as six hex
            // digits.
            if (pixel != expected)
                QFAIL(qPrintable(QString("(%1, %2): %3, not %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(pixel, 6, 16, QLatin1Char('0'))
                                     .arg(expected, 6, 16, QLatin1Char('0'))));
        }
    }
}

void TestBrowserOtherHeightfields::terragenIsOfferedForOtherFormats()
{
    // Terragen is handed another heightfield written as a terrain; a raw heightmap goes there
    // only through Save as Terrain.
    const QString folder = MakeFolder("terragen", { { "a.raw", UniformRaw(10) } });
    QVERIFY(gdalfixtures::Write(QDir(folder).filePath("b.tif"), "GTiff", Raster()));
    StoreShowOther(1);
    auto form = Open();
    QVERIFY(ListFolder(*form, folder, 2));
    DrawGrid *grid = BrowserGrid(*form);
    grid->setFocus();
    QMenu *popup = form->findChild<QMenu *>("pmuThumbs");

    QCOMPARE(form->SelectedIndex(), 0);
    emit popup->aboutToShow();
    QVERIFY(!Action(*form, "pmiLoadWithTg")->isEnabled());
    QTest::keyClick(grid, Qt::Key_Right);
    QCOMPARE(form->SelectedIndex(), 1);
    emit popup->aboutToShow();
    QVERIFY(Action(*form, "pmiLoadWithTg")->isEnabled());
}

// A listed heightfield that turns out unreadable (cut short after it was listed) shows "Error
// reading" / "terrain file" on white, not a picture of a flat terrain.
void TestBrowserOtherHeightfields::unreadableFileGetsTheErrorThumbnail()
{
    const QString folder = MakeFolder("cut", {});
    Raster raster;
    // 40000 points, so the 30000 bytes left by the cut cannot hold even one byte for each. The
    // file keeps enough of its start to be listed. whole.tif holds the same grid uncut, as the
    // control.
    raster.width = raster.height = 200;
    QVERIFY(gdalfixtures::Write(QDir(folder).filePath("cut.tif"), "GTiff", raster));
    QVERIFY(gdalfixtures::Write(QDir(folder).filePath("whole.tif"), "GTiff", raster));
    QVERIFY(QFile::resize(QDir(folder).filePath("cut.tif"), 30000));
    StoreShowOther(1);
    auto form = Open();
    QVERIFY(ListFolder(*form, folder, 2));
    QCOMPARE(Names(*form), (QStringList { "cut.tif", "whole.tif" }));

    // Drawn at the window's own pixel ratio, as the size in device pixels depends on it. Both
    // sides are then brought to one format, since QImage treats pictures of different formats as
    // unequal.
    const QImage error = ErrorThumbnail(form->devicePixelRatioF());
    const QImage cut = form->Thumbnails().image(0).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(cut, error.convertToFormat(QImage::Format_RGB32));
    QVERIFY(form->Thumbnails().image(1).convertToFormat(QImage::Format_RGB32) != cut);
    // White above the first line, text on it.
    const auto dark = [&](int top, int bottom) {
        int count = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < 64; ++x)
                count += qGray(cut.pixel(x, y)) < 128;
        }
        return count;
    };
    // Equality with ErrorThumbnail() would also hold if both pictures were blank, so the text
    // itself is looked for: nothing dark in rows 0 to 9, the first line in rows 10 to 23, the
    // second in rows 24 to 39. The low threshold of 20 pixels leaves room for different fonts.
    QCOMPARE(dark(0, 10), 0);
    QVERIFY(dark(10, 24) > 20);
    QVERIFY(dark(24, 40) > 20);
}

void TestBrowserOtherHeightfields::namedFileIsShownWhateverTheOptions_data()
{
    QTest::addColumn<QString>("named");
    QTest::addColumn<bool>("showRaw");
    QTest::addColumn<bool>("showOther");
    QTest::addColumn<QString>("said"); // the box's text after the file's path, none when shown
    QTest::newRow("a GeoTIFF, other heightfields off")
        << "Gipfel ö 2.tif" << true << false << QString();
    QTest::newRow("a GeoTIFF, other heightfields on")
        << "Gipfel ö 2.tif" << true << true << QString();
    QTest::newRow("a raw heightmap, raw files off")
        << "Gipfel ö 2.raw" << false << false << QString();
    QTest::newRow("a photo") << "photo.png" << true << false
                             << " is not a terrain or a heightfield that Orvanel reads.";
    QTest::newRow("a file that is not there")
        << "Gipfel ö 3.tif" << true << false << " does not exist.";
}

// A file named on the command line is shown and selected, the option that lists files of its kind
// turned on; one that Orvanel cannot show is said so, and no other file of the folder (one of
// its name with another extension) is taken for it.
void TestBrowserOtherHeightfields::namedFileIsShownWhateverTheOptions()
{
    QFETCH(QString, named);
    QFETCH(bool, showRaw);
    QFETCH(bool, showOther);
    QFETCH(QString, said);
    const QString folder = MakeFolder("Höhen",
        { { "Gipfel ö 2.ter", UniformTerrain(10) }, { "Gipfel ö 2.raw", UniformRaw(20) } });
    const QDir dir(folder);
    QVERIFY(gdalfixtures::Write(dir.filePath("Gipfel ö 2.tif"), "GTiff", Raster()));
    QVERIFY(gdalfixtures::Write(dir.filePath("photo.png"), "PNG", Typed(GDT_Byte, 3)));
    StoreShowOther(showOther ? 1 : 0, showRaw);

    auto form = std::make_unique<TfrmMain>();
    const QString path = dir.filePath(named);
    form->ShowFolderOf(path);
    ShowBrowser(*form);
    QTRY_COMPARE(Panel(*form, 0), QDir::toNativeSeparators(folder));
    QTRY_VERIFY(form->Files().size() >= 2);
    if (said.isEmpty()) {
        QVERIFY(boxes.isEmpty());
        QCOMPARE(Names(*form).value(form->SelectedIndex()), named);
        QCOMPARE(form->focusWidget(), BrowserGrid(*form));
        QVERIFY(Action(*form, "pmiShowRaw")->isChecked());
        QCOMPARE(Action(*form, "pmiShowOther")->isChecked(), named.endsWith(".tif") || showOther);
    } else {
        QTRY_COMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, QDir::toNativeSeparators(path) + said);
        QCOMPARE(boxes[0].title, QString("Orvanel"));
        // As for a folder named: the first cell current, the keys left with the tree.
        QCOMPARE(form->SelectedIndex(), 0);
        QVERIFY(form->focusWidget() != BrowserGrid(*form));
        QCOMPARE(Action(*form, "pmiShowRaw")->isChecked(), showRaw);
        QCOMPARE(Action(*form, "pmiShowOther")->isChecked(), showOther);
    }
}

QTEST_MAIN(TestBrowserOtherHeightfields)
#include "tst_browserotherheightfields.moc"
