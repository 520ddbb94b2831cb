#include "GdalFixtures.h"

#include "heightfield/HeightfieldDataset.h"
#include "heightfield/HeightfieldRead.h"
#include "heightfield/HeightfieldScan.h"
#include "platform/FileOperations.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

using gdalfixtures::Raster;

class tst_HeightfieldDataset : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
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
    void namesOfAnyKind_data();
    void namesOfAnyKind();

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    QString path(const QString &name) const { return m_folder->filePath(name); }
    QStringList entries() const
    {
        return QDir(m_folder->path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // grid.bil with grid.hdr and grid.prj, and a neighbour whose name starts alike.
    void writeBil()
    {
        Raster raster;
        raster.pixelSize = 25;
        raster.reference = "EPSG:32632";
        QVERIFY(gdalfixtures::Write(path("grid.bil"), "EHdr", raster));
        QVERIFY(gdalfixtures::Write(path("grid2.bil"), "EHdr", raster));
        QFile aux(path("grid.bil.aux.xml"));
        QVERIFY(aux.open(QIODevice::WriteOnly));
        aux.write("<PAMDataset><Metadata><MDI key=\"NOTE\">kept</MDI></Metadata></PAMDataset>\n");
    }
    // A georeferenced heightfield as the driver of its extension writes it: a GeoTIFF keeps its
    // georeferencing inside, so GDAL has no use for a world file beside it.
    void writeDataset(const QString &name)
    {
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
        if (extension == "png")
            raster.type = GDT_UInt16;
        if (extension == "flt")
            raster.type = GDT_Float32;
        QVERIFY2(
            gdalfixtures::Write(path(name), drivers.value(extension), raster), qPrintable(name));
    }
    void writeText(const QString &name)
    {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("side\n");
    }
};

void tst_HeightfieldDataset::initTestCase()
{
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
    QCOMPARE(files.value(0), path("grid.bil"));
    files.sort();
    QCOMPARE(files,
        (QStringList {
            path("grid.bil"), path("grid.bil.aux.xml"), path("grid.hdr"), path("grid.prj") }));
}

void tst_HeightfieldDataset::moves_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("moved");
    QTest::newRow("the file itself") << "/f/x.bil"
                                     << "/g/y.bil";
    QTest::newRow("header") << "/f/x.hdr"
                            << "/g/y.hdr";
    QTest::newRow("header in capitals") << "/f/X.HDR"
                                        << "/g/y.HDR";
    QTest::newRow("statistics of the file") << "/f/x.bil.aux.xml"
                                            << "/g/y.bil.aux.xml";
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
    QCOMPARE(moves.isEmpty(), moved.isEmpty());
    if (!moves.isEmpty())
        QCOMPARE(moves.first(), FileMove(file, moved));
}

void tst_HeightfieldDataset::renameMovesEveryFile()
{
    writeBil();
    QCOMPARE(RenameHeightfieldDataset(path("grid.bil"), path("dem.bil")), DatasetRename::Renamed);
    QCOMPARE(entries(),
        (QStringList { "dem.bil", "dem.bil.aux.xml", "dem.hdr", "dem.prj", "grid2.bil", "grid2.hdr",
            "grid2.prj" }));
    QVERIFY(IsHeightfield(path("dem.bil")));
}

void tst_HeightfieldDataset::renameIntoSubfolder()
{
    writeBil();
    QVERIFY(QDir(m_folder->path()).mkdir("sub"));
    QCOMPARE(
        RenameHeightfieldDataset(path("grid.bil"), path("sub/dem.bil")), DatasetRename::Renamed);
    QCOMPARE(QDir(path("sub")).entryList(QDir::Files, QDir::Name),
        (QStringList { "dem.bil", "dem.bil.aux.xml", "dem.hdr", "dem.prj" }));
}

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
    const QStringList before = entries();

    QCOMPARE(RenameHeightfieldDataset(path("grid.bil"), path("dem.bil")), DatasetRename::NameTaken);
    QCOMPARE(entries(), before);
    QVERIFY(other.open(QIODevice::ReadOnly));
    QCOMPARE(other.readAll(), QByteArray("someone else's"));
}

// The second of three moves fails (its file is gone): the first is undone, the third never made.
void tst_HeightfieldDataset::failurePartWayIsRolledBack()
{
    writeBil();
    const QStringList before = entries();
    const QList<FileMove> moves {
        { path("grid.bil"), path("dem.bil") },
        { path("grid.vanished"), path("dem.vanished") },
        { path("grid.hdr"), path("dem.hdr") },
    };
    QCOMPARE(MoveAllNoReplace(moves), DatasetRename::Failed);
    QCOMPARE(entries(), before);
}

