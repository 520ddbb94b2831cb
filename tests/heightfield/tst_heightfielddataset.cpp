#include "GdalFixtures.h"

#include "heightfield/HeightfieldDataset.h"
#include "heightfield/HeightfieldMosaics.h"
#include "heightfield/HeightfieldRead.h"
#include "heightfield/HeightfieldScan.h"
#include "heightfield/SrtmTileName.h"
#include "platform/FileOperations.h"

#include <cpl_vsi.h>
#include <gdal_alg.h>
#include <gdal_utils.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

using gdalfixtures::Raster;

namespace {

// A heightfield as GDAL reads it: size, reference system, geotransform and values; empty when
// GDAL cannot open it.
QString AsGdalReadsIt(const QString &path)
{
    // Declared before the dataset, so that it is destroyed after it: the dataset closes while the
    // session still exists.
    const GdalSession session;
    const GdalDataset dataset(GDALOpen(gdalfixtures::GdalName(path).constData(), GA_ReadOnly));
    if (!dataset)
        return {};
    double transform[6] = {};
    // Whether the file has a geotransform is taken from the return value, since GDAL can fill in a
    // default transform even when it reports that there is none.
    const bool placed = GDALGetGeoTransform(dataset.get(), transform) == CE_None;
    GDALRasterBandH band = GDALGetRasterBand(dataset.get(), 1);
    const int width = GDALGetRasterXSize(dataset.get());
    const int height = GDALGetRasterYSize(dataset.get());
    // The values enter as one checksum over the whole of band 1, which keeps the result a short
    // string that two reads can be compared by. Equal strings mean equal sums, not a comparison
    // point by point.
    QString read = QStringLiteral("%1 x %2, %3, values %4\n")
                       .arg(width)
                       .arg(height)
                       .arg(QString::fromUtf8(GDALGetProjectionRef(dataset.get())))
                       .arg(GDALChecksumImage(band, 0, 0, width, height));
    // 17 significant digits tell two different doubles apart, so even the smallest shift of the
    // origin or the step shows. Without a geotransform each of the six places gives a dash, which
    // no placed file can produce.
    for (const double step : transform)
        read += placed ? QString::number(step, 'g', 17) + QLatin1Char(' ') : QStringLiteral("-");
    return read;
}

} // namespace

class tst_HeightfieldDataset : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Runs before each test function, and again before each row of a table.
    void init();

    void filesOfABil();
    void moves_data();
    void moves();
    void renameMovesEveryFile();
    void renameIntoSubfolder();
    void renameOntoATakenNameRenamesNothing_data();
    void renameOntoATakenNameRenamesNothing();
    void failurePartWayIsRolledBack();
    void deleteRemovesEveryFile();
    void deleteOfAnUnreadableFile();
    void renameTakesItsSideFiles_data();
    void renameTakesItsSideFiles();
    void deleteTakesItsSideFiles_data() { renameTakesItsSideFiles_data(); }
    void deleteTakesItsSideFiles();
    void sharedSideFileStays_data();
    void sharedSideFileStays();
    void otherHeightfieldsStayWhole_data();
    void otherHeightfieldsStayWhole();
    void namesOfAnyKind_data();
    void namesOfAnyKind();
    void tileNames_data();
    void tileNames();
    void mosaicsReferringToAFile_data();
    void mosaicsReferringToAFile();

