/*
 * Checks which files in a folder count as elevation grids, and how a folder scan lists them. Most
 * tests write files into a fresh temporary folder, through GDAL or byte by byte, then ask
 * IsHeightfield about one path and ScanHeightfieldFolder about the whole folder, and expect the
 * two to agree. Judging by name and by PNG header is tested without any file, on plain strings and
 * bytes. The last test also hands the scan a store of earlier verdicts, alters one of them and
 * sees from the listing whether the scan believed it.
 */
#include "GdalFixtures.h"

#include "heightfield/HeightfieldName.h"
#include "heightfield/HeightfieldRead.h"
#include "heightfield/HeightfieldScan.h"
#include "pngchunks/PngHeader.h"
#include "tests/common/TerrainFixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#endif

using gdalfixtures::Raster;

namespace {

// Verdicts kept in memory, as the thumbnail cache keeps them on disk.
class MemoryVerdicts : public ScanVerdicts
{
public:
    // An empty result means that nothing usable is known, which differs from a stored false. A
    // verdict kept under another stamp counts as unknown, so the caller has to look at the file
    // again.
    std::optional<bool> recall(const QString &path, const QByteArray &stamp) override
    {
        const auto found = kept.constFind(path);
        if (found == kept.cend() || found->first != stamp)
            return std::nullopt;
        return found->second;
    }
    // Inserting replaces what the path had before, so an outdated stamp and its verdict disappear
    // together and a path never holds two verdicts.
    void remember(const QString &path, const QByteArray &stamp, bool heightfield) override
    {
        kept.insert(path, { stamp, heightfield });
    }
    // Path to stamp and verdict. It is public so that a test can count the entries and falsify one
    // without touching its stamp.
    QHash<QString, std::pair<QByteArray, bool>> kept;
};

} // namespace

class tst_HeightfieldScan : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void identifies_data();
    void identifies();
    void candidateNames_data();
    void candidateNames();
    void pngHeaders_data();
    void pngHeaders();
    void fifoIsPassedOverWithoutBlocking();
    void fifoSidecarKeepsItsDatasetUnopened();
    void scanListsHeightfieldsOnly();
    void zippedSrtmTileIsReadAsItIs();
    void bytesThatSayTheyAreElevations_data();
    void bytesThatSayTheyAreElevations();
    void rememberedVerdictsStandWhileNothingChanged_data();
    void rememberedVerdictsStandWhileNothingChanged();

private:
    // Replaced before each test; dropping the old object deletes its directory with everything in
    // it.
    std::unique_ptr<QTemporaryDir> m_folder;
    QString path(const QString &name) const { return m_folder->filePath(name); }
};

// Runs once for the whole class, so the alarm's 30 seconds cover all tests together, not each one.
// When they run out, the signal ends the process.
void tst_HeightfieldScan::initTestCase()
{
    gdalfixtures::SetUp();
#ifndef Q_OS_WIN
    // A blocking open fails the test here instead of hanging it.
    ::alarm(30);
#endif
}

// Qt Test calls this before every data row as well as every plain test. Rows can therefore reuse a
// name such as a.tif without meeting the side files of the row before.
void tst_HeightfieldScan::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

