#include "tests/browser/MainFormSandbox.h"
#include "tests/common/BrowserDriver.h"
#include "tests/common/RenameDriver.h"
#include "tests/common/TerrainFolders.h"
#include "tests/heightfield/GdalFixtures.h"

#include <cpl_vsi.h>
#include <gdal_alg.h>
#include <gdal_utils.h>
#include <ogr_api.h>

#include <QDir>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace fixtures;

namespace {

// How GDAL and OGR read a file of the folder, as any other program opening it would: a raster's
// size, reference system, geotransform and values, a vector dataset's layers with their
// reference systems and feature counts. Empty when neither opens it.
QString AsGdalAndOgrReadIt(const QString &path)
{
    const GdalSession session;
    const GdalDataset dataset(GDALOpenEx(gdalfixtures::GdalName(path).constData(),
        GDAL_OF_RASTER | GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr));
    if (!dataset)
        return {};
    QString read = QString::fromUtf8(GDALGetDriverShortName(GDALGetDatasetDriver(dataset.get())));
    if (GDALGetRasterCount(dataset.get()) > 0) {
        const int width = GDALGetRasterXSize(dataset.get());
        const int height = GDALGetRasterYSize(dataset.get());
        read += QStringLiteral(" %1 x %2, %3, values %4, placed")
                    .arg(width)
                    .arg(height)
                    .arg(QString::fromUtf8(GDALGetProjectionRef(dataset.get())))
                    .arg(GDALChecksumImage(
                        GDALGetRasterBand(dataset.get(), 1), 0, 0, width, height));
        double transform[6] = {};
        if (GDALGetGeoTransform(dataset.get(), transform) == CE_None) {
            for (const double step : transform)
                read += QLatin1Char(' ') + QString::number(step, 'g', 17);
        } else {
            read += QStringLiteral(" nowhere");
        }
    }
    for (int i = 0; i < GDALDatasetGetLayerCount(dataset.get()); ++i) {
        OGRLayerH layer = GDALDatasetGetLayer(dataset.get(), i);
        OGRSpatialReferenceH reference = OGR_L_GetSpatialRef(layer);
        const char *name = reference ? OSRGetName(reference) : nullptr;
        read += QStringLiteral("; layer %1 of %2 features in %3")
                    .arg(QString::fromUtf8(OGR_L_GetName(layer)))
                    .arg(OGR_L_GetFeatureCount(layer, TRUE))
                    .arg(name ? QString::fromUtf8(name) : QStringLiteral("no reference system"));
    }
    return read;
}

// Every file of the folder that GDAL or OGR opens, by name, as it reads it.
QMap<QString, QString> FolderAsRead(const QString &folder)
{
    QMap<QString, QString> read;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        const QString asRead = AsGdalAndOgrReadIt(QDir(folder).filePath(name));
        if (!asRead.isEmpty())
            read.insert(name, asRead);
    }
    return read;
}

gdalfixtures::Raster PlacedRaster()
{
    gdalfixtures::Raster raster;
    raster.pixelSize = 25;
    raster.reference = "EPSG:32632";
    raster.originX = 500000;
    raster.originY = 5200000;
    return raster;
}

// A point shapefile of three features in UTM zone 32N, as OGR writes it: .shp, .shx, .dbf and
// .prj.
bool WriteShapefile(const QString &path)
{
    const GdalSession session;
    const GdalDataset dataset(GDALCreate(GDALGetDriverByName("ESRI Shapefile"),
        gdalfixtures::GdalName(path).constData(), 0, 0, 0, GDT_Unknown, nullptr));
    if (!dataset)
        return false;
    OGRSpatialReferenceH reference = OSRNewSpatialReference(nullptr);
    OSRImportFromEPSG(reference, 32632);
    OGRLayerH layer = GDALDatasetCreateLayer(dataset.get(), "site", reference, wkbPoint, nullptr);
    OSRDestroySpatialReference(reference);
    if (!layer)
        return false;
    for (int i = 0; i < 3; ++i) {
        OGRFeatureH feature = OGR_F_Create(OGR_L_GetLayerDefn(layer));
        OGRGeometryH point = OGR_G_CreateGeometry(wkbPoint);
        OGR_G_SetPoint_2D(point, 0, 500100 + 100 * i, 5199900);
        OGR_F_SetGeometryDirectly(feature, point);
        const bool created = OGR_L_CreateFeature(layer, feature) == OGRERR_NONE;
        OGR_F_Destroy(feature);
        if (!created)
            return false;
    }
    return true;
}