private:
    // Assigning a new folder destroys the old QTemporaryDir, which removes that folder and what is
    // in it.
    std::unique_ptr<QTemporaryDir> m_folder;
    QString path(const QString &name) const { return m_folder->filePath(name); }
    QStringList entries() const
    {
        // Hidden files are listed too, so a leftover of that kind would fail a comparison. Folders
        // are not listed, and the order by name lets tests compare with a fixed list.
        return QDir(m_folder->path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // grid.bil with grid.hdr and grid.prj, and a neighbour whose name starts alike.
    void writeBil()
    {
        // The EHdr driver writes the .hdr with the grid's layout, and the .prj because a reference
        // system is set. With a pixel size above 0 the fixture also writes a geotransform.
        Raster raster;
        raster.pixelSize = 25;
        raster.reference = "EPSG:32632";
        QVERIFY(gdalfixtures::Write(path("grid.bil"), "EHdr", raster));
        QVERIFY(gdalfixtures::Write(path("grid2.bil"), "EHdr", raster));
        // Only grid.bil gets this file, so the folder holds seven files: four of grid and three of
        // grid2. It is closed, and its text written out, when the function ends.
        QFile aux(path("grid.bil.aux.xml"));
        QVERIFY(aux.open(QIODevice::WriteOnly));
        aux.write("<PAMDataset><Metadata><MDI key=\"NOTE\">kept</MDI></Metadata></PAMDataset>\n");
    }
    // A georeferenced heightfield as the driver of its extension writes it: a GeoTIFF keeps its
    // georeferencing inside, so GDAL has no use for a world file beside it.
    void writeDataset(const QString &name)
    {
        // The keys are in lower case, as the lookup below lowers the extension first: SHARED.BIL
        // finds EHdr. An extension that is not listed gives a null driver name, so a new kind of
        // file in the tables needs an entry here.
        static const QHash<QString, const char *> drivers {
            { "tif", "GTiff" },
            { "tiff", "GTiff" },
            { "png", "PNG" },
            { "asc", "AAIGrid" },
            { "bil", "EHdr" },
            { "flt", "EHdr" },
            { "bt", "BT" },
        };
        const QString extension = QFileInfo(name).suffix().toLower();
        Raster raster;
        raster.pixelSize = 25;
        raster.reference = "EPSG:32632";
        // PNG stores unsigned samples of at most 16 bits. The fixture's elevations run from -352
        // (row 0, column 32) to 1036 (row 28, column 0), too many for 8 bits; in the 16-bit band
        // GDAL clamps the negative ones to 0.
        if (extension == "png")
            raster.type = GDT_UInt16;
        // A .flt is a grid of 32-bit floats, written by the same driver as the .bil but with
        // another sample type.
        if (extension == "flt")
            raster.type = GDT_Float32;
        // A failed check returns from this helper only. The test is marked as failed, but the
        // calling function goes on with its next line.
        QVERIFY2(
            gdalfixtures::Write(path(name), drivers.value(extension), raster), qPrintable(name));
    }
    // Writes the same five bytes whatever the extension. That is enough where a test follows a
    // side file by its name; it carries no georeferencing that GDAL could use.
    void writeText(const QString &name)
    {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("side\n");
    }
};

void tst_HeightfieldDataset::initTestCase()
{
    // Besides setting up GDAL this installs its quiet error handler, so files that GDAL rejects on
    // purpose do not fill the test's output with messages.
    gdalfixtures::SetUp();
}

void tst_HeightfieldDataset::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

void tst_HeightfieldDataset::filesOfABil()
{
    writeBil();
    QStringList files = HeightfieldDatasetFiles(path("grid.bil"));
    // Checked before the sort below, which loses the order: the dataset's own file has to come
    // first. For an empty list value(0) gives an empty string, so the test fails with a message
    // and does not read past the end.
    QCOMPARE(files.value(0), path("grid.bil"));
    files.sort();
    QCOMPARE(files,
        (QStringList {
            path("grid.bil"), path("grid.bil.aux.xml"), path("grid.hdr"), path("grid.prj") }));
}

// Names only, no files on disk: the mapping from an old path to a new one when /f/x.bil becomes
// /g/y.bil. An empty second column means that the file is not to move.
void tst_HeightfieldDataset::moves_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("moved");
    QTest::newRow("the file itself") << "/f/x.bil"
                                     << "/g/y.bil";
    QTest::newRow("header") << "/f/x.hdr"
                            << "/g/y.hdr";
    // The base name is matched without regard to case and replaced, while the rest keeps its own
    // spelling: X.HDR becomes y.HDR, not y.hdr.
    QTest::newRow("header in capitals") << "/f/X.HDR"
                                        << "/g/y.HDR";
    // All that follows the base name is kept, not just the last extension: x + .bil.aux.xml
    // becomes y + .bil.aux.xml.
    QTest::newRow("statistics of the file") << "/f/x.bil.aux.xml"
                                            << "/g/y.bil.aux.xml";
    // After the base name x comes a 2 and not a dot, so this is a file of another dataset.
    QTest::newRow("name that only starts alike") << "/f/x2.hdr"
                                                 << "";
    QTest::newRow("other base name") << "/f/shared.prj"
                                     << "";
}

void tst_HeightfieldDataset::moves()
{
    QFETCH(QString, file);
    QFETCH(QString, moved);
    const QList<FileMove> moves = DatasetMoves({ file }, "/f/x.bil", "/g/y.bil");
    // Compared first, because first() may not be called on an empty list. A list that is empty
    // when a move was expected, or the reverse, ends the test here.
    QCOMPARE(moves.isEmpty(), moved.isEmpty());
    if (!moves.isEmpty())
        QCOMPARE(moves.first(), FileMove(file, moved));
}

void tst_HeightfieldDataset::renameMovesEveryFile()
{
    writeBil();
    QCOMPARE(RenameHeightfieldDataset(path("grid.bil"), path("dem.bil")), DatasetRename::Renamed);
    // Four files have the new name. The three of grid2 keep theirs, though they begin with the
    // same letters.
    QCOMPARE(entries(),
        (QStringList { "dem.bil", "dem.bil.aux.xml", "dem.hdr", "dem.prj", "grid2.bil", "grid2.hdr",
            "grid2.prj" }));
    // A .bil holds bare samples and its size stands in the .hdr, so it can be recognised under the
    // new name only if the header moved along.
    QVERIFY(IsHeightfield(path("dem.bil")));
}

void tst_HeightfieldDataset::renameIntoSubfolder()
{
    writeBil();
    // The target folder is made beforehand; the test covers moving into a folder that exists.
    QVERIFY(QDir(m_folder->path()).mkdir("sub"));
    QCOMPARE(
        RenameHeightfieldDataset(path("grid.bil"), path("sub/dem.bil")), DatasetRename::Renamed);
    QCOMPARE(QDir(path("sub")).entryList(QDir::Files, QDir::Name),
        (QStringList { "dem.bil", "dem.bil.aux.xml", "dem.hdr", "dem.prj" }));
}

