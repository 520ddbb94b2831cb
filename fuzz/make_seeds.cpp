// Writes the fuzzers' seed corpus into the folder given as argument: one subfolder per fuzzer, a
// few well-formed and a few edge-case inputs each, all made here.

#include "heightfield/GdalSession.h"
#include "platform/RegFile.h"
#include "tests/common/PngFixtures.h"
#include "tests/common/TerrainFixtures.h"
#include "thumbcache/ThumbnailCache.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <cmath>
#include <cpl_string.h>
#include <gdal.h>

#include <cstdio>
#include <utility>

using namespace fixtures;

namespace {

// Set once by main before the first seed function runs; Seed builds each path under it.
QString folder;

// Writes one input to folder/fuzzer/name, making missing folders on the way. A seed that cannot be
// written ends the program with status 1, so a run that returns 0 has not lost a write.
void Seed(const char *fuzzer, const char *name, const QByteArray &bytes)
{
    const QString dir = folder + QLatin1Char('/') + QLatin1String(fuzzer);
    if (!QDir().mkpath(dir) || !WriteFile(dir + QLatin1Char('/') + QLatin1String(name), bytes)) {
        std::fprintf(stderr, "cannot write the seed %s/%s\n", fuzzer, name);
        std::exit(1);
    }
}

// A 128-byte block holding marker and value at offset.
QByteArray BlockWith(int offset, const QByteArray &marker, const QByteArray &value)
{
    QByteArray block(128, 0);
    // As many bytes are taken out as are put in, so what follows keeps its offset. The replaced
    // range may end exactly at the block's end, as ALTW at 124 does (124 + 4 = 128); left(128)
    // cuts whatever would run past it.
    block.replace(offset, marker.size() + value.size(), marker + value);
    return block.left(128);
}

QByteArray Gradient(int xPts, int yPts)
{
    // The remainder keeps each level within 0 to 255: row 36, column 2 gives 252 + 6 = 258, which
    // wraps to 2.
    return TerrainBytes(
        xPts, yPts, [=](int r, int c) { return ElevationOfLevel((r * 7 + c * 3) % 256); });
}

void TerrainSeeds()
{
    const QByteArray square = Gradient(257, 257);
    // The fuzzer aborts when more than 128 bytes are read, so this seed holds bytes past that
    // limit for the reader to leave alone.
    Seed("fuzz_terrain_header", "square", square.left(256));
    Seed("fuzz_terrain_header", "empty", {});
    Seed("fuzz_terrain_header", "marker-at-9", BlockWith(9, "SIZE", U16(100)));
    // The last place where the whole marker fits. With four more bytes after it the grid would
    // start at 132, the largest offset the fuzzer accepts.
    Seed("fuzz_terrain_header", "marker-at-124", BlockWith(124, "ALTW", {}));
    Seed("fuzz_terrain_header", "size-65535", BlockWith(16, "SIZE", U16(65535)));
    Seed("fuzz_terrain_header", "short", square.left(40));

    Seed("fuzz_draw_ter", "square", square);
    Seed("fuzz_draw_ter", "wide", Gradient(513, 17));
    Seed("fuzz_draw_ter", "tiny", Gradient(1, 1));
    Seed("fuzz_draw_ter", "rows-missing",
        TerrainBytes(
            33, 33, [](int, int) { return 1000; }, 5));
    Seed("fuzz_draw_ter", "no-points", TerrainBytes(0, 9, [](int, int) { return 0; }));
    // Claims the largest grid the header can name, with hardly any of it present.
    Seed("fuzz_draw_ter", "huge-claim",
        TerrainBytes(
            65535, 65535, [](int, int) { return 0; }, 0));
    // The header fuzzer's rule puts the grid of a file without ALTW at offset 4, which lies inside
    // this block rather than behind it.
    Seed("fuzz_draw_ter", "no-altw", BlockWith(16, "SIZE", U16(8)) + QByteArray(200, 'x'));

    QByteArray ramp(257 * 257, 0);
    // 251 does not divide the row length 257, so neighbouring rows differ: the second row starts
    // at 257 % 251 = 6.
    for (int i = 0; i < ramp.size(); ++i)
        ramp[i] = char(i % 251);
    Seed("fuzz_draw_raw", "ramp", ramp);
    Seed("fuzz_draw_raw", "uniform", UniformRaw(200));
    // Ends inside a row: 1000 bytes are three rows of 257 and 229 bytes of the fourth.
    Seed("fuzz_draw_raw", "short", ramp.left(1000));
    Seed("fuzz_draw_raw", "long", ramp + "tail");
}

QByteArray Utf16(const QString &text, bool byteOrderMark)
{
    QByteArray bytes = byteOrderMark ? QByteArray("\xFF\xFE", 2) : QByteArray();
    // size() counts 16-bit units, hence the doubling. The units are copied in the machine's own
    // byte order, which agrees with the FF FE mark on a little-endian machine.
    bytes.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    return bytes;
}

void SettingsSeeds()
{
    RegDocument document;
    RegKey &key = document.addKey(QStringLiteral("HKEY_CURRENT_USER\\Software\\Orvanel"));
    key.setValue({ QStringLiteral("LastDir"), RegSz, RegStringData(QStringLiteral("/home/a b")) });
    // The explicit length keeps the zero bytes; taken as a C string, the literal would end after
    // its first byte.
    key.setValue({ QStringLiteral("ShowRaw"), RegDword, QByteArray("\1\0\0\0", 4) });
    // Little-endian 0xFFFFFFF6, which is 4294967286 unsigned and -10 signed.
    key.setValue({ QStringLiteral("x"), RegDword, QByteArray("\xF6\xFF\xFF\xFF", 4) });
    key.setValue({ QStringLiteral("Odd"), RegBinary, QByteArray(60, '\x7f') });
    // Thirteen bytes of string data: an odd count, which two-byte characters cannot give, and no
    // null at the end.
    key.setValue({ QString(), RegSz, QByteArray("no terminator") });
    Seed("fuzz_regfile", "written", RegText(document));

    // Syntax of the .reg format in one text: a hex value continued on the next line by a trailing
    // backslash, escaped quotes and backslashes, @ for the key's default value, a subkey and a
    // comment.
    const QString exported = QStringLiteral(
        "Windows Registry Editor Version 5.00\r\n\r\n"
        "[HKEY_CURRENT_USER\\Software\\Orvanel]\r\n"
        "\"TgLocation\"=\"C:\\\\Program Files\\\\Terragen\"\r\n"
        "\"Path\"=hex(2):25,00,53,00,59,00,53,00,54,00,45,00,4d,00,52,00,4f,00,4f,00,54,00,\\\r\n"
        "  25,00,00,00\r\n"
        "\"List\"=hex(7):61,00,00,00,62,00,00,00,00,00\r\n"
        "@=dword:0000000a\r\n\r\n"
        "[HKEY_CURRENT_USER\\Software\\Orvanel\\Sub]\r\n"
        "; a comment\r\n"
        "\"Quote\\\"d\"=\"a \\\"b\\\"\"\r\n");
    Seed("fuzz_regfile", "utf16-export", Utf16(exported, true));
    Seed("fuzz_regfile", "utf8-export", "\xEF\xBB\xBF" + exported.toUtf8());
    Seed("fuzz_regfile", "regedit4", "REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n\"n\"=hex(0):\n");
    // The g is no hex digit. If the parser refuses the text it must also give a message, or the
    // fuzzer aborts.
    Seed("fuzz_regfile", "damaged", "Windows Registry Editor Version 5.00\n[x]\n\"a\"=hex:0g\n");
}

void CaptionSeeds()
{
    // Between them these have a trailing, a leading and a doubled space, twenty letters without a
    // break, and a letter outside ASCII.
    const QStringList captions { QStringLiteral("Big Mountain "),
        QStringLiteral("ABCDEFGHIJKLMNOPQRST"), QStringLiteral("a b c d e"), QStringLiteral(" x"),
        QStringLiteral("Fjörd  valley 2") };
    for (int i = 0; i < captions.size(); ++i)
        Seed("fuzz_caption", qPrintable(QStringLiteral("caption-%1").arg(i)),
            Utf16(captions[i], false));
}

// The signature and IHDR chunk of a 5 × 7 PNG of the given bit depth and colour type.
void PngHeaderSeeds()
{
    // Signature, chunk length, chunk type, width and height: 8 + 4 + 4 + 4 + 4 = 24 bytes. Depth
    // and colour type therefore land at 24 and 25, where the fuzzer looks for them, and the seven
    // bytes of rest bring the total to 33, the least it accepts for a PNG.
    const QByteArray head("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x05\0\0\0\x07", 24);
    const QByteArray rest("\0\0\0\0\0\0\0", 7); // compression, filter, interlace, CRC
    // The fuzzer lets only the first of these count as elevations; the others differ from it in
    // colour type, in depth or in both.
    const std::pair<int, int> kinds[] = { { 16, 0 }, { 8, 0 }, { 16, 2 }, { 8, 3 } };
    for (const auto &[depth, colour] : kinds)
        Seed("fuzz_png_header", qPrintable(QStringLiteral("png-%1-%2").arg(depth).arg(colour)),
            head + char(depth) + char(colour) + rest);
}

// The heightfield fuzzer's input: the format's index, the side file's kind, its length, the side
// file, the heightfield (fuzz_heightfield.cpp).
QByteArray HeightfieldInput(
    int format, int side, const QByteArray &sideFile, const QByteArray &file)
{
    // The length goes low byte first, as the fuzzer reads it: 300 becomes 44 and 1. Two bytes hold
    // at most 65535, so a side file must not be longer. The array has no null at its end, which is
    // why its size is passed below.
    const char head[]
        = { char(format), char(side), char(sideFile.size() & 0xff), char(sideFile.size() >> 8) };
    return QByteArray(head, 4) + sideFile + file;
}

QByteArray ReadAllOf(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so a side file the driver did not write becomes
    // one of length 0.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Small grids written by GDAL's own drivers, as gdal_translate writes them: hills with a hole of
// NoData, in a projected reference system.
void HeightfieldSeeds()
{
    const GdalSession session;
    QTemporaryDir work;
    struct Written
    {
        const char *name;
        int format; // the fuzzer's index of the extension
        const char *driver;
        GDALDataType type;
        int side; // 0 none, 1 .hdr, 2 .aux.xml, 3 .prj
        bool statistics;
    };
    const Written kinds[] = {
        { "tif", 0, "GTiff", GDT_Int16, 0, false },
        { "tif-statistics", 0, "GTiff", GDT_Float32, 2, true },
        { "png", 1, "PNG", GDT_UInt16, 0, false },
        { "asc", 3, "AAIGrid", GDT_Float32, 3, false },
        { "bt", 4, "BT", GDT_Float32, 0, false },
        { "dem", 5, "USGSDEM", GDT_Int16, 0, false },
        { "bil", 6, "EHdr", GDT_Int16, 1, false },
        { "flt", 7, "EHdr", GDT_Float32, 1, false },
    };
    const char *const extensions[] = { "tif", "png", "hgt", "asc", "bt", "dem", "bil", "flt" };
    for (const Written &kind : kinds) {
        const QString path = work.filePath(QStringLiteral("%1/N45E006.%2")
                                               .arg(QLatin1String(kind.name))
                                               .arg(QLatin1String(extensions[kind.format])));
        QDir().mkpath(QFileInfo(path).path());
        const int width = 23, height = 17;
        GDALDatasetH memory
            = GDALCreate(GDALGetDriverByName("MEM"), "", width, height, 1, kind.type, nullptr);
        GDALRasterBandH band = GDALGetRasterBand(memory, 1);
        GDALSetRasterNoDataValue(band, kind.type == GDT_UInt16 ? 0 : -9999);
        std::vector<double> values;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                values.push_back(x == 5 && y == 7
                        ? -9999
                        : 300 + 90 * std::sin(x * 0.4) + 70 * std::cos(y * 0.3));
        }
        if (kind.type == GDT_UInt16)
            values[size_t(7 * width + 5)] = 0;
        if (GDALRasterIO(band, GF_Write, 0, 0, width, height, values.data(), width, height,
                GDT_Float64, 0, 0)
            != CE_None)
            std::exit(1);
        double transform[6] = { 500000, 30, 0, 5000000, 0, -30 };
        GDALSetGeoTransform(memory, transform);
        GDALSetProjection(memory,
            "PROJCS[\"WGS 84 / UTM zone 32N\",GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\","
            "SPHEROID[\"WGS 84\",6378137,298.257223563]],PRIMEM[\"Greenwich\",0],"
            "UNIT[\"degree\",0.0174532925199433]],PROJECTION[\"Transverse_Mercator\"],"
            "PARAMETER[\"latitude_of_origin\",0],PARAMETER[\"central_meridian\",9],"
            "PARAMETER[\"scale_factor\",0.9996],PARAMETER[\"false_easting\",500000],"
            "PARAMETER[\"false_northing\",0],UNIT[\"metre\",1]]");
        GDALDatasetH written = GDALCreateCopy(GDALGetDriverByName(kind.driver),
            QFile::encodeName(path).constData(), memory, FALSE, nullptr, nullptr, nullptr);
        GDALClose(memory);
        if (!written) {
            std::fprintf(stderr, "GDAL's %s driver wrote no seed; left out\n", kind.driver);
            continue;
        }
        if (kind.statistics)
            GDALSetRasterStatistics(GDALGetRasterBand(written, 1), 210, 460, 300, 50);
        GDALClose(written);
        const QString base = QFileInfo(path).path() + QStringLiteral("/N45E006");
        const QString sides[] = { QString(), base + ".hdr", path + ".aux.xml", base + ".prj" };
        const QByteArray side = kind.side ? ReadAllOf(sides[kind.side]) : QByteArray();
        Seed("fuzz_heightfield", kind.name,
            HeightfieldInput(kind.format, kind.side, side, ReadAllOf(path)));
        // The writers' input: the kind's index among theirs, filled at its own size.
        const int writersKind
            = QByteArrayList { "ter", "raw", "tif", "png", "asc", "bt", "hgt", "bil", "flt" }
                  .indexOf(extensions[kind.format]);
        if (kind.side == 0 && writersKind >= 0)
            Seed("fuzz_writers", kind.name,
                QByteArray(1, char(writersKind)) + char(4) + ReadAllOf(path));
    }
    // A PNG whose text claims 2 GiB.
    Seed(
        "fuzz_heightfield", "png-claiming", HeightfieldInput(1, 0, {}, pngfixtures::ClaimingPng()));
}

// Side files naming what GDAL must not read (fuzz_side_files.cpp): byte 0 picks the .aux.xml,
// the .ovr or the .msk.
void SideFileSeeds()
{
    const auto aux = [](const QByteArray &overview) {
        return QByteArray(1, 0)
            + "<PAMDataset><Metadata domain=\"OVERVIEWS\"><MDI key=\"OVERVIEW_FILE\">" + overview
            + "</MDI></Metadata></PAMDataset>";
    };
    const auto vrt = [](char side, const QByteArray &source) {
        return QByteArray(1, side)
            + "<VRTDataset rasterXSize=\"48\" rasterYSize=\"40\"><VRTRasterBand "
              "dataType=\"Int16\" band=\"1\"><SimpleSource><SourceFilename>"
            + source + "</SourceFilename><SourceBand>1</SourceBand></SimpleSource>"
            + "</VRTRasterBand></VRTDataset>";
    };
    const auto seed
        = [](const char *name, const QByteArray &bytes) { Seed("fuzz_side_files", name, bytes); };
    seed("aux-url", aux("/vsicurl/http://127.0.0.1:$PORT/o.tif"));
    seed("aux-http", aux("http://127.0.0.1:$PORT/o.tif"));
    seed("aux-fifo", aux("$DIR/pipe"));
    seed("aux-device", aux("/dev/zero"));
    seed("aux-proc", aux("/proc/self/status"));
    seed("aux-zip-in-zip", aux("/vsizip//vsizip/$DIR/a.zip/b.zip/o.tif"));
    seed("ovr-vrt-url", vrt(1, "/vsicurl/http://127.0.0.1:$PORT/o.tif"));
    seed("ovr-vrt-fifo", vrt(1, "$DIR/pipe"));
    seed("ovr-vrt-itself", vrt(1, "$DIR/hills.tif.ovr"));
    seed("msk-vrt-fifo", vrt(2, "$DIR/pipe"));
    seed("msk-vrt-url", vrt(2, "/vsicurl/http://127.0.0.1:$PORT/o.tif"));
}

// A cache entry as the cache writes it, and damaged ones.
void ThumbnailCacheSeeds()
{
    QTemporaryDir work;
    const QString source = work.filePath("dem.tif");
    WriteFile(source, "dem");
    ThumbnailCache cache(work.filePath("cache"));
    CachedThumbnail thumbnail;
    thumbnail.image = QImage(64, 64, QImage::Format_RGB32);
    thumbnail.image.fill(0xff808080);
    thumbnail.minimum = -12;
    thumbnail.maximum = 4634;
    cache.store(source, StampOfSource(source), thumbnail);
    const QByteArray entry = ReadAllOf(
        work.filePath(QStringLiteral("cache/64/%1.png").arg(ThumbnailCache::KeyOf(source))));
    Seed("fuzz_thumbnail_cache", "entry", entry);
    Seed("fuzz_thumbnail_cache", "cut", entry.left(entry.size() / 2));
    Seed("fuzz_thumbnail_cache", "claiming", pngfixtures::ClaimingPng(entry));

    // A verdict as the cache writes it, for the stamp that comes before it in the input.
    const QByteArray stamp = "scan 2\nN45E006.tif\t1024\t1700000000000\n";
    const QString verdictSource = QStringLiteral("/fuzz/dem.tif");
    const QByteArray verdict = QUrl::fromLocalFile(verdictSource).toEncoded() + '\n' + stamp + '\n';
    Seed("fuzz_verdicts", "heightfield", char(stamp.size()) + stamp + verdict + '1');
    Seed("fuzz_verdicts", "not", char(stamp.size()) + stamp + verdict + '0');
    Seed("fuzz_verdicts", "cut", char(stamp.size()) + stamp + verdict.left(verdict.size() / 2));
}

// A terrain and a raw heightmap for the writers (their kinds 0 and 1), at a size and filled.
void WriterSeeds()
{
    Seed("fuzz_writers", "ter",
        QByteArray("\0\1", 2)
            + TerrainBytes(33, 17, [](int row, int column) { return row * 900 - column * 400; }));
    Seed("fuzz_writers", "ter-cut",
        QByteArray("\0\0", 2)
            + TerrainBytes(
                33, 17, [](int, int) { return 7; }, 5));
    QByteArray raw(257 * 257, 0);
    for (int i = 0; i < raw.size(); ++i)
        raw[i] = char(i % 251);
    Seed("fuzz_writers", "raw", QByteArray("\1\2", 2) + raw);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds FOLDER\n");
        return 2;
    }
    folder = QString::fromLocal8Bit(argv[1]);
    TerrainSeeds();
    SettingsSeeds();
    CaptionSeeds();
    PngHeaderSeeds();
    HeightfieldSeeds();
    SideFileSeeds();
    ThumbnailCacheSeeds();
    WriterSeeds();
    return 0;
}