// A grey photo as GDAL's JPEG driver writes it, placed by a world file beside it (ortho.wld).
bool WritePhotoWithWorldFile(const QString &path)
{
    gdalfixtures::Raster photo = PlacedRaster();
    photo.type = GDT_Byte;
    photo.elevation = [](int row, int column) { return (row * 7 + column * 3) % 256; };
    return gdalfixtures::Write(path, "JPEG", photo, { "WORLDFILE=YES" });
}

// An SRTM-3 tile as it is downloaded: 1201 × 1201 big-endian 16-bit elevations, its place in
// its name; zipped, the tile alone in a zip of its name, written by GDAL's own zip writer.
bool WriteSrtmTile(const QString &path, const QString &zipped = {})
{
    QByteArray tile(1201 * 1201 * 2, 0);
    for (int i = 0; i < 1201 * 1201; ++i) {
        const int elevation = 400 + (i / 1201) % 300 + (i % 1201) % 200;
        tile[2 * i] = char(elevation >> 8);
        tile[2 * i + 1] = char(elevation & 0xFF);
    }
    if (zipped.isEmpty())
        return WriteFile(path, tile);
    const QByteArray member = "/vsizip/" + gdalfixtures::GdalName(path) + '/' + zipped.toUtf8();
    VSILFILE *file = VSIFOpenL(member.constData(), "wb");
    if (!file)
        return false;
    const bool written
        = VSIFWriteL(tile.constData(), 1, size_t(tile.size()), file) == size_t(tile.size());
    return VSIFCloseL(file) == 0 && written;
}

// Two adjacent tiles and the VRT mosaic of both, as gdalbuildvrt writes it (names relative to
// the VRT).
bool WriteMosaic(const QString &folder)
{
    gdalfixtures::Raster west = PlacedRaster();
    gdalfixtures::Raster east = PlacedRaster();
    east.originX = west.originX + west.width * west.pixelSize;
    east.elevation = [](int row, int column) { return 1000 + row * 5 + column; };
    const QString tile = QDir(folder).filePath("tile.tif");
    const QString tile2 = QDir(folder).filePath("tile2.tif");
    if (!gdalfixtures::Write(tile, "GTiff", west) || !gdalfixtures::Write(tile2, "GTiff", east))
        return false;
    const QByteArray names[] = { gdalfixtures::GdalName(tile), gdalfixtures::GdalName(tile2) };
    const char *sources[] = { names[0].constData(), names[1].constData() };
    const GdalSession session;
    int usageError = 0;
    const GdalDataset vrt(
        GDALBuildVRT(gdalfixtures::GdalName(QDir(folder).filePath("mosaic.vrt")).constData(), 2,
            nullptr, sources, nullptr, &usageError));
    return vrt != nullptr;
}

} // namespace

// Delete and Rename on heightfields of other formats: a dataset's files go together, and a
// rename that cannot move them all moves none.
class TestHeightfieldCommands : public QObject, private MainFormSandbox
{
    Q_OBJECT

    QString folder;

    // Hidden files are included and the order is by name, so comparing the whole list also catches
    // a file that a command left behind or added.
    QStringList FolderEntries() const
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // a.ter, and x.bil with its .hdr as GDAL's EHdr driver writes them, listed with the option on.
    std::unique_ptr<Browser> OpenDataset()
    {
        folder = MakeFolder("bil", { { "a.ter", UniformTerrain(10) } });
        if (!gdalfixtures::Write(QDir(folder).filePath("x.bil"), "EHdr", gdalfixtures::Raster()))
            return nullptr;
        auto browser = OpenBrowser(folder, 1);
        browser->trigger("pmiShowOther");
        // Three files are on disk but two are listed: x.hdr has no entry of its own. Callers must
        // check for null, since QVERIFY cannot be used in a function that returns a value.
        if (browser->main.Files().size() != 2)
            return nullptr;
        browser->select(1);
        return browser;
    }