// The name in the way is that of the main file in the first row, and that of a file that has to
// follow it in the other two. A check of dem.bil alone would let those two through.
void tst_HeightfieldDataset::renameOntoATakenNameRenamesNothing_data()
{
    QTest::addColumn<QString>("taken");
    QTest::newRow("the file's new name") << "dem.bil";
    QTest::newRow("the header's new name") << "dem.hdr";
    QTest::newRow("the statistics' new name") << "dem.bil.aux.xml";
}

void tst_HeightfieldDataset::renameOntoATakenNameRenamesNothing()
{
    QFETCH(QString, taken);
    writeBil();
    QFile other(path(taken));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write("someone else's");
    other.close();
    // Taken after the obstacle is written, so the listing holds the obstacle as well as the seven
    // files of the two grids.
    const QStringList before = entries();

    QCOMPARE(RenameHeightfieldDataset(path("grid.bil"), path("dem.bil")), DatasetRename::NameTaken);
    QCOMPARE(entries(), before);
    // The listing cannot tell an overwritten file from an untouched one of the same name, so the
    // content is read back as well.
    QVERIFY(other.open(QIODevice::ReadOnly));
    QCOMPARE(other.readAll(), QByteArray("someone else's"));
}

// The second of three moves fails (its file is gone): the first is undone, the third never made.
void tst_HeightfieldDataset::failurePartWayIsRolledBack()
{
    writeBil();
    const QStringList before = entries();
    // Passed straight to MoveAllNoReplace, since a list built from the folder would not name a
    // missing file. The failing move stands in the middle, so that there is one move before it to
    // undo and one after it to leave out.
    const QList<FileMove> moves {
        { path("grid.bil"), path("dem.bil") },
        { path("grid.vanished"), path("dem.vanished") },
        { path("grid.hdr"), path("dem.hdr") },
    };
    QCOMPARE(MoveAllNoReplace(moves), DatasetRename::Failed);
    // One comparison covers both halves: a dem.bil in the listing would mean that the first move
    // was not undone, a dem.hdr that the third was made after the failure.
    QCOMPARE(entries(), before);
}

void tst_HeightfieldDataset::deleteRemovesEveryFile()
{
    writeBil();
    // The list is made while the files are still there and then passed on. DeleteFiles removes
    // what it is given and does not look for side files here.
    QVERIFY(DeleteFiles(HeightfieldDatasetFiles(path("grid.bil"))));
    QCOMPARE(entries(), (QStringList { "grid2.bil", "grid2.hdr", "grid2.prj" }));
}