// Each row says how GDAL writes the file and whether the result should count as a heightfield.
// Type, bands, palette and extension vary so that each reason for refusal has a close neighbour
// that is accepted.
void tst_HeightfieldScan::identifies_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("driver");
    QTest::addColumn<GDALDataType>("type");
    QTest::addColumn<int>("bands");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("palette");
    QTest::addColumn<bool>("heightfield");

    const QStringList none;
    // TIFF requires tile sides to be multiples of 16, so this is the smallest tile it allows.
    const QStringList tiled { "TILED=YES", "BLOCKXSIZE=16", "BLOCKYSIZE=16" };
    QTest::newRow("GeoTIFF Int16 striped") << "a.tif"
                                           << "GTiff" << GDT_Int16 << 1 << none << false << true;
    QTest::newRow("GeoTIFF Int16 tiled") << "a.TIFF"
                                         << "GTiff" << GDT_Int16 << 1 << tiled << false << true;
    QTest::newRow("GeoTIFF UInt16") << "a.tif"
                                    << "GTiff" << GDT_UInt16 << 1 << none << false << true;
    QTest::newRow("GeoTIFF Int32") << "a.tif"
                                   << "GTiff" << GDT_Int32 << 1 << none << false << true;
    QTest::newRow("GeoTIFF Float32") << "a.tif"
                                     << "GTiff" << GDT_Float32 << 1 << none << false << true;
    QTest::newRow("GeoTIFF Float64") << "a.tif"
                                     << "GTiff" << GDT_Float64 << 1 << none << false << true;
    QTest::newRow("TIFF 8-bit grey") << "a.tif"
                                     << "GTiff" << GDT_Byte << 1 << none << false << false;
    QTest::newRow("TIFF RGB") << "a.tif"
                              << "GTiff" << GDT_Byte << 3 << QStringList { "PHOTOMETRIC=RGB" }
                              << false << false;
    // Two elevation bands leave it open which one to draw. The row with ALPHA=YES below has the
    // same type and band count but is accepted, because its second band is marked as alpha.
    QTest::newRow("TIFF two Int16 bands") << "a.tif"
                                          << "GTiff" << GDT_Int16 << 2 << none << false << false;
    // With a palette the 16-bit values are indices into a colour table, not heights, so the sample
    // type alone must not decide.
    QTest::newRow("TIFF 16-bit palette") << "a.tif"
                                         << "GTiff" << GDT_UInt16 << 1 << none << true << false;
    QTest::newRow("PNG UInt16") << "a.png"
                                << "PNG" << GDT_UInt16 << 1 << none << false << true;
    QTest::newRow("PNG 8-bit grey") << "a.png"
                                    << "PNG" << GDT_Byte << 1 << none << false << false;
    QTest::newRow("PNG RGB") << "a.PNG"
                             << "PNG" << GDT_Byte << 3 << none << false << false;
    QTest::newRow("PNG RGBA") << "a.png"
                              << "PNG" << GDT_Byte << 4 << none << false << false;
    // Elevations and an alpha band that marks where there are none (gdalwarp -dstalpha).
    QTest::newRow("PNG 16-bit grey and alpha") << "a.png"
                                               << "PNG" << GDT_UInt16 << 2 << none << false << true;
    QTest::newRow("GeoTIFF Int16 and alpha")
        << "a.tif"
        << "GTiff" << GDT_Int16 << 2 << QStringList { "ALPHA=YES" } << false << true;
    QTest::newRow("ASCII grid") << "a.asc"
                                << "AAIGrid" << GDT_Int32 << 1 << none << false << true;
    // Bytes are accepted here though refused in .tif, .png and .bil: an ASCII grid holds its
    // values as text, so the type it was written from does not make it a picture.
    QTest::newRow("ASCII grid of bytes") << "a.ASC"
                                         << "AAIGrid" << GDT_Byte << 1 << none << false << true;
    QTest::newRow("BT") << "a.bt"
                        << "BT" << GDT_Int16 << 1 << none << false << true;
    QTest::newRow("BIL Int16") << "a.bil"
                               << "EHdr" << GDT_Int16 << 1 << none << false << true;
    QTest::newRow("BIL of bytes") << "a.bil"
                                  << "EHdr" << GDT_Byte << 1 << none << false << false;
    QTest::newRow("FLT Float32") << "a.flt"
                                 << "EHdr" << GDT_Float32 << 1 << none << false << true;
    // The extension picks the driver: a GeoTIFF named .png is not read as one.
    QTest::newRow("GeoTIFF named .png") << "a.png"
                                        << "GTiff" << GDT_Int16 << 1 << none << false << false;
    QTest::newRow("GeoTIFF named .raw") << "a.raw"
                                        << "GTiff" << GDT_Int16 << 1 << none << false << false;
}