    // Writes each dataset georeferenced through the driver of its extension into a folder beside
    // a.ter, lists it with the option on and selects `selected`.
    std::unique_ptr<Browser> OpenDatasets(const QStringList &datasets, const QString &selected)
    {
        folder = MakeFolder("datasets", { { "a.ter", UniformTerrain(10) } });
        gdalfixtures::Raster raster;
        // Pixel size and reference system make the drivers write a .prj beside the data, which the
        // default raster in OpenDataset does not get.
        raster.pixelSize = 25;
        raster.reference = "EPSG:32632";
        for (const QString &name : datasets) {
            const char *driver = name.endsWith(".asc") ? "AAIGrid" : "EHdr";
            if (!gdalfixtures::Write(QDir(folder).filePath(name), driver, raster))
                return nullptr;
        }
        auto browser = OpenBrowser(folder, 1);
        browser->trigger("pmiShowOther");
        // Files() holds paths with native separators, so the path is converted before the search;
        // a dataset that is not listed gives -1 and ends in null below.
        const qsizetype index = browser->main.Files().indexOf(
            QDir::toNativeSeparators(QDir(folder).filePath(selected)));
        // The extra entry is a.ter; headers and projections are not counted.
        if (browser->main.Files().size() != datasets.size() + 1 || index < 0)
            return nullptr;
        browser->select(int(index));
        return browser;
    }

    // The folders of the operations' table, each with a.ter beside its files.
    bool WriteFolder(const QString &kind)
    {
        const auto at = [&](const char *name) { return QDir(folder).filePath(name); };
        if (kind == "shapefile")
            return gdalfixtures::Write(at("site.asc"), "AAIGrid", PlacedRaster())
                && WriteShapefile(at("site.shp"));
        if (kind == "photo") {
            // The GeoTIFF holds no place of its own: GDAL places it by the photo's world file.
            gdalfixtures::Raster unplaced;
            return gdalfixtures::Write(at("ortho.tif"), "GTiff", unplaced)
                && WritePhotoWithWorldFile(at("ortho.jpg"));
        }
        if (kind == "placed photo")
            return gdalfixtures::Write(at("ortho.tif"), "GTiff", PlacedRaster())
                && WritePhotoWithWorldFile(at("ortho.jpg"));
        if (kind == "mosaic")
            return WriteMosaic(folder);
        if (kind == "srtm")
            return WriteSrtmTile(at("N46E007.hgt"));
        if (kind == "zipped srtm")
            return WriteSrtmTile(at("N45E006.hgt.zip"), "N45E006.hgt");
        if (kind == "shared prj")
            return gdalfixtures::Write(at("shared.asc"), "AAIGrid", PlacedRaster())
                && gdalfixtures::Write(at("shared.bil"), "EHdr", PlacedRaster());
        return false;
    }

private slots:
    void initTestCase() { gdalfixtures::SetUp(); }

    void init()
    {
        answerYes = true;
        startTest();
    }
    void cleanup() { endTest(); }

