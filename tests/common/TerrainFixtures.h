#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstring>
#include <functional>

// Terrain files that tests write for themselves.
namespace fixtures {

inline QByteArray U16(int value)
{
    QByteArray bytes(2, 0);
    bytes[0] = char(value & 0xff);
    bytes[1] = char((value >> 8) & 0xff);
    return bytes;
}

inline QByteArray U32(quint32 value)
{
    QByteArray bytes(4, 0);
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((value >> (8 * i)) & 0xff);
    return bytes;
}

inline QByteArray F32(float value)
{
    quint32 bits;
    std::memcpy(&bits, &value, 4);
    return U32(bits);
}

// The elevation whose grey level is the given level.
inline int ElevationOfLevel(int level)
{
    return level * 256 - 32768;
}

using Elevation = std::function<int(int fileRow, int column)>;

// A terrain file laid out as Terragen writes it: identification, SIZE, XPTS, YPTS, SCAL, CRAD,
// CRVM, then ALTW with the grid right after its value (offset 80). rows < 0 writes every row.
inline QByteArray TerrainBytes(int xPts, int yPts, const Elevation &elevation, int rows = -1,
    int heightScale = 500, int baseHeight = -20)
{
    QByteArray file = "TERRAGENTERRAIN ";
    file += "SIZE" + U16(std::min(xPts, yPts) - 1) + U16(0);
    file += "XPTS" + U16(xPts) + U16(0);
    file += "YPTS" + U16(yPts) + U16(0);
    file += "SCAL" + F32(30) + F32(30) + F32(30);
    file += "CRAD" + F32(6370);
    file += "CRVM" + U32(0);
    file += "ALTW" + U16(heightScale) + U16(baseHeight);
    for (int r = 0; r < (rows < 0 ? yPts : rows); ++r) {
        for (int c = 0; c < xPts; ++c)
            file += U16(elevation(r, c));
    }
    return file;
}

// A small terrain of one grey level throughout.
inline QByteArray UniformTerrain(int level, int points = 9)
{
    return TerrainBytes(points, points, [level](int, int) { return ElevationOfLevel(level); });
}

// A 257 × 257 raw heightmap of one grey level throughout.
inline QByteArray UniformRaw(int level)
{
    return QByteArray(257 * 257, char(level));
}

// Writes the bytes to path; false when that fails.
inline bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The bytes of the file at path; empty when it cannot be read.
inline QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace fixtures
