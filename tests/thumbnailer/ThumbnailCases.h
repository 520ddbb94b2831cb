#pragma once

#include "tests/common/TerrainFixtures.h"

#include <QImage>
#include <QTest>

// The cases that every thumbnail maker of Orvanel's (the command for Linux file managers,
// Explorer's provider on Windows) must draw or refuse alike.
namespace thumbnailcases {

using namespace fixtures;

// A terrain whose four quarters of the file's rows and columns have their own grey levels: the
// first rows' first columns 40, the first rows' last columns 90, the last rows' first columns
// 160, the last rows' last columns 220.
inline QByteArray QuarterTerrain(int xPts, int yPts)
{
    return TerrainBytes(xPts, yPts, [xPts, yPts](int row, int column) {
        const bool lastRows = row >= yPts / 2;
        const bool lastColumns = column >= xPts / 2;
        return ElevationOfLevel(lastRows ? (lastColumns ? 220 : 160) : (lastColumns ? 90 : 40));
    });
}

// Columns name, terrain, and the levels of the corners topLeft, topRight, bottomLeft,
// bottomRight.
inline void AddOrientationRows()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("terrain");
    QTest::addColumn<int>("topLeft");
    QTest::addColumn<int>("topRight");
    QTest::addColumn<int>("bottomLeft");
    QTest::addColumn<int>("bottomRight");

    // A Terragen terrain's first row is drawn at the bottom, as the browser draws it.
    QTest::newRow("terrain, square")
        << "q.ter" << QuarterTerrain(100, 100) << 160 << 220 << 40 << 90;
    QTest::newRow("terrain, wide") << "w.ter" << QuarterTerrain(300, 60) << 160 << 220 << 40 << 90;
    // A raw heightmap's first row is at the top, as the browser's default Flip Vertical shows it.
    QByteArray raw(257 * 257, 0);
    for (int row = 0; row < 257; ++row) {
        for (int column = 0; column < 257; ++column)
            raw[row * 257 + column]
                = char(row < 128 ? (column < 128 ? 10 : 70) : (column < 128 ? 130 : 250));
    }
    QTest::newRow("raw heightmap") << "r.raw" << raw << 10 << 70 << 130 << 250;
}

// Checks the corners of the picture, as grey levels, against the row's four corner levels.
inline void CompareCorners(const QImage &picture)
{
    QFETCH(int, topLeft);
    QFETCH(int, topRight);
    QFETCH(int, bottomLeft);
    QFETCH(int, bottomRight);
    const int right = picture.width() - 1;
    const int bottom = picture.height() - 1;
    QCOMPARE(qGray(picture.pixel(0, 0)), topLeft);
    QCOMPARE(qGray(picture.pixel(right, 0)), topRight);
    QCOMPARE(qGray(picture.pixel(0, bottom)), bottomLeft);
    QCOMPARE(qGray(picture.pixel(right, bottom)), bottomRight);
}

// Columns name, terrain and size: the thumbnail of that size is the browser's drawing.
inline void AddBrowserDrawingRows()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("terrain");
    QTest::addColumn<int>("size");

    const auto ramp
        = [](int row, int column) { return (row * 977 + column * 331) % 65536 - 32768; };
    QTest::newRow("257², shrunk") << "a.ter" << TerrainBytes(257, 257, ramp) << 128;
    QTest::newRow("700 × 301, shrunk") << "b.ter" << TerrainBytes(700, 301, ramp) << 100;
    QTest::newRow("12 × 20, enlarged") << "c.ter" << TerrainBytes(12, 20, ramp) << 77;
    QByteArray raw(257 * 257, 0);
    for (int i = 0; i < raw.size(); ++i)
        raw[i] = char((i * 7) % 251);
    QTest::newRow("raw heightmap") << "d.raw" << raw << 64;
}

// Columns name, bytes and message: files that are not a whole terrain, and why.
inline void AddDamagedRows()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");

    const QString neither = "neither a Terragen terrain file nor a 257 × 257 raw heightmap";
    QTest::newRow("empty file") << "empty.ter" << QByteArray() << neither;
    QTest::newRow("text") << "notes.ter" << QByteArray("SIZE XPTS YPTS ALTW and so on") << neither;
    QByteArray unidentified = UniformTerrain(100, 9);
    unidentified.replace(0, 8, "TERRAGON");
    QTest::newRow("no identification") << "other.ter" << unidentified << neither;
    QTest::newRow("raw one byte short") << "short.raw" << QByteArray(257 * 257 - 1, 'x') << neither;
    QByteArray noAltw = UniformTerrain(100, 9);
    noAltw.replace(noAltw.indexOf("ALTW"), 4, "ALTX");
    QTest::newRow("no ALTW") << "noaltw.ter" << noAltw
                             << "the terrain header has no ALTW chunk, so its grid cannot be found";
    QTest::newRow("no points") << "zero.ter" << TerrainBytes(0, 5, [](int, int) { return 0; })
                               << "the terrain has 0 × 5 points";
    QTest::newRow("cut short") << "cut.ter"
                               << TerrainBytes(
                                      9, 9, [](int, int) { return 0; }, 8)
                               << "the file ends before its 9 × 9 grid does (224 of 242 bytes)";
}

} // namespace thumbnailcases