void tst_HeightfieldDataset::deleteOfAnUnreadableFile()
{
    // An empty file with a heightfield's extension, which GDAL cannot open. It must still be
    // possible to delete it, so the list has to hold at least the file itself.
    QFile text(path("notes.tif"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.close();
    // A real GeoTIFF whose name begins with "notes." and goes on with a world file's extension. It
    // is a heightfield of its own and must not be taken for a side file of notes.tif.
    QVERIFY(gdalfixtures::Write(path("notes.tfw.tif"), "GTiff", Raster()));
    QCOMPARE(HeightfieldDatasetFiles(path("notes.tif")), QStringList { path("notes.tif") });
    QVERIFY(DeleteFiles(HeightfieldDatasetFiles(path("notes.tif"))));
    // The same call once more, now that the file is gone: deleting nothing has to be reported as a
    // failure.
    QVERIFY(!DeleteFiles(HeightfieldDatasetFiles(path("notes.tif"))));
    QCOMPARE(entries(), QStringList { "notes.tfw.tif" });
}

// A side file of the dataset's name, and the name it has after the dataset is renamed to "new";
// no new name for a file that is not the dataset's and stays.
void tst_HeightfieldDataset::renameTakesItsSideFiles_data()
{
    // An empty third column means that the side file keeps its name on a rename and survives a
    // delete.
    QTest::addColumn<QString>("dataset");
    QTest::addColumn<QString>("side");
    QTest::addColumn<QString>("renamed");
    QTest::newRow("world file") << "dem.tif"
                                << "dem.tfw"
                                << "new.tfw";
    // The base name is matched in either case and written as "new", while TFW keeps its capitals.
    QTest::newRow("world file in capitals") << "dem.tif"
                                            << "DEM.TFW"
                                            << "new.TFW";
    QTest::newRow("world file of the whole extension") << "dem.tif"
                                                       << "dem.tifw"
                                                       << "new.tifw";
    QTest::newRow("world file .wld") << "dem.tif"
                                     << "dem.wld"
                                     << "new.wld";
    // The usual short form of a world file's extension is the first and last letter of the image's
    // extension and a w. For both .tif and .tiff that gives .tfw.
    QTest::newRow("world file of a .tiff") << "dem.tiff"
                                           << "dem.tfw"
                                           << "new.tfw";
    QTest::newRow("ESRI metadata") << "dem.tif"
                                   << "dem.tif.xml"
                                   << "new.tif.xml";
    QTest::newRow("statistics") << "dem.tif"
                                << "dem.tif.aux.xml"
                                << "new.tif.aux.xml";
    QTest::newRow("overviews") << "dem.tif"
                               << "dem.tif.ovr"
                               << "new.tif.ovr";
    QTest::newRow("mask") << "dem.tif"
                          << "dem.tif.msk"
                          << "new.tif.msk";
    QTest::newRow("projection of a GeoTIFF") << "dem.tif"
                                             << "dem.prj"
                                             << "new.prj";
    // The metadata file carries the dataset's whole name, as dem.tif.xml does. A plain dem.xml
    // could belong to anything called dem, so it stays.
    QTest::newRow("metadata without the extension") << "dem.tif"
                                                    << "dem.xml"
                                                    << "";
    QTest::newRow("world file of another name") << "dem.tif"
                                                << "dem2.tfw"
                                                << "";
    // The base name fits, but by the same rule .pgw belongs to a .png and not to a .tif.
    QTest::newRow("world file of a PNG's name") << "dem.tif"
                                                << "dem.pgw"
                                                << "";
    // As with the metadata, overviews are looked for under the whole name, dem.tif.ovr, and not
    // under the base name alone.
    QTest::newRow("overviews of the name without extension") << "dem.tif"
                                                             << "dem.ovr"
                                                             << "";
    QTest::newRow("world file of a .bil") << "site.bil"
                                          << "site.blw"
                                          << "new.blw";
    QTest::newRow("world file of a .bil's whole extension") << "site.bil"
                                                            << "site.bilw"
                                                            << "new.bilw";
    QTest::newRow("ESRI metadata of a .bil") << "site.bil"
                                             << "site.bil.xml"
                                             << "new.bil.xml";
    QTest::newRow("ESRI statistics") << "site.bil"
                                     << "site.stx"
                                     << "new.stx";
    QTest::newRow("ESRI statistics in capitals") << "site.bil"
                                                 << "SITE.STX"
                                                 << "new.STX";
    // First letter, last letter and w: .bil gives .blw, while .bpw comes from .bip.
    QTest::newRow("world file of a .bip's name") << "site.bil"
                                                 << "site.bpw"
                                                 << "";
    QTest::newRow("header of another name") << "site.bil"
                                            << "site2.hdr"
                                            << "";
    QTest::newRow("world file of a .flt") << "grid.flt"
                                          << "grid.ftw"
                                          << "new.ftw";
    // With an extension of two letters the short form and the whole extension with a w are the
    // same, .btw.
    QTest::newRow("world file of a .bt") << "land.bt"
                                         << "land.btw"
                                         << "new.btw";
    // The driver writes this .prj itself, so the test follows the real file and not a text.
    QTest::newRow("projection of an ASCII grid") << "land.asc"
                                                 << "land.prj"
                                                 << "new.prj";
    QTest::newRow("ESRI attribute table") << "dem.tif"
                                          << "dem.tif.vat.dbf"
                                          << "new.tif.vat.dbf";
    QTest::newRow("MapInfo georeferencing") << "dem.tif"
                                            << "dem.tab"
                                            << "new.tab";
    QTest::newRow("QGIS style") << "dem.tif"
                                << "dem.qml"
                                << "new.qml";
}

void tst_HeightfieldDataset::renameTakesItsSideFiles()
{
    QFETCH(QString, dataset);
    QFETCH(QString, side);
    QFETCH(QString, renamed);
    writeDataset(dataset);
    // A side file that the driver has already written is left alone. Writing text over it would
    // destroy the reference system in a .prj.
    if (!QFile::exists(path(side)))
        writeText(side);
    // The extension is kept as the dataset spells it, so only the base name changes.
    const QString newName = "new." + QFileInfo(dataset).suffix();

    QCOMPARE(RenameHeightfieldDataset(path(dataset), path(newName)), DatasetRename::Renamed);

    const QStringList after = entries();
    QVERIFY(after.contains(newName));
    QVERIFY(!after.contains(dataset));
    // A foreign side file is looked for under its old name. For one of the dataset's own both
    // names are checked, since a copy would leave the old file behind next to the new one.
    if (renamed.isEmpty()) {
        QVERIFY2(after.contains(side), qPrintable(after.join(' ')));
    } else {
        QVERIFY2(after.contains(renamed), qPrintable(after.join(' ')));
        QVERIFY2(!after.contains(side), qPrintable(after.join(' ')));
    }
}

void tst_HeightfieldDataset::deleteTakesItsSideFiles()
{
    QFETCH(QString, dataset);
    QFETCH(QString, side);
    QFETCH(QString, renamed);
    writeDataset(dataset);
    if (!QFile::exists(path(side)))
        writeText(side);

    QVERIFY(DeleteFiles(HeightfieldDatasetFiles(path(dataset))));

    const QStringList after = entries();
    QVERIFY(!after.contains(dataset));
    // One comparison for both kinds of row: the side file is still there exactly when the table
    // gives it no new name.
    QCOMPARE(after.contains(side), renamed.isEmpty());
}

// Two datasets of one base name and a side file of that name. When GDAL reads it with both, it
// stays with the other when either is renamed or deleted, and a renamed one takes a copy. When
// the other does not read it, though its name would fit, it is the dataset's own and goes with it.
void tst_HeightfieldDataset::sharedSideFileStays_data()
{
    // The first two columns name the dataset that is renamed and then deleted, and the one that
    // has to come through unchanged.
    QTest::addColumn<QString>("dataset");
    QTest::addColumn<QString>("other");
    QTest::addColumn<QString>("shared");
    QTest::addColumn<bool>("readByBoth");
    // This pair and the next are the same two files with their roles exchanged, so neither format
    // may count as the sole owner of the .prj.
    QTest::newRow("projection of an ASCII grid and a .bil") << "shared.asc"
                                                            << "shared.bil"
                                                            << "shared.prj" << true;
    QTest::newRow("projection of a .bil and an ASCII grid") << "shared.bil"
                                                            << "shared.asc"
                                                            << "shared.prj" << true;
    QTest::newRow("other dataset's name in capitals") << "shared.asc"
                                                      << "SHARED.BIL"
                                                      << "shared.prj" << true;
    QTest::newRow("world file .wld beside a GeoTIFF and a PNG, read by neither")
        << "shared.tif"
        << "shared.png"
        << "shared.wld" << false;
    QTest::newRow("world file of a .tif beside a .tiff, read by neither") << "shared.tif"
                                                                          << "shared.tiff"
                                                                          << "shared.tfw" << false;
    // The base name fits both, but .stx is a side file of the .bil and not of the ASCII grid, so
    // it moves away with the .bil.
    QTest::newRow("ESRI statistics of a .bil beside an ASCII grid") << "shared.bil"
                                                                    << "shared.asc"
                                                                    << "shared.stx" << false;
}

void tst_HeightfieldDataset::sharedSideFileStays()
{
    QFETCH(QString, dataset);
    QFETCH(QString, other);
    QFETCH(QString, shared);
    QFETCH(bool, readByBoth);
    // Both writers may write shared.prj, the second over the first. That does no harm, as both
    // datasets have the same reference system.
    writeDataset(other);
    writeDataset(dataset);
    if (!QFile::exists(path(shared)))
        writeText(shared);
    // Read once the shared file is in place, so that the state to be preserved includes whatever
    // GDAL takes from it.
    const QString otherAsRead = AsGdalReadsIt(path(other));
    const QString extension = QFileInfo(dataset).suffix();
    // The side file is expected here in both cases: as a copy when the other dataset reads it too,
    // and as the moved original when it does not.
    const QString copy = path("moved." + QFileInfo(shared).suffix());

    // Where the file system ignores letter case, the two datasets' .prj are one, as the first
    // written spells it.
    QCOMPARE(HeightfieldDatasetFiles(path(dataset)).contains(path(shared), Qt::CaseInsensitive),
        !readByBoth);
    // The two lists exclude each other: the files that may be deleted with the dataset leave out
    // the one that the other reads, and the shared list names it.
    QCOMPARE(
        HeightfieldDatasetParts(path(dataset)).shared.contains(path(shared), Qt::CaseInsensitive),
        readByBoth);

    const QString moved = "moved." + extension;
    QCOMPARE(RenameHeightfieldDataset(path(dataset), path(moved)), DatasetRename::Renamed);
    QVERIFY(QFile::exists(path(moved)));
    QCOMPARE(QFile::exists(path(shared)), readByBoth);
    QVERIFY(QFile::exists(copy));

    // After the rename the copy has the base name "moved", which no other dataset has. It is
    // therefore no longer shared and is deleted with the dataset, while the original stays for its
    // other reader.
    QVERIFY(DeleteFiles(HeightfieldDatasetFiles(path(moved))));
    QVERIFY(!QFile::exists(path(moved)));
    QCOMPARE(QFile::exists(path(shared)), readByBoth);
    QVERIFY(!QFile::exists(copy));
    // An unchanged listing would not be enough: a side file that was still there but altered would
    // show only in what GDAL reads.
    QCOMPARE(AsGdalReadsIt(path(other)), otherAsRead);
}

// The same elevations exported to several formats side by side, as a GIS user keeps them: renaming
// or deleting one leaves every other as GDAL read it before, and a renamed one reads under its
// new name as it did under the old.
void tst_HeightfieldDataset::otherHeightfieldsStayWhole_data()
{
    QTest::addColumn<QStringList>("folder");
    QTest::addColumn<QString>("dataset");
    QTest::addColumn<QString>("renamed"); // empty: deleted
    // Files of the dataset's own left behind after deleting it, or left under the old name.
    QTest::addColumn<QStringList>("gone");
    const QStringList bilAndTif { "dem.bil", "dem.tif" };
    const QStringList bilAndAsc { "dem.bil", "dem.asc" };
    const QStringList all { "dem.bil", "dem.tif", "dem.asc", "dem.png" };
    // The last column gives names that must be absent afterwards. It is not a full account of the
    // folder; the other datasets are checked by reading them.
    QTest::newRow("rename a .bil beside a GeoTIFF")
        << bilAndTif << "dem.bil"
        << "dem_v2.bil" << QStringList { "dem.bil", "dem.hdr" };
    QTest::newRow("delete a .bil beside a GeoTIFF")
        << bilAndTif << "dem.bil"
        << "" << QStringList { "dem.bil", "dem.hdr", "dem.prj" };
    // A GeoTIFF holds its georeferencing inside, so its own file is the one name that has to
    // disappear.
    QTest::newRow("rename a GeoTIFF beside a .bil") << bilAndTif << "dem.tif"
                                                    << "dem_v2.tif" << QStringList { "dem.tif" };
    QTest::newRow("rename a .bil beside an ASCII grid")
        << bilAndAsc << "dem.bil"
        << "dem_v2.bil" << QStringList { "dem.bil", "dem.hdr" };
    // Unlike the row for a GeoTIFF, this one does not ask for dem.prj to go: the ASCII grid beside
    // it takes its reference system from that file.
    QTest::newRow("delete a .bil beside an ASCII grid")
        << bilAndAsc << "dem.bil"
        << "" << QStringList { "dem.bil", "dem.hdr" };
    QTest::newRow("rename an ASCII grid beside a .bil")
        << bilAndAsc << "dem.asc"
        << "dem_v2.asc" << QStringList { "dem.asc" };
    QTest::newRow("delete an ASCII grid beside a .bil") << bilAndAsc << "dem.asc"
                                                        << "" << QStringList { "dem.asc" };
    // The PNG driver has no place in the image for a reference system, so GDAL keeps it in
    // dem.png.aux.xml. That file has to go along, or the renamed PNG would read differently.
    QTest::newRow("rename a PNG beside three others")
        << all << "dem.png"
        << "dem_v2.png" << QStringList { "dem.png", "dem.png.aux.xml" };
    QTest::newRow("delete a .bil beside three others") << all << "dem.bil"
                                                       << "" << QStringList { "dem.bil" };
}

void tst_HeightfieldDataset::otherHeightfieldsStayWhole()
{
    QFETCH(QStringList, folder);
    QFETCH(QString, dataset);
    QFETCH(QString, renamed);
    QFETCH(QStringList, gone);
    for (const QString &name : folder)
        writeDataset(name);
    // Filled in a second pass, after all datasets are written, because a later one can write a
    // .prj that an earlier one reads as well.
    QHash<QString, QString> before;
    for (const QString &name : folder) {
        before.insert(name, AsGdalReadsIt(path(name)));
        // An empty string means that GDAL could not open the file. Two empty strings would be
        // equal later, and the comparison would pass without having checked anything.
        QVERIFY2(!before[name].isEmpty(), qPrintable(name));
    }

    if (renamed.isEmpty()) {
        QVERIFY(DeleteFiles(HeightfieldDatasetFiles(path(dataset))));
    } else {
        QCOMPARE(RenameHeightfieldDataset(path(dataset), path(renamed)), DatasetRename::Renamed);
        // Includes the reference system and the geotransform, so a side file lost on the way shows
        // here even though the values are still right.
        QCOMPARE(AsGdalReadsIt(path(renamed)), before[dataset]);
    }

    for (const QString &name : folder) {
        // The dataset itself is left out, as it no longer exists under its old name.
        if (name != dataset)
            QCOMPARE(AsGdalReadsIt(path(name)), before[name]);
    }
    const QStringList after = entries();
    for (const QString &name : gone)
        QVERIFY2(!after.contains(name), qPrintable(after.join(' ')));
}

void tst_HeightfieldDataset::namesOfAnyKind_data()
{
    QTest::addColumn<QString>("subfolder");
    QTest::newRow("letters beyond ASCII") << QStringLiteral("Höhen 山");
    QString deep;
    // Each round adds 36 characters, a slash and a folder name of 35. The length is 288 after
    // eight rounds and 324 after nine, where the loop ends; each single name stays far below the
    // limits file systems set for one.
    while (deep.size() <= 300)
        deep += QStringLiteral("/Heightfields of the northern valley");
    // Without its first slash, 323 characters remain. With the slash the path would be absolute
    // and not lie below the temporary folder.
    QTest::newRow("deeper than 260 characters") << deep.mid(1);
}

// Folder and file names in letters beyond ASCII, and folders deeper than Windows' 260 characters,
// list, read and rename as any other; on Windows GDAL is given UTF-8 names.
void tst_HeightfieldDataset::namesOfAnyKind()
{
    QFETCH(QString, subfolder);
    // The paths are compared as strings further down, so the folder and the names joined to it use
    // the system's own separator throughout.
    const QString folder = QDir::toNativeSeparators(path(subfolder));
    QVERIFY(QDir().mkpath(folder));
    const auto in = [&](const QString &name) { return folder + QDir::separator() + name; };
    Raster raster;
    raster.pixelSize = 25;
    raster.reference = "EPSG:32632";
    QVERIFY(gdalfixtures::Write(in(QStringLiteral("Berg ü.bil")), "EHdr", raster));
    QVERIFY(gdalfixtures::Write(in(QStringLiteral("Spitze é.tif")), "GTiff", raster));

    // The scan gives bare names without the folder. They are sorted because the test does not
    // depend on the order in which the folder is read.
    QStringList names = ScanHeightfieldFolder(folder);
    names.sort();
    QCOMPARE(names, (QStringList { QStringLiteral("Berg ü.bil"), QStringLiteral("Spitze é.tif") }));
    const HeightfieldInfo info = ReadHeightfieldInfo(in(QStringLiteral("Spitze é.tif")));
    // Checked before the fields, so that a failure shows the reader's own message and not just a
    // wrong size.
    QVERIFY2(info.readable, qPrintable(info.readError));
    QCOMPARE(info.xPoints, raster.width);
    // The name of EPSG:32632. It is looked up in PROJ's database or read from the file, so it also
    // shows that the reference system came through under such a path.
    QCOMPARE(info.referenceName, QStringLiteral("WGS 84 / UTM zone 32N"));
    // Not sorted here, so the order counts too: the .bil first, then its header and its
    // projection.
    QCOMPARE(HeightfieldDatasetFiles(in(QStringLiteral("Berg ü.bil"))),
        (QStringList { in(QStringLiteral("Berg ü.bil")), in(QStringLiteral("Berg ü.hdr")),
            in(QStringLiteral("Berg ü.prj")) }));

    QCOMPARE(
        RenameHeightfieldDataset(in(QStringLiteral("Berg ü.bil")), in(QStringLiteral("Tal ö.bil"))),
        DatasetRename::Renamed);
    QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name),
        (QStringList { QStringLiteral("Spitze é.tif"), QStringLiteral("Tal ö.bil"),
            QStringLiteral("Tal ö.hdr"), QStringLiteral("Tal ö.prj") }));
    // The 29 rows come from the header, so reading them under the new name shows that the .hdr was
    // renamed to match the .bil.
    QCOMPARE(ReadHeightfieldInfo(in(QStringLiteral("Tal ö.bil"))).yPoints, raster.height);
}