void tst_HeightfieldScan::identifies()
{
    QFETCH(QString, name);
    QFETCH(QString, driver);
    QFETCH(GDALDataType, type);
    QFETCH(int, bands);
    QFETCH(QStringList, options);
    QFETCH(bool, palette);
    QFETCH(bool, heightfield);

    Raster raster;
    raster.type = type;
    raster.bands = bands;
    raster.palette = palette;
    // The remainder keeps values within 0 to 199, so the same formula fits every type in the
    // table, bytes included. Row 3, column 5 gives 26; row 30, column 4 gives 214 and so 14.
    raster.elevation = [](int row, int column) { return (row * 7 + column) % 200; };
    QVERIFY(gdalfixtures::Write(path(name), driver.toLatin1().constData(), raster, options));

    QCOMPARE(IsHeightfield(path(name)), heightfield);
    // Looks for the name instead of comparing the whole list, so the check concerns this file
    // alone, whatever side files the driver wrote next to it.
    QCOMPARE(ScanHeightfieldFolder(m_folder->path()).contains(name), heightfield);
}

// The first row says nothing about its values: no unit, scale 1, offset 0. Each later row changes
// just one of the three, which shows that any one is enough. GDAL's rule is stored value times
// scale plus offset, so a stored 20 means 200 with scale 10, and 420 with offset 400.
void tst_HeightfieldScan::bytesThatSayTheyAreElevations_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("offset");
    QTest::addColumn<bool>("heightfield");
    QTest::newRow("a grey picture") << "" << 1.0 << 0.0 << false;
    QTest::newRow("in metres") << "m" << 1.0 << 0.0 << true;
    QTest::newRow("ten metres a step") << "" << 10.0 << 0.0 << true;
    QTest::newRow("from 400 metres up") << "" << 1.0 << 400.0 << true;
}

// A GeoTIFF of bytes is a photo, unless its band says it holds elevations.
void tst_HeightfieldScan::bytesThatSayTheyAreElevations()
{
    QFETCH(QString, unit);
    QFETCH(double, scale);
    QFETCH(double, offset);
    QFETCH(bool, heightfield);
    // Held in a variable because constData() points into it; the characters have to live until
    // Write has used them.
    const QByteArray unitName = unit.toLatin1();
    Raster raster;
    raster.type = GDT_Byte;
    raster.unit = unitName.constData();
    raster.scale = scale;
    raster.offset = offset;
    QVERIFY(gdalfixtures::Write(path("dem8.tif"), "GTiff", raster));

    QCOMPARE(IsHeightfield(path("dem8.tif")), heightfield);
    QCOMPARE(ScanHeightfieldFolder(m_folder->path()).contains("dem8.tif"), heightfield);
}

