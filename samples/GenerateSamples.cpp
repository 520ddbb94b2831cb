// Writes a handful of sample terrains made from noise, so that Orvanel can be tried at once:
//   orvanel-samples FOLDER
#include "terrain/TerrainFormat.h"
#include "tests/common/TerrainFixtures.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace {

// A repeatable pseudo-random value in [0, 1) for a lattice point.
double Lattice(int x, int y, std::uint32_t seed)
{
    std::uint32_t h = seed ^ (std::uint32_t(x) * 374761393u) ^ (std::uint32_t(y) * 668265263u);
    h = (h ^ (h >> 13)) * 1274126177u;
    return double(h ^ (h >> 16)) / 4294967296.0;
}

double SmoothNoise(double x, double y, std::uint32_t seed)
{
    const int x0 = int(std::floor(x));
    const int y0 = int(std::floor(y));
    const double fx = x - x0;
    const double fy = y - y0;
    const double sx = fx * fx * (3 - 2 * fx);
    const double sy = fy * fy * (3 - 2 * fy);
    const double top = Lattice(x0, y0, seed) * (1 - sx) + Lattice(x0 + 1, y0, seed) * sx;
    const double bottom = Lattice(x0, y0 + 1, seed) * (1 - sx) + Lattice(x0 + 1, y0 + 1, seed) * sx;
    return top * (1 - sy) + bottom * sy;
}

// Fractal noise in [-1, 1]: octaves of smooth noise, each twice as fine and half as strong.
double Fractal(double x, double y, std::uint32_t seed, int octaves = 7)
{
    double sum = 0, amplitude = 1, total = 0;
    for (int octave = 0; octave < octaves; ++octave) {
        sum += amplitude * SmoothNoise(x, y, seed + std::uint32_t(octave) * 101u);
        total += amplitude;
        x *= 2;
        y *= 2;
        amplitude /= 2;
    }
    return 2 * sum / total - 1;
}

// Height in [-1, 1] at a point given as fractions of the terrain's sides.
using Shape = std::function<double(double u, double v)>;

// rows < 0 writes every row and the end marker; fewer rows make a file shorter than its header
// claims.
QByteArray Terrain(int xPts, int yPts, const Shape &shape, int rows = -1)
{
    const QByteArray file = fixtures::TerrainBytes(
        xPts, yPts,
        [&](int row, int column) {
            const double u = double(column) / (xPts - 1);
            const double v = double(row) / (yPts - 1);
            return int(std::lround(std::clamp(shape(u, v), -1.0, 1.0) * 32767));
        },
        rows, 400, 120);
    return rows < 0 ? file + "EOF " : file;
}

bool Write(const QDir &folder, const QString &name, const QByteArray &bytes, QTextStream &err)
{
    QFile file(folder.filePath(name));
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        return true;
    err << "orvanel-samples: cannot write " << file.fileName() << ": " << file.errorString()
        << "\n";
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: orvanel-samples FOLDER\n";
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(folder.path())) {
        err << "orvanel-samples: cannot make the folder " << folder.path() << "\n";
        return 1;
    }

    const Shape rollingHills = [](double u, double v) { return 1.6 * Fractal(3 * u, 3 * v, 11); };
    // Ridges: the folded fractal gives sharp crests.
    const Shape ridges
        = [](double u, double v) { return 0.8 - 2.4 * std::fabs(Fractal(2.5 * u, 2.5 * v, 23)); };
    // An island: fractal land that falls towards the edges.
    const Shape island = [](double u, double v) {
        const double d = std::hypot(u - 0.5, v - 0.5) * 2;
        return 0.7 * Fractal(4 * u, 4 * v, 37) + 0.6 - 1.2 * d * d;
    };
    const Shape valley = [](double u, double v) {
        return 0.5 * Fractal(4 * u, 2 * v, 41) + std::fabs(v - 0.5) * 1.4 - 0.5;
    };

    QByteArray raw(RawSide * RawSide, 0);
    for (int row = 0; row < RawSide; ++row) {
        for (int column = 0; column < RawSide; ++column)
            raw[row * RawSide + column]
                = char(std::clamp(int(128 + 127 * Fractal(column / 64.0, row / 64.0, 53)), 0, 255));
    }
    // A header that claims far more points than the file holds.
    const QByteArray damaged = Terrain(65535, 65535, rollingHills, 0) + QByteArray(120, char(0x7f));

    const bool written = Write(folder, "Rolling Hills.ter", Terrain(257, 257, rollingHills), err)
        && Write(folder, "Ridges.ter", Terrain(513, 513, ridges), err)
        && Write(folder, "Island.ter", Terrain(1025, 1025, island), err)
        && Write(folder, "Long Valley.ter", Terrain(513, 257, valley), err)
        && Write(folder, "Dunes.raw", raw, err) && Write(folder, "Damaged.ter", damaged, err);
    return written ? 0 : 1;
}