// An SRTM-3 tile's 1201 × 1201 big-endian elevations, which GDAL places by the file's name.
static QByteArray SrtmTile()
{
    return QByteArray(1201 * 1201 * 2, char(1));
}

// New names of the tile N46E007.hgt (or the zipped N46E007.hgt.zip, holding N46E007.hgt), each
// checked against GDAL's own SRTM driver: written under that name, GDAL opens it and places it
// where the name says, or it does not open it at all.
void tst_HeightfieldDataset::tileNames_data()
{
    QTest::addColumn<bool>("zipped");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("check"); // TileRename
    QTest::addColumn<double>("west"); // where GDAL places the tile's north-west corner
    QTest::addColumn<double>("north");
    const int fits = int(TileRename::Fits);
    const int noTile = int(TileRename::NotATileName);
    QTest::newRow("another tile") << false << "N46E008.hgt" << fits << 8.0 << 47.0;
    QTest::newRow("small letters") << false << "n46e007.hgt" << fits << 7.0 << 47.0;
    QTest::newRow("south and west") << false << "s01w072.hgt" << fits << -72.0 << 0.0;
    QTest::newRow("words after a full stop") << false << "N46E007.alps.hgt" << fits << 7.0 << 47.0;
    QTest::newRow("extension in capitals") << false << "N46E007.HGT" << fits << 7.0 << 47.0;
    QTest::newRow("no place") << false << "alps.hgt" << noTile << 0.0 << 0.0;
    QTest::newRow("words glued to the place") << false << "N46E007alps.hgt" << noTile << 0.0 << 0.0;
    QTest::newRow("one digit short") << false << "N46E07.hgt" << noTile << 0.0 << 0.0;
    QTest::newRow("hemisphere unknown") << false << "X46E007.hgt" << noTile << 0.0 << 0.0;
    QTest::newRow("zipped, words after a full stop")
        << true << "N46E007.v2.hgt.zip" << fits << 7.0 << 47.0;
    // GDAL's zip reader tells the letter case of the names in a zip apart.
    QTest::newRow("zipped, small letters")
        << true << "n46e007.hgt.zip" << int(TileRename::NotTheZippedTile) << 0.0 << 0.0;
    QTest::newRow("zipped, another tile's name")
        << true << "N47E007.hgt.zip" << int(TileRename::NotTheZippedTile) << 0.0 << 0.0;
    QTest::newRow("zipped, without .hgt") << true << "N46E007.zip" << noTile << 0.0 << 0.0;
}

