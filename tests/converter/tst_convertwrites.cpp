#include "converter/ConvertCommand.h"
#include "tests/common/SmallFileSystem.h"
#include "tests/common/TerrainFixtures.h"
#include "tests/converter/ConvertRun.h"
#include "tests/heightfield/GdalFixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstdio>

using convertrun::Convert;
using convertrun::Run;
using gdalfixtures::Raster;

// What orvanel-convert writes of a heightfield with points without data, read back through
// GDAL: kept as NoData by default where the format keeps it, filled in by default where not,
// and as asked; and what it says when the disk is full.
class TestConvertWrites : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    QString m_holes;
    QString m_noise;

    static QByteArray GdalNameOf(const QString &path)
    {
        return path.endsWith(QLatin1String(".r16")) ? gdalfixtures::RawSixteenBitVrt(path, 33, 29)
                                                    : gdalfixtures::GdalName(path);
    }

    // Every file in the folder, hidden ones too, with its bytes.
    // What orvanel-convert says of a write to target that met a full disk: the system's reason.
    static QString NoSpace(const QString &target)
    {
        return "orvanel-convert: " + target
            + QStringLiteral(" could not be written: No space left on device");
    }

    static QMap<QString, QByteArray> FolderContents(const QString &folder)
    {
        QMap<QString, QByteArray> contents;
        for (const QString &name : QDir(folder).entryList(
                 QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System))
            contents.insert(name, fixtures::ReadAll(QDir(folder).filePath(name)));
        return contents;
    }

private slots:
    void initTestCase();
    void pointsWithoutData_data();
    void pointsWithoutData();
    void fullDisk_data();
    void fullDisk();
    void pngSideFilesOnAFullDisk();
    void terrainsLastBytesOnAFullDisk();
};

void TestConvertWrites::initTestCase()
{
    QVERIFY(m_folder.isValid());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    gdalfixtures::SetUp();
    m_holes = m_folder.filePath("holes.tif");
    QVERIFY(gdalfixtures::Write(m_holes, "GTiff", gdalfixtures::SlopeWithHole()));
    // Heights that hardly compress, so that no format's file fits in a few KiB.
    Raster noise;
    noise.width = noise.height = 200;
    noise.type = GDT_Float32;
    noise.pixelSize = 10;
    noise.elevation = [](int row, int column) {
        return double((unsigned(row) * 73856093u ^ unsigned(column) * 19349663u) % 100000u) / 7;
    };
    m_noise = m_folder.filePath("noise.tif");
    QVERIFY(gdalfixtures::Write(m_noise, "GTiff", noise));
}

void TestConvertWrites::pointsWithoutData_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exit");
    // What the hole reads back as: "kept", "filled", "lowest", or the complaint.
    QTest::addColumn<QString>("hole");
    QTest::newRow("GeoTIFF, kept by default") << "a.tif" << QStringList() << 0 << "kept";
    QTest::newRow("PNG, kept by default") << "a.png" << QStringList() << 0 << "kept";
    QTest::newRow("GeoTIFF, kept as asked")
        << "b.tif" << QStringList { "--nodata", "keep" } << 0 << "kept";
    QTest::newRow("GeoTIFF, filled as asked")
        << "c.tif" << QStringList { "--nodata", "fill" } << 0 << "filled";
    QTest::newRow("PNG, at the lowest as asked")
        << "b.png" << QStringList { "--nodata", "lowest" } << 0 << "lowest";
    QTest::newRow("terrain, filled by default") << "a.ter" << QStringList() << 0 << "filled";
    QTest::newRow("raw heightmap, filled by default") << "a.r16" << QStringList() << 0 << "filled";
    QTest::newRow("terrain, at the lowest as asked")
        << "b.ter" << QStringList { "--nodata", "lowest" } << 0 << "lowest";
    QTest::newRow("terrain cannot keep them")
        << "c.ter" << QStringList { "--nodata", "keep" } << 2
        << "A Terragen terrain holds no points without data: fill them in or set them to the "
           "lowest elevation.";
    QTest::newRow("raw heightmap cannot keep them")
        << "c.r16" << QStringList { "--nodata", "keep" } << 2
        << "A 16-bit raw heightmap holds no points without data: fill them in or set them to the "
           "lowest elevation.";
}

void TestConvertWrites::pointsWithoutData()
{
    QFETCH(QString, name);
    QFETCH(QStringList, options);
    QFETCH(int, exit);
    QFETCH(QString, hole);
    const QString target = m_folder.filePath(name);
    const Run run = Convert(options + QStringList { m_holes, target });
    QCOMPARE(run.exit, exit);
    if (exit != 0) {
        QCOMPARE(run.err, "orvanel-convert: " + target + ": " + hole);
        QVERIFY(!QFile::exists(target));
        return;
    }
    QCOMPARE(run.err, QString());
    const gdalfixtures::GdalGrid read = gdalfixtures::ReadThroughGdal(GdalNameOf(target));
    QVERIFY(read.opened);
    QCOMPARE(read.hasNoData, hole == "kept");
    // The raw heightmap's samples span the range: 0 its lowest.
    const double lowest = name.endsWith(".r16") ? 0 : 1000;
    for (int y = 0; y < 29; ++y) {
        for (int x = 0; x < 33; ++x) {
            if (!gdalfixtures::InSlopeHole(y, x))
                continue;
            const double value = read.at(y, x);
            const QString where = QStringLiteral("row %1 column %2: %3").arg(y).arg(x).arg(value);
            if (hole == "kept")
                QVERIFY2(std::isnan(value), qPrintable(where));
            else if (hole == "lowest")
                QVERIFY2(std::abs(value - lowest) < 0.01, qPrintable(where));
            else
                QVERIFY2(!std::isnan(value) && std::abs(value - lowest) > 50, qPrintable(where));
        }
    }
}