// N45E006.hgt.zip as the tile is downloaded: listed, and read with its place on the map.
void tst_HeightfieldScan::zippedSrtmTileIsReadAsItIs()
{
    Raster raster;
    // A tile of 1201 points spans one degree in 1200 steps, its outer points lying on the degree
    // lines. GDAL counts the origin from the corner of the first pixel, not its centre, so it lies
    // half a step west of 6 and north of 46. The name gives the south-west corner, hence 46 for
    // the top of N45.
    raster.width = raster.height = 1201;
    raster.pixelSize = 1.0 / 1200;
    raster.originX = 6 - 0.5 / 1200;
    raster.originY = 46 + 0.5 / 1200;
    raster.reference = "EPSG:4326";
    raster.elevation = [](int row, int column) { return 200 + row + column; };
    const QString zip = path("N45E006.hgt.zip");
    // GDAL's /vsizip/ prefix creates the archive and writes the tile inside it. The inner name
    // matters, as the SRTMHGT driver takes the tile's position from it.
    QVERIFY(gdalfixtures::Write("/vsizip/" + zip + "/N45E006.hgt", "SRTMHGT", raster));

    QCOMPARE(ScanHeightfieldFolder(m_folder->path()), QStringList { "N45E006.hgt.zip" });
    const HeightfieldInfo info = ReadHeightfieldInfo(zip);
    QVERIFY2(info.readable, qPrintable(info.readError));
    QCOMPARE(info.driver, QString("SRTMHGT"));
    QCOMPARE(info.xPoints, 1201);
    // Compared within a tolerance, since 1/1200 has no exact binary form.
    QVERIFY(qAbs(info.north - (46 + 0.5 / 1200)) < 1e-9);
    QVERIFY(qAbs(info.west - (6 - 0.5 / 1200)) < 1e-9);
    QCOMPARE(info.minimum, 200.0);
    // The highest point is the last one, row 1200 and column 1200, which adds 2400 to the 200 of
    // the first.
    QCOMPARE(info.maximum, 200.0 + 2400);
}

void tst_HeightfieldScan::candidateNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("candidate");
    // Case does not matter, a leading dot or further dots do no harm, and a zip passes only with
    // .hgt before it.
    for (const char *name : { "a.tif", "a.TIFF", "b.Png", "N45E006.hgt", "c.asc", "d.BT", "e.dem",
             "f.bil", "g.flt", ".hidden.tif", "x.y.tif", "N45E006.hgt.zip", "S12W077.HGT.ZIP" })
        QTest::newRow(name) << name << true;
    // Refused are side files, which belong to a dataset without being one, names where the
    // extension is not last, anything with a slash, and bare extensions: .hgt.zip has no tile name
    // in front, and tif has no dot.
    for (const char *name :
        { "a.ter", "a.raw", "a.hdr", "a.prj", "a.tif.aux.xml", "a.tfw", "a.tif.ovr", "a.jpg", "tif",
            "a.tif.bak", "a.tif/", "dir.tif/a", "a.zip", ".hgt.zip", "a.tif.zip" })
        QTest::newRow(name) << name << false;
}

void tst_HeightfieldScan::candidateNames()
{
    QFETCH(QString, name);
    QFETCH(bool, candidate);
    QCOMPARE(IsHeightfieldCandidateName(name), candidate);
}

// Colour types 0 and 4 are grey without and with alpha; 2, 3 and 6 are RGB, palette and RGBA.
// Elevations need both 16 bits and grey, so either one alone gives a picture.
void tst_HeightfieldScan::pngHeaders_data()
{
    QTest::addColumn<int>("bitDepth");
    QTest::addColumn<int>("colourType");
    QTest::addColumn<int>("kind");
    const int elevations = int(PngKind::Elevations), picture = int(PngKind::Picture);
    QTest::newRow("16-bit grey") << 16 << 0 << elevations;
    QTest::newRow("8-bit grey") << 8 << 0 << picture;
    QTest::newRow("16-bit RGB") << 16 << 2 << picture;
    QTest::newRow("8-bit palette") << 8 << 3 << picture;
    QTest::newRow("16-bit grey and alpha") << 16 << 4 << elevations;
    QTest::newRow("16-bit RGBA") << 16 << 6 << picture;
}