void tst_HeightfieldDataset::deleteRemovesEveryFile()
{
    writeBil();
    QVERIFY(DeleteFiles(HeightfieldDatasetFiles(path("grid.bil"))));
    QCOMPARE(entries(), (QStringList { "grid2.bil", "grid2.hdr", "grid2.prj" }));
}

void tst_HeightfieldDataset::deleteOfAnUnreadableFile()
{
    QFile text(path("notes.tif"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.close();
    QVERIFY(gdalfixtures::Write(path("notes.tfw.tif"), "GTiff", Raster()));
    QCOMPARE(HeightfieldDatasetFiles(path("notes.tif")), QStringList { path("notes.tif") });
    QVERIFY(DeleteFiles(HeightfieldDatasetFiles(path("notes.tif"))));
    QVERIFY(!DeleteFiles(HeightfieldDatasetFiles(path("notes.tif"))));
    QCOMPARE(entries(), QStringList { "notes.tfw.tif" });
}

// A side file of the dataset's name, and the name it has after the dataset is renamed to "new";
// no new name for a file that is not the dataset's and stays.
void tst_HeightfieldDataset::renameTakesItsSideFiles_data()
{
    QTest::addColumn<QString>("dataset");
    QTest::addColumn<QString>("side");
    QTest::addColumn<QString>("renamed");
    QTest::newRow("world file") << "dem.tif"
                                << "dem.tfw"
                                << "new.tfw";
    QTest::newRow("world file in capitals") << "dem.tif"
                                            << "DEM.TFW"
                                            << "new.TFW";
    QTest::newRow("world file of the whole extension") << "dem.tif"
                                                       << "dem.tifw"
                                                       << "new.tifw";
    QTest::newRow("world file .wld") << "dem.tif"
                                     << "dem.wld"
                                     << "new.wld";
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
    QTest::newRow("metadata without the extension") << "dem.tif"
                                                    << "dem.xml"
                                                    << "";
    QTest::newRow("world file of another name") << "dem.tif"
                                                << "dem2.tfw"
                                                << "";
    QTest::newRow("world file of a PNG's name") << "dem.tif"
                                                << "dem.pgw"
                                                << "";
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
    QTest::newRow("world file of a .bip's name") << "site.bil"
                                                 << "site.bpw"
                                                 << "";
    QTest::newRow("header of another name") << "site.bil"
                                            << "site2.hdr"
                                            << "";
    QTest::newRow("world file of a .flt") << "grid.flt"
                                          << "grid.ftw"
                                          << "new.ftw";
    QTest::newRow("world file of a .bt") << "land.bt"
                                         << "land.btw"
                                         << "new.btw";
    QTest::newRow("projection of an ASCII grid") << "land.asc"
                                                 << "land.prj"
                                                 << "new.prj";
}

void tst_HeightfieldDataset::renameTakesItsSideFiles()
{
    QFETCH(QString, dataset);
    QFETCH(QString, side);
    QFETCH(QString, renamed);
    writeDataset(dataset);
    if (!QFile::exists(path(side)))
        writeText(side);
    const QString newName = "new." + QFileInfo(dataset).suffix();

    QCOMPARE(RenameHeightfieldDataset(path(dataset), path(newName)), DatasetRename::Renamed);

    const QStringList after = entries();
    QVERIFY(after.contains(newName));
    QVERIFY(!after.contains(dataset));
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
    QCOMPARE(after.contains(side), renamed.isEmpty());
}

// Two datasets of one base name use one side file: it stays with the other when either is
// renamed or deleted, also when GDAL lists it as the file's own.
void tst_HeightfieldDataset::sharedSideFileStays_data()
{
    QTest::addColumn<QString>("dataset");
    QTest::addColumn<QString>("other");
    QTest::addColumn<QString>("shared");
    QTest::newRow("projection of an ASCII grid and a .bil") << "shared.asc"
                                                            << "shared.bil"
                                                            << "shared.prj";
    QTest::newRow("projection of a .bil and an ASCII grid") << "shared.bil"
                                                            << "shared.asc"
                                                            << "shared.prj";
    QTest::newRow("other dataset's name in capitals") << "shared.asc"
                                                      << "SHARED.BIL"
                                                      << "shared.prj";
    QTest::newRow("world file .wld of a GeoTIFF and a PNG") << "shared.tif"
                                                            << "shared.png"
                                                            << "shared.wld";
    QTest::newRow("world file of a .tif and a .tiff") << "shared.tif"
                                                      << "shared.tiff"
                                                      << "shared.tfw";
    QTest::newRow("ESRI statistics of a .bil beside an ASCII grid") << "shared.bil"
                                                                    << "shared.asc"
                                                                    << "shared.stx";
}

void tst_HeightfieldDataset::sharedSideFileStays()
{
    QFETCH(QString, dataset);
    QFETCH(QString, other);
    QFETCH(QString, shared);
    writeDataset(other);
    writeDataset(dataset);
    if (!QFile::exists(path(shared)))
        writeText(shared);
    const QString extension = QFileInfo(dataset).suffix();

    QVERIFY(!HeightfieldDatasetFiles(path(dataset)).contains(path(shared)));

    const QString moved = "moved." + extension;
    QCOMPARE(RenameHeightfieldDataset(path(dataset), path(moved)), DatasetRename::Renamed);
    QVERIFY(QFile::exists(path(moved)));
    QVERIFY(QFile::exists(path(shared)));
    QVERIFY(!QFile::exists(path("moved." + QFileInfo(shared).suffix())));

    QVERIFY(DeleteFiles(HeightfieldDatasetFiles(path(moved))));
    QVERIFY(!QFile::exists(path(moved)));
    QVERIFY(QFile::exists(path(shared)));
    QVERIFY(QFile::exists(path(other)));
}

void tst_HeightfieldDataset::namesOfAnyKind_data()
{
    QTest::addColumn<QString>("subfolder");
    QTest::newRow("letters beyond ASCII") << QStringLiteral("Höhen 山");
    QString deep;
    while (deep.size() <= 300)
        deep += QStringLiteral("/Heightfields of the northern valley");
    QTest::newRow("deeper than 260 characters") << deep.mid(1);
}

// Folder and file names in letters beyond ASCII, and folders deeper than Windows' 260 characters,
// list, read and rename as any other; on Windows GDAL is given UTF-8 names.
void tst_HeightfieldDataset::namesOfAnyKind()
{
    QFETCH(QString, subfolder);
    const QString folder = QDir::toNativeSeparators(path(subfolder));
    QVERIFY(QDir().mkpath(folder));
    const auto in = [&](const QString &name) { return folder + QDir::separator() + name; };
    Raster raster;
    raster.pixelSize = 25;
    raster.reference = "EPSG:32632";
    QVERIFY(gdalfixtures::Write(in(QStringLiteral("Berg ü.bil")), "EHdr", raster));
    QVERIFY(gdalfixtures::Write(in(QStringLiteral("Spitze é.tif")), "GTiff", raster));

    QStringList names = ScanHeightfieldFolder(folder);
    names.sort();
    QCOMPARE(names, (QStringList { QStringLiteral("Berg ü.bil"), QStringLiteral("Spitze é.tif") }));
    const HeightfieldInfo info = ReadHeightfieldInfo(in(QStringLiteral("Spitze é.tif")));
    QVERIFY2(info.readable, qPrintable(info.readError));
    QCOMPARE(info.xPoints, raster.width);
    QCOMPARE(info.referenceName, QStringLiteral("WGS 84 / UTM zone 32N"));
    QCOMPARE(HeightfieldDatasetFiles(in(QStringLiteral("Berg ü.bil"))),
        (QStringList { in(QStringLiteral("Berg ü.bil")), in(QStringLiteral("Berg ü.hdr")),
            in(QStringLiteral("Berg ü.prj")) }));

    QCOMPARE(
        RenameHeightfieldDataset(in(QStringLiteral("Berg ü.bil")), in(QStringLiteral("Tal ö.bil"))),
        DatasetRename::Renamed);
    QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name),
        (QStringList { QStringLiteral("Spitze é.tif"), QStringLiteral("Tal ö.bil"),
            QStringLiteral("Tal ö.hdr"), QStringLiteral("Tal ö.prj") }));
    QCOMPARE(ReadHeightfieldInfo(in(QStringLiteral("Tal ö.bil"))).yPoints, raster.height);
}

QTEST_GUILESS_MAIN(tst_HeightfieldDataset)
#include "tst_heightfielddataset.moc"