    void deleteRemovesTheDataset()
    {
        auto browser = OpenDataset();
        QVERIFY(browser);
        // Confirms the starting state, so that the check after the delete proves that both files
        // went.
        QCOMPARE(FolderEntries(), (QStringList { "a.ter", "x.bil", "x.hdr" }));

        browser->trigger("pmiDelete");

        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text,
            QString("Are you sure you want permanently to delete 'x.bil' and 'x.hdr'?"));
        QCOMPARE(FolderEntries(), QStringList { "a.ter" });
        QCOMPARE(
            browser->main.Files(), QStringList { QDir::toNativeSeparators(folder + "/a.ter") });
    }

    // The confirmation names every file that goes, and only those: a projection that another
    // dataset of the folder uses stays, unnamed.
    void deleteNamesEveryFileThatGoes_data()
    {
        QTest::addColumn<QStringList>("datasets");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("left");
        // Three names also show how the question joins them: a comma, then 'and' before the last.
        QTest::newRow("with header and projection")
            << QStringList { "site.bil" } << "site.bil"
            << "Are you sure you want permanently to delete 'site.bil', 'site.hdr' and "
               "'site.prj'?"
            << QStringList { "a.ter" };
        // Both datasets have the base name shared and so use the same shared.prj. Deleting the
        // .asc must leave that file for the .bil, so the question names a single file.
        QTest::newRow("projection shared with a .bil")
            << QStringList { "shared.asc", "shared.bil" } << "shared.asc"
            << "Are you sure you want permanently to delete 'shared.asc'?"
            << QStringList { "a.ter", "shared.bil", "shared.hdr", "shared.prj" };
    }

    void deleteNamesEveryFileThatGoes()
    {
        QFETCH(QStringList, datasets);
        QFETCH(QString, selected);
        QFETCH(QString, question);
        QFETCH(QStringList, left);
        auto browser = OpenDatasets(datasets, selected);
        QVERIFY(browser);

        browser->trigger("pmiDelete");

        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].title, QString("Confirm File Delete"));
        QCOMPARE(boxes[0].text, question);
        QCOMPARE(FolderEntries(), left);
    }

    // Nothing but the heightfield goes: the question stays the one for a single file.
    void deleteOfAHeightfieldAlone()
    {
        folder = MakeFolder("alone", { { "a.ter", UniformTerrain(10) } });
        // The default raster has no reference system, so AAIGrid writes x.asc with no .prj; the
        // next line confirms it.
        QVERIFY(gdalfixtures::Write(QDir(folder).filePath("x.asc"), "AAIGrid", {}));
        QCOMPARE(FolderEntries(), (QStringList { "a.ter", "x.asc" }));
        auto browser = OpenBrowser(folder, 1);
        browser->trigger("pmiShowOther");
        QCOMPARE(browser->main.Files().size(), 2);
        browser->select(1);

        browser->trigger("pmiDelete");

        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, QString("Are you sure you want permanently to delete 'x.asc'?"));
        QCOMPARE(FolderEntries(), QStringList { "a.ter" });
    }

    void renameMovesTheDataset()
    {
        auto browser = OpenDataset();
        QVERIFY(browser);
        // The driver answers the rename dialog while trigger runs, so it must exist before that
        // call. The answer is a base name without extension: y gives y.bil and y.hdr.
        RenameDriver driver(browser->rename, [](TfrmRename &) { return QString("y"); });

        browser->trigger("pmiRename");

        QCOMPARE(driver.shown, 1);
        QVERIFY(boxes.isEmpty());
        QCOMPARE(FolderEntries(), (QStringList { "a.ter", "y.bil", "y.hdr" }));
        QCOMPARE(browser->main.Files(),
            (QStringList { QDir::toNativeSeparators(folder + "/a.ter"),
                QDir::toNativeSeparators(folder + "/y.bil") }));
    }

    void renameOntoATakenNameMovesNothing()
    {
        auto browser = OpenDataset();
        QVERIFY(browser);
        // Only the header's new name is taken: the .bil alone must not move.
        QVERIFY(WriteFile(QDir(folder).filePath("y.hdr"), "taken"));
        QStringList answers { "y" };
        // The first showing answers y, which clashes; the second finds the list empty and returns
        // an empty string, which cancels.
        RenameDriver driver(browser->rename,
            [&](TfrmRename &) { return answers.isEmpty() ? QString() : answers.takeFirst(); });

        browser->trigger("pmiRename");

        QCOMPARE(driver.shown, 2); // asked again after the clash, then cancelled
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].title, QString("Error Renaming File"));
        QVERIFY(boxes[0].text.startsWith("Cannot rename x.  A file with the name "));
        // Neither x file moved, and the y.hdr that was in the way is still there.
        QCOMPARE(FolderEntries(), (QStringList { "a.ter", "x.bil", "x.hdr", "y.hdr" }));
        QCOMPARE(browser->main.Files(),
            (QStringList { QDir::toNativeSeparators(folder + "/a.ter"),
                QDir::toNativeSeparators(folder + "/x.bil") }));
    }

    // Delete and Rename in a folder of other programs' files: every dataset GDAL or OGR reads
    // there reads as before, but for the heightfield acted on, which reads as before under its
    // new name, and the mosaics the user agreed to break.
    void folderOperations_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("typed"); // the names typed in turn; then cancelled
        QTest::addColumn<bool>("breakMosaic"); // the answer to a mosaic's question
        QTest::addColumn<QStringList>("titles"); // of the boxes shown, in turn
        QTest::addColumn<QStringList>("after"); // the folder's files but a.ter
        QTest::addColumn<QString>("becomes"); // the selected file's name after; empty: deleted
        QTest::addColumn<QStringList>("broken"); // datasets that no longer read as before

        const QString del = "pmiDelete";
        const QString ren = "pmiRename";
        const QStringList confirm { "Confirm File Delete" };
        const QStringList none;
        const QStringList shapefile { "site.dbf", "site.prj", "site.shp", "site.shx" };
        QTest::newRow("delete an ASCII grid beside a shapefile")
            << "shapefile"
            << "site.asc" << del << none << false << confirm << shapefile << "" << none;
        QTest::newRow("rename an ASCII grid beside a shapefile")
            << "shapefile"
            << "site.asc" << ren << QStringList { "dem" } << false << none
            << QStringList { "dem.asc", "dem.prj" } + shapefile << "dem.asc" << none;

        // GDAL keeps the photo's reference system in its .aux.xml.
        const QStringList photo { "ortho.jpg", "ortho.jpg.aux.xml", "ortho.wld" };
        QTest::newRow("delete a GeoTIFF placed by a photo's world file")
            << "photo"
            << "ortho.tif" << del << none << false << confirm << photo << "" << none;
        QTest::newRow("rename a GeoTIFF placed by a photo's world file")
            << "photo"
            << "ortho.tif" << ren << QStringList { "dem" } << false << none
            << QStringList { "dem.tif", "dem.wld" } + photo << "dem.tif" << none;
        QTest::newRow("rename a placed GeoTIFF beside a photo's world file")
            << "placed photo"
            << "ortho.tif" << ren << QStringList { "dem" } << false << none
            << QStringList { "dem.tif" } + photo << "dem.tif" << none;
        QTest::newRow("delete a placed GeoTIFF beside a photo's world file")
            << "placed photo"
            << "ortho.tif" << del << none << false << confirm << photo << "" << none;

        const QStringList mosaic { "mosaic.vrt", "tile.tif", "tile2.tif" };
        const QStringList mosaicBroken { "mosaic.vrt" };
        QTest::newRow("delete a mosaic's tile, answered no")
            << "mosaic"
            << "tile.tif" << del << none << false << confirm << mosaic << "tile.tif" << none;
        QTest::newRow("delete a mosaic's tile, answered yes")
            << "mosaic"
            << "tile.tif" << del << none << true << confirm + confirm
            << QStringList { "mosaic.vrt", "tile2.tif" } << "" << mosaicBroken;
        QTest::newRow("rename a mosaic's tile, answered no")
            << "mosaic"
            << "tile.tif" << ren << QStringList { "west" } << false
            << QStringList { "Confirm File Rename" } << mosaic << "tile.tif" << none;
        QTest::newRow("rename a mosaic's tile, answered yes")
            << "mosaic"
            << "tile.tif" << ren << QStringList { "west" } << true
            << QStringList { "Confirm File Rename" }
            << QStringList { "mosaic.vrt", "tile2.tif", "west.tif" } << "west.tif" << mosaicBroken;

        const QStringList refused { "Error Renaming File" };
        QTest::newRow("rename an SRTM tile to a name without a place")
            << "srtm"
            << "N46E007.hgt" << ren << QStringList { "alps" } << false << refused
            << QStringList { "N46E007.hgt" } << "N46E007.hgt" << none;
        QTest::newRow("rename an SRTM tile to its name and a word")
            << "srtm"
            << "N46E007.hgt" << ren << QStringList { "alps", "N46E007.alps" } << false << refused
            << QStringList { "N46E007.alps.hgt" } << "N46E007.alps.hgt" << none;
        QTest::newRow("rename an SRTM tile to its name in small letters")
            << "srtm"
            << "N46E007.hgt" << ren << QStringList { "n46e007" } << false << none
            << QStringList { "n46e007.hgt" } << "n46e007.hgt" << none;
        QTest::newRow("delete an SRTM tile")
            << "srtm"
            << "N46E007.hgt" << del << none << false << confirm << none << "" << none;
        QTest::newRow("rename a zipped SRTM tile to another tile's name")
            << "zipped srtm"
            << "N45E006.hgt.zip" << ren << QStringList { "N46E007.hgt" } << false << refused
            << QStringList { "N45E006.hgt.zip" } << "N45E006.hgt.zip" << none;
        QTest::newRow("rename a zipped SRTM tile without .hgt")
            << "zipped srtm"
            << "N45E006.hgt.zip" << ren << QStringList { "N45E006" } << false << refused
            << QStringList { "N45E006.hgt.zip" } << "N45E006.hgt.zip" << none;
        QTest::newRow("rename a zipped SRTM tile to its name and a word")
            << "zipped srtm"
            << "N45E006.hgt.zip" << ren << QStringList { "N45E006.v2.hgt" } << false << none
            << QStringList { "N45E006.v2.hgt.zip" } << "N45E006.v2.hgt.zip" << none;

        const QStringList bil { "shared.bil", "shared.hdr", "shared.prj" };
        QTest::newRow("delete an ASCII grid sharing its .prj with a .bil")
            << "shared prj"
            << "shared.asc" << del << none << false << confirm << bil << "" << none;
        QTest::newRow("rename an ASCII grid sharing its .prj with a .bil")
            << "shared prj"
            << "shared.asc" << ren << QStringList { "dem" } << false << none
            << QStringList { "dem.asc", "dem.prj" } + bil << "dem.asc" << none;
    }

    void folderOperations()
    {
        QFETCH(QString, kind);
        QFETCH(QString, selected);
        QFETCH(QString, command);
        QFETCH(QStringList, typed);
        QFETCH(bool, breakMosaic);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, after);
        QFETCH(QString, becomes);
        QFETCH(QStringList, broken);
        folder = MakeFolder("operations", { { "a.ter", UniformTerrain(10) } });
        QVERIFY(WriteFolder(kind));
        const QMap<QString, QString> before = FolderAsRead(folder);
        QVERIFY2(!before.value(selected).isEmpty(), qPrintable(selected));
        for (const QString &name : broken)
            QVERIFY2(!before.value(name).isEmpty(), qPrintable(name));
        answerer->setAnswer([&](const MessageBoxRequest &request) {
            boxes.append(request);
            if (request.text.contains(".vrt'"))
                return breakMosaic ? QMessageBox::Yes : QMessageBox::No;
            return request.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
        });
        auto browser = OpenBrowser(folder, 1);
        browser->trigger("pmiShowOther");
        const qsizetype index = browser->main.Files().indexOf(
            QDir::toNativeSeparators(QDir(folder).filePath(selected)));
        QVERIFY2(index >= 0, qPrintable(browser->main.Files().join(' ')));
        browser->select(int(index));
        RenameDriver driver(browser->rename,
            [&](TfrmRename &) { return typed.isEmpty() ? QString() : typed.takeFirst(); });

        browser->trigger(command.toLatin1().constData());

        QStringList shown;
        for (const MessageBoxRequest &box : std::as_const(boxes))
            shown << box.title;
        QCOMPARE(shown, titles);
        for (const MessageBoxRequest &box : std::as_const(boxes)) {
            // The mosaic's question names it and the file, with the warning icon; only Yes acts.
            if (box.text.contains(".vrt'")) {
                QVERIFY(box.text.contains("'" + selected + "'"));
                QVERIFY(box.text.contains("'mosaic.vrt'"));
                QCOMPARE(box.icon, QMessageBox::Warning);
                QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No);
                // Enter does not break a mosaic.
                QCOMPARE(box.defaultButton, QMessageBox::No);
            }
        }
        QStringList entries = FolderEntries();
        entries.sort();
        after.append("a.ter");
        after.sort();
        QCOMPARE(entries, after);

        const QMap<QString, QString> now = FolderAsRead(folder);
        for (auto read = before.begin(); read != before.end(); ++read) {
            const QString &name = read.key();
            if (name == selected)
                QCOMPARE(now.value(becomes), becomes.isEmpty() ? QString() : read.value());
            else if (broken.contains(name))
                QVERIFY2(now.value(name) != read.value(), qPrintable(name));
            else
                QCOMPARE(now.value(name), read.value());
        }
    }
};

QTEST_MAIN(TestHeightfieldCommands)
#include "tst_heightfieldcommands.moc"
