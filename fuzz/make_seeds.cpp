// Writes the fuzzers' seed corpus into the folder given as argument: one subfolder per fuzzer, a
// few well-formed and a few edge-case inputs each, all made here.

#include "platform/RegFile.h"
#include "tests/common/TerrainFixtures.h"

#include <QDir>
#include <QStringList>

#include <cstdio>
#include <utility>

using namespace fixtures;

namespace {

QString folder;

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
    block.replace(offset, marker.size() + value.size(), marker + value);
    return block.left(128);
}

QByteArray Gradient(int xPts, int yPts)
{
    return TerrainBytes(
        xPts, yPts, [=](int r, int c) { return ElevationOfLevel((r * 7 + c * 3) % 256); });
}

void TerrainSeeds()
{
    const QByteArray square = Gradient(257, 257);
    Seed("fuzz_terrain_header", "square", square.left(256));
    Seed("fuzz_terrain_header", "empty", {});
    Seed("fuzz_terrain_header", "marker-at-9", BlockWith(9, "SIZE", U16(100)));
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
    Seed("fuzz_draw_ter", "no-altw", BlockWith(16, "SIZE", U16(8)) + QByteArray(200, 'x'));

    QByteArray ramp(257 * 257, 0);
    for (int i = 0; i < ramp.size(); ++i)
        ramp[i] = char(i % 251);
    Seed("fuzz_draw_raw", "ramp", ramp);
    Seed("fuzz_draw_raw", "uniform", UniformRaw(200));
    Seed("fuzz_draw_raw", "short", ramp.left(1000));
    Seed("fuzz_draw_raw", "long", ramp + "tail");
}

QByteArray Utf16(const QString &text, bool byteOrderMark)
{
    QByteArray bytes = byteOrderMark ? QByteArray("\xFF\xFE", 2) : QByteArray();
    bytes.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    return bytes;
}

void SettingsSeeds()
{
    RegDocument document;
    RegKey &key = document.addKey(QStringLiteral("HKEY_CURRENT_USER\\Software\\Orvanel"));
    key.setValue({ QStringLiteral("LastDir"), RegSz, RegStringData(QStringLiteral("/home/a b")) });
    key.setValue({ QStringLiteral("ShowRaw"), RegDword, QByteArray("\1\0\0\0", 4) });
    key.setValue({ QStringLiteral("x"), RegDword, QByteArray("\xF6\xFF\xFF\xFF", 4) });
    key.setValue({ QStringLiteral("Odd"), RegBinary, QByteArray(60, '\x7f') });
    key.setValue({ QString(), RegSz, QByteArray("no terminator") });
    Seed("fuzz_regfile", "written", RegText(document));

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
    Seed("fuzz_regfile", "damaged", "Windows Registry Editor Version 5.00\n[x]\n\"a\"=hex:0g\n");
}

void CaptionSeeds()
{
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
    const QByteArray head("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x05\0\0\0\x07", 24);
    const QByteArray rest("\0\0\0\0\0\0\0", 7); // compression, filter, interlace, CRC
    const std::pair<int, int> kinds[] = { { 16, 0 }, { 8, 0 }, { 16, 2 }, { 8, 3 } };
    for (const auto &[depth, colour] : kinds)
        Seed("fuzz_png_header", qPrintable(QStringLiteral("png-%1-%2").arg(depth).arg(colour)),
            head + char(depth) + char(colour) + rest);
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
    return 0;
}