// The listing's own reading of PNG headers agrees with GDAL's: the same file written by GDAL's
// PNG driver, classified from its first bytes.
void tst_HeightfieldScan::pngHeaders()
{
    QFETCH(int, bitDepth);
    QFETCH(int, colourType);
    QFETCH(int, kind);
    // The length is passed because the literal contains zero bytes, at which it would otherwise
    // end. The 24 bytes are the signature (8), the chunk length 13 (4), IHDR (4), width 5 (4) and
    // height 7 (4). Depth, colour type and seven zeros bring it to 33, the end of the chunk with
    // its checksum. That checksum stays zero, so the verdict cannot depend on it.
    QByteArray head("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x05\0\0\0\x07", 24);
    head += char(bitDepth);
    head += char(colourType);
    head += QByteArray(7, 0);
    QCOMPARE(int(ClassifyPngHeader(head)), kind);
    // One byte short of the 33 is already too little to classify, even though depth and colour
    // type are present.
    QCOMPARE(ClassifyPngHeader(head.left(32)), PngKind::NotPng);
    QByteArray badSignature = head;
    badSignature[1] = 'Q';
    QCOMPARE(ClassifyPngHeader(badSignature), PngKind::NotPng);
}

void tst_HeightfieldScan::fifoIsPassedOverWithoutBlocking()
{
#ifdef Q_OS_WIN
    QSKIP("Windows has no FIFOs");
#else
    // Opening a FIFO to read waits until someone writes, and nobody does here. Mode 0600 lets the
    // test's own user read it, so a refusal cannot come from missing permission.
    QVERIFY(::mkfifo(QFile::encodeName(path("pipe.tif")).constData(), 0600) == 0);
    QVERIFY(gdalfixtures::Write(path("real.tif"), "GTiff", Raster()));

    QVERIFY(!IsHeightfield(path("pipe.tif")));
    // The real file has to be listed still: the FIFO is skipped without ending the scan.
    QCOMPARE(ScanHeightfieldFolder(m_folder->path()), QStringList { "real.tif" });
#endif
}

// GDAL reads x.hdr beside x.bil; a FIFO of that name would block it.
void tst_HeightfieldScan::fifoSidecarKeepsItsDatasetUnopened()
{
    QVERIFY(gdalfixtures::Write(path("grid.bil"), "EHdr", Raster()));
    QVERIFY(gdalfixtures::Write(path("other.bil"), "EHdr", Raster()));
    // The EHdr driver has written this header with the grid, and mkfifo fails on a name that
    // exists. other.bil keeps its header and shows that only the affected dataset is left out.
    QVERIFY(QFile::remove(path("grid.hdr")));
#ifdef Q_OS_WIN
    QSKIP("Windows has no FIFOs");
#else
    QVERIFY(::mkfifo(QFile::encodeName(path("grid.hdr")).constData(), 0600) == 0);

    QVERIFY(!IsHeightfield(path("grid.bil")));
    QCOMPARE(ScanHeightfieldFolder(m_folder->path()), QStringList { "other.bil" });
#endif
}