void tst_HeightfieldDataset::tileNames()
{
    QFETCH(bool, zipped);
    QFETCH(QString, name);
    QFETCH(int, check);
    QFETCH(double, west);
    QFETCH(double, north);
    const QString tile = path(zipped ? "N46E007.hgt.zip" : "N46E007.hgt");
    if (zipped) {
        const GdalSession session;
        const QByteArray member = "/vsizip/" + gdalfixtures::GdalName(tile) + "/N46E007.hgt";
        VSILFILE *file = VSIFOpenL(member.constData(), "wb");
        QVERIFY(file);
        const QByteArray bytes = SrtmTile();
        QCOMPARE(
            VSIFWriteL(bytes.constData(), 1, size_t(bytes.size()), file), size_t(bytes.size()));
        QCOMPARE(VSIFCloseL(file), 0);
    } else {
        QFile file(tile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(SrtmTile());
    }

    QCOMPARE(int(CheckTileRename(tile, path(name))), check);

    // What GDAL makes of the tile under the new name, whatever the check said.
    QVERIFY(QFile::rename(tile, path(name)));
    const GdalSession session;
    const char *const srtm[] = { "SRTMHGT", nullptr };
    const GdalDataset dataset(GDALOpenEx(gdalfixtures::GdalName(path(name)).constData(),
        GDAL_OF_RASTER | GDAL_OF_READONLY, srtm, nullptr, nullptr));
    if (check != int(TileRename::Fits)) {
        // GDAL opens a tile under a name with other letters than digits, but places it at 0°.
        if (dataset) {
            double transform[6] = {};
            QCOMPARE(GDALGetGeoTransform(dataset.get(), transform), CE_None);
            QVERIFY(qAbs(transform[0]) < 1 && qAbs(transform[3]) < 2);
        }
        return;
    }
    QVERIFY(dataset);
    double transform[6] = {};
    QCOMPARE(GDALGetGeoTransform(dataset.get(), transform), CE_None);
    // The corner point's centre lies half a point's width beyond the square degree.
    QCOMPARE(transform[0] + 0.5 / 1200, west);
    QCOMPARE(transform[3] - 0.5 / 1200, north);
}

// Which VRTs of the folder refer to a tile: gdalbuildvrt's mosaics, which name their tiles
// relative to the VRT, VRTs written by hand that name it by its whole path or that GDAL cannot
// open for a tile they lack, and ones that read other tiles only.
void tst_HeightfieldDataset::mosaicsReferringToAFile_data()
{
    QTest::addColumn<QString>("vrt");
    QTest::addColumn<QStringList>("tiles"); // built with gdalbuildvrt
    QTest::addColumn<QString>("xml"); // or written by hand, {folder} the folder
    QTest::addColumn<bool>("refers");
    const QString source
        = "<VRTDataset rasterXSize=\"66\" rasterYSize=\"29\">\n"
          " <VRTRasterBand dataType=\"Int16\" band=\"1\">\n"
          "  <SimpleSource><SourceFilename relativeToVRT=\"%2\">%3</SourceFilename>"
          "<SourceBand>1</SourceBand></SimpleSource>\n"
          "  <SimpleSource><SourceFilename relativeToVRT=\"0\">/nowhere/gone.tif"
          "</SourceFilename><SourceBand>1</SourceBand></SimpleSource>\n"
          " </VRTRasterBand>\n"
          "</VRTDataset>\n";
    QTest::newRow("mosaic of both tiles")
        << "mosaic.vrt" << QStringList { "tile.tif", "tile2.tif" } << "" << true;
    QTest::newRow("mosaic in capitals") << "MOSAIC.VRT" << QStringList { "tile.tif" } << "" << true;
    QTest::newRow("mosaic of the other tile")
        << "other.vrt" << QStringList { "tile2.tif" } << "" << false;
    QTest::newRow("unreadable, naming the tile relative to it")
        << "broken.vrt" << QStringList() << source.arg("1", "tile.tif") << true;
    QTest::newRow("unreadable, naming the tile by its whole path")
        << "whole.vrt" << QStringList() << source.arg("0", "{folder}/tile.tif") << true;
    QTest::newRow("unreadable, naming the other tile")
        << "other.vrt" << QStringList() << source.arg("1", "tile2.tif") << false;
}

void tst_HeightfieldDataset::mosaicsReferringToAFile()
{
    QFETCH(QString, vrt);
    QFETCH(QStringList, tiles);
    QFETCH(QString, xml);
    QFETCH(bool, refers);
    Raster raster;
    raster.pixelSize = 25;
    raster.reference = "EPSG:32632";
    QVERIFY(gdalfixtures::Write(path("tile.tif"), "GTiff", raster));
    raster.originX = raster.width * raster.pixelSize;
    QVERIFY(gdalfixtures::Write(path("tile2.tif"), "GTiff", raster));
    writeDataset("tile.bil");

    if (!xml.isEmpty()) {
        QFile file(path(vrt));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(xml.replace("{folder}", m_folder->path()).toUtf8());
    } else {
        QList<QByteArray> names;
        for (const QString &tile : tiles)
            names << gdalfixtures::GdalName(path(tile));
        std::vector<const char *> list;
        for (const QByteArray &name : names)
            list.push_back(name.constData());
        const GdalSession session;
        int usageError = 0;
        QVERIFY(GdalDataset(GDALBuildVRT(gdalfixtures::GdalName(path(vrt)).constData(),
            int(list.size()), nullptr, list.data(), nullptr, &usageError)));
    }
    QVERIFY(QFile::exists(path(vrt)));

    const QStringList expected = refers ? QStringList { path(vrt) } : QStringList();
    QCOMPARE(VrtsReferringTo({ path("tile.tif") }), expected);
    // The tile's .bil namesake is no source of any of them.
    QCOMPARE(VrtsReferringTo({ path("tile.bil"), path("tile.hdr") }), QStringList());
}

// Runs with a QCoreApplication, which needs no display: nothing in these tests opens a window.
QTEST_GUILESS_MAIN(tst_HeightfieldDataset)
#include "tst_heightfielddataset.moc"
