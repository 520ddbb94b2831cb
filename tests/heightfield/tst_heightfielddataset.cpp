#include "GdalFixtures.h"

#include "heightfield/HeightfieldDataset.h"
#include "heightfield/HeightfieldScan.h"

#include <QDir>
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
    QVERIFY(DeleteHeightfieldDataset(path("grid.bil")));
    QCOMPARE(entries(), (QStringList { "grid2.bil", "grid2.hdr", "grid2.prj" }));
}

void tst_HeightfieldDataset::deleteOfAnUnreadableFile()
{
    QFile text(path("notes.tif"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.close();
    QVERIFY(gdalfixtures::Write(path("notes.tfw.tif"), "GTiff", Raster()));
    QCOMPARE(HeightfieldDatasetFiles(path("notes.tif")), QStringList { path("notes.tif") });
    QVERIFY(DeleteHeightfieldDataset(path("notes.tif")));
    QVERIFY(!DeleteHeightfieldDataset(path("notes.tif")));
    QCOMPARE(entries(), QStringList { "notes.tfw.tif" });
}

QTEST_GUILESS_MAIN(tst_HeightfieldDataset)
#include "tst_heightfielddataset.moc"