void tst_HeightfieldScan::scanListsHeightfieldsOnly()
{
    Raster georeferenced;
    georeferenced.pixelSize = 30;
    georeferenced.reference = "EPSG:32632";
    QVERIFY(gdalfixtures::Write(path("dem.tif"), "GTiff", georeferenced));
    QVERIFY(gdalfixtures::Write(path("grid.bil"), "EHdr", georeferenced)); // with .hdr, .prj
    Raster picture;
    picture.type = GDT_Byte;
    picture.bands = 3;
    QVERIFY(gdalfixtures::Write(path("photo.png"), "PNG", picture)); // and photo.png.aux.xml
    // A directory whose name would pass as a candidate, so the scan has to check what the entry is
    // as well.
    QVERIFY(QDir(m_folder->path()).mkdir("folder.tif"));
    QFile text(path("notes.tif"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a TIFF at all");
    text.close();
    QStringList expected { "dem.tif", "grid.bil" };
#ifndef Q_OS_WIN // where QFile::link makes a symbolic link, not a shortcut
    // A link to a heightfield is listed under the link's own name; one whose target is missing is
    // left out.
    QVERIFY(QFile::link(path("dem.tif"), path("link.tif")));
    QVERIFY(QFile::link(path("missing.tif"), path("dangling.tif")));
    expected.append("link.tif");
#endif

    QStringList names = ScanHeightfieldFolder(m_folder->path());
    // Sorted so that the test does not depend on the order of the scan; expected is already in
    // alphabetical order.
    names.sort();
    QCOMPARE(names, expected);
    QVERIFY(ScanHeightfieldFolder(path("no such folder")).isEmpty());
    QVERIFY(ScanHeightfieldFolder(QString()).isEmpty());
}

// The text in change also selects the branch in the test, so both must match exactly, or nothing
// is changed. The file added in the second row is c.txt, whose stem differs from b, so the verdict
// on b.tif should survive it.
void tst_HeightfieldScan::rememberedVerdictsStandWhileNothingChanged_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("trusted");
    QTest::newRow("nothing") << "nothing" << true;
    QTest::newRow("another file added") << "another file added" << true;
    QTest::newRow("the file rewritten") << "the file rewritten" << false;
    QTest::newRow("a side file added") << "a side file added" << false;
    QTest::newRow("a side file removed") << "a side file removed" << false;
}

// A verdict is trusted while the file and the files beside it that share its stem are as they
// were: here a file that is no heightfield is remembered as one, so a scan that trusts the memory
// lists it without opening it, and a scan that looks again does not.
void tst_HeightfieldScan::rememberedVerdictsStandWhileNothingChanged()
{
    QFETCH(QString, change);
    QFETCH(bool, trusted);
    QVERIFY(gdalfixtures::Write(path("a.tif"), "GTiff", Raster {}));
    QVERIFY(fixtures::WriteFile(path("b.tif"), QByteArray(100, 'x')));
    QVERIFY(fixtures::WriteFile(path("b.tfw"), "1\n0\n0\n-1\n0\n0\n"));
    MemoryVerdicts verdicts;
    QCOMPARE(ScanHeightfieldFolder(m_folder->path(), &verdicts), QStringList { "a.tif" });
    // One verdict each for a.tif and b.tif, the negative one included. b.tfw gets none, as its
    // name is no candidate.
    QCOMPARE(verdicts.kept.size(), 2);
    // Kept under the path as the scan writes it, which on Windows has its own separators.
    const QStringList kept = verdicts.kept.keys();
    const auto named = std::find_if(kept.cbegin(), kept.cend(),
        [](const QString &key) { return QFileInfo(key).fileName() == u"b.tif"; });
    QVERIFY(named != kept.cend());
    const QString wrongly = *named;
    QCOMPARE(verdicts.kept[wrongly].second, false);
    // Only the verdict is falsified, the stamp stays. As long as the scan computes the same stamp,
    // recall returns this false answer, and b.tif in the listing betrays that it was believed.
    verdicts.kept[wrongly].second = true;

    // The rewritten file is 101 bytes instead of 100, so its size differs even if the clock has
    // not visibly moved since the first write.
    if (change == u"another file added")
        QVERIFY(fixtures::WriteFile(path("c.txt"), "notes"));
    else if (change == u"the file rewritten")
        QVERIFY(fixtures::WriteFile(path("b.tif"), QByteArray(101, 'x')));
    else if (change == u"a side file added")
        QVERIFY(fixtures::WriteFile(path("b.tif.aux.xml"), "<PAMDataset/>"));
    else if (change == u"a side file removed")
        QVERIFY(QFile::remove(path("b.tfw")));

    QStringList listed = ScanHeightfieldFolder(m_folder->path(), &verdicts);
    listed.sort();
    // The parentheses around the first list are needed: the preprocessor does not treat braces as
    // grouping, so the comma between the names would split the macro's arguments.
    QCOMPARE(listed, trusted ? (QStringList { "a.tif", "b.tif" }) : QStringList { "a.tif" });
    // Looked at again, the verdict is kept anew.
    QCOMPARE(verdicts.kept[wrongly].second, trusted);
}

QTEST_GUILESS_MAIN(tst_HeightfieldScan)
#include "tst_heightfieldscan.moc"