void TestConvertWrites::fullDisk_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("Terragen terrain") << "dem.ter";
    QTest::newRow("float GeoTIFF") << "dem.tif";
    QTest::newRow("16-bit PNG") << "dem.png";
    QTest::newRow("16-bit raw heightmap") << "dem.r16";
}

// A replace that meets a full disk says the system's reason, names the file, and leaves the old
// dataset as it was and nothing of the new one behind.
void TestConvertWrites::fullDisk()
{
    QFETCH(QString, name);
    const SmallFileSystem disk(400);
    if (!disk.mounted())
        QSKIP(qPrintable(disk.whyNot()));
    const QString target = disk.filePath(name);
    QCOMPARE(Convert({ m_holes, target }).exit, 0);
    // A side file of the old dataset, which a replace would remove.
    QVERIFY(fixtures::WriteFile(target + ".aux.xml", "<PAMDataset/>"));
    QVERIFY(disk.fillLeaving(8 * 1024));
    const QMap<QString, QByteArray> before = FolderContents(disk.filePath(QString()));

    const Run run = Convert({ "--force", m_noise, target });
    QCOMPARE(run.exit, 1);
    QCOMPARE(run.err, NoSpace(target));
    QCOMPARE(FolderContents(disk.filePath(QString())), before);
}

// A disk that fills while the PNG's side files are written, which GDAL closes without a word:
// at every room around the PNG's own size, the PNG is either written whole, GDAL reading its
// scale, offset and place back, or refused with the system's reason, nothing left behind.
void TestConvertWrites::pngSideFilesOnAFullDisk()
{
    const QString alone = m_folder.filePath("alone.png");
    QCOMPARE(Convert({ "--nodata", "lowest", m_noise, alone }).exit, 0);
    const gdalfixtures::GdalGrid whole = gdalfixtures::ReadThroughGdal(GdalNameOf(alone));
    // The side files are written while the PNG's samples are still held beside it, in a
    // GeoTIFF of 2 bytes a point.
    qint64 size = 200 * 200 * 2;
    for (const QString &file : { alone, alone + ".aux.xml", m_folder.filePath("alone.wld") })
        size += QFileInfo(file).size();
    int written = 0, refused = 0;
    for (qint64 room = size - 6 * 4096; room <= size + 6 * 4096; room += 4096) {
        const SmallFileSystem disk(400);
        if (!disk.mounted())
            QSKIP(qPrintable(disk.whyNot()));
        QVERIFY(disk.fillLeaving(room));
        const QString target = disk.filePath("dem.png");
        const Run run = Convert({ "--nodata", "lowest", m_noise, target });
        if (run.exit == 0) {
            ++written;
            const gdalfixtures::GdalGrid read = gdalfixtures::ReadThroughGdal(GdalNameOf(target));
            QVERIFY(read.opened);
            QCOMPARE(read.scale, whole.scale);
            QCOMPARE(read.geoTransform, whole.geoTransform);
            QCOMPARE(read.metres, whole.metres);
            continue;
        }
        ++refused;
        QCOMPARE(run.exit, 1);
        QCOMPARE(run.err, NoSpace(target));
        QCOMPARE(QDir(disk.filePath(QString()))
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList { "filler" });
    }
    // Both sides of the edge were met.
    QVERIFY(written > 0);
    QVERIFY(refused > 0);
}

// A disk with room for all of a terrain but its last few bytes, which are written only as the
// file is closed: at every room around the terrain's size, the replace either leaves the new
// terrain whole, its end marker last, or fails with the system's reason and the old one as it was.
void TestConvertWrites::terrainsLastBytesOnAFullDisk()
{
    // 8 × 1019 points: 80 bytes of header, 16,304 of grid, "EOF " last: 4 bytes past four pages.
    const QString source = m_folder.filePath("strip.ter");
    QVERIFY(fixtures::WriteFile(source, fixtures::TerrainBytes(8, 1019, [](int row, int column) {
        return row * 31 - column;
    }) + "EOF "));
    const QByteArray old = fixtures::TerrainBytes(9, 9, [](int, int) { return 5; }) + "EOF ";
    int written = 0, refused = 0;
    for (qint64 room = 2 * 4096; room <= 6 * 4096; room += 4096) {
        const SmallFileSystem disk(400);
        if (!disk.mounted())
            QSKIP(qPrintable(disk.whyNot()));
        const QString target = disk.filePath("victim.ter");
        QVERIFY(fixtures::WriteFile(target, old));
        QVERIFY(disk.fillLeaving(room));
        const Run run = Convert({ "--force", source, target });
        const QByteArray now = fixtures::ReadAll(target);
        if (run.exit == 0) {
            ++written;
            QCOMPARE(now.size(), 16388);
            QVERIFY(now.endsWith("EOF "));
            continue;
        }
        ++refused;
        QCOMPARE(run.exit, 1);
        QCOMPARE(run.err, NoSpace(target));
        QCOMPARE(now, old);
    }
    QVERIFY(written > 0);
    QVERIFY(refused > 0);
}

QTEST_GUILESS_MAIN(TestConvertWrites)
#include "tst_convertwrites.moc"
