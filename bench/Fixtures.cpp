/*
 * Makes terrain files for benchmarks in one temporary folder shared by the whole process, and
 * hands back their paths. A fixture is built when first asked for; later calls find it by a name
 * that holds its parameters and return at once. Generated elevations come from one deterministic
 * function of row and column, so runs get equal data. The folder of many terrains copies a single
 * generated file, while the mixed folder holds files that have only a name and a size. Failures to
 * create, write or copy a file are thrown as std::runtime_error.
 */
#include "Fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace benchfixtures {

namespace {

    // The folder is made at the first call, and the static's destructor removes it with its
    // contents at normal exit, so returned paths are good only until then.
    QTemporaryDir &Folder()
    {
        static QTemporaryDir folder;
        if (!folder.isValid())
            throw std::runtime_error("cannot make a temporary folder for the fixtures");
        return folder;
    }

    void Append(std::vector<char> &bytes, const char *text, int count)
    {
        bytes.insert(bytes.end(), text, text + count);
    }

    // Writes the low byte first whatever the host's byte order: 300 at width 2 becomes 2c 01. The
    // width must not exceed 4, as a shift by 32 bits is undefined.
    void AppendLe(std::vector<char> &bytes, quint32 value, int width)
    {
        for (int i = 0; i < width; ++i)
            bytes.push_back(char((value >> (8 * i)) & 0xff));
    }

    void AppendFloat(std::vector<char> &bytes, float value)
    {
        quint32 bits;
        // Copying the bits avoids reading a float through an integer pointer, which the language
        // does not allow.
        std::memcpy(&bits, &value, 4);
        AppendLe(bytes, bits, 4);
    }

    // Smooth hills with a little noise, so that relief and water see varied slopes and levels.
    class Hills
    {
    public:
        Hills()
        {
            for (size_t i = 0; i < wave.size(); ++i)
                wave[i]
                    = int(14000 * std::sin(2 * std::numbers::pi * double(i) / double(wave.size())));
        }
        // Two waves of at most 14000 each and noise of -512 to 511 keep the result within -28512
        // to 28511, so it fits a qint16. The unsigned products wrap, which is well defined. At row
        // 0, column 0 both waves and the noise are 0, giving -512.
        int operator()(int row, int column) const
        {
            const quint32 noise = (quint32(row) * 2654435761u) ^ (quint32(column) * 40503u);
            return wave[size_t(row * 3) % wave.size()]
                + wave[size_t(column * 5 + row) % wave.size()] + int(noise % 1024) - 512;
        }

    private:
        std::array<int, 1024> wave {};
    };

    void WriteOrThrow(QFile &file, const char *data, qint64 size)
    {
        if (file.write(data, size) != size)
            throw std::runtime_error("cannot write " + file.fileName().toStdString());
    }

    void WriteFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write " + path.toStdString());
        WriteOrThrow(file, bytes.constData(), bytes.size());
    }

    // A file of the given size without writing its bytes: only its size is ever looked at.
    void SizedFile(const QString &path, qint64 size)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
            throw std::runtime_error("cannot write " + path.toStdString());
    }

} // namespace

void WriteTerrain(const QString &path, int xPts, int yPts)
{
    std::vector<char> header;
    Append(header, "TERRAGENTERRAIN ", 16);
    Append(header, "SIZE", 4);
    // The shorter side less one: 1025 × 513 points give 512.
    AppendLe(header, quint32(std::min(xPts, yPts) - 1), 4);
    Append(header, "XPTS", 4);
    AppendLe(header, quint32(xPts), 4);
    Append(header, "YPTS", 4);
    AppendLe(header, quint32(yPts), 4);
    Append(header, "SCAL", 4);
    for (int i = 0; i < 3; ++i)
        AppendFloat(header, 30);
    Append(header, "CRAD", 4);
    AppendFloat(header, 6370);
    Append(header, "CRVM", 4);
    AppendLe(header, 0, 4);
    // The last header chunk: 16 bytes of signature, five chunks of 8, and SCAL with 16 come to 72,
    // and these 8 bring the grid to offset 80.
    Append(header, "ALTW", 4);
    AppendLe(header, 300, 2); // height scale
    AppendLe(header, 0, 2); // base height

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write " + path.toStdString());
    WriteOrThrow(file, header.data(), qint64(header.size()));
    static const Hills hills;
    // One row is reused for the whole grid, so memory grows with the width only.
    std::vector<char> row(size_t(xPts) * 2);
    for (int r = 0; r < yPts; ++r) {
        for (int c = 0; c < xPts; ++c) {
            // Going through qint16 keeps the two's complement bits: -512 becomes 0xfe00, stored as
            // 00 fe.
            const quint16 e = quint16(qint16(hills(r, c)));
            row[size_t(c) * 2] = char(e & 0xff);
            row[size_t(c) * 2 + 1] = char(e >> 8);
        }
        WriteOrThrow(file, row.data(), qint64(row.size()));
    }
    WriteOrThrow(file, "EOF ", 4);
}

QString Terrain(int points)
{
    const QString path = Folder().filePath(QStringLiteral("hills%1.ter").arg(points));
    if (!QFile::exists(path))
        WriteTerrain(path, points, points);
    return path;
}

QString RawTerrain()
{
    const QString path = Folder().filePath(QStringLiteral("hills.raw"));
    if (!QFile::exists(path)) {
        QByteArray bytes(257 * 257, 0);
        const Hills hills;
        for (int r = 0; r < 257; ++r) {
            // Every fourth row and column is taken, so the grid spans the same hills as 1025
            // points. Adding 32768 makes the value positive before its high byte is kept: -512
            // gives 32256, stored as 126.
            for (int c = 0; c < 257; ++c)
                bytes[r * 257 + c] = char((hills(r * 4, c * 4) + 32768) >> 8);
        }
        WriteFile(path, bytes);
    }
    return path;
}

QString TerrainFolder(int count, int points)
{
    const QString folder
        = Folder().filePath(QStringLiteral("terrains%1x%2").arg(count).arg(points));
    // An existing folder is taken as complete; its contents are not counted.
    if (QDir(folder).exists())
        return folder;
    QDir().mkpath(folder);
    // The files hold the same terrain; copying it is much quicker than generating it again.
    const QString source = Terrain(points);
    for (int i = 0; i < count; ++i) {
        // Padding to three digits keeps names in numeric order up to t999.ter.
        const QString path = folder + QStringLiteral("/t%1.ter").arg(i, 3, 10, QLatin1Char('0'));
        if (!QFile::copy(source, path))
            throw std::runtime_error("cannot write " + path.toStdString());
    }
    return folder;
}

QString MixedFolder(int count)
{
    const QString folder = Folder().filePath(QStringLiteral("mixed%1").arg(count));
    if (QDir(folder).exists())
        return folder;
    QDir().mkpath(folder);
    static const std::array<QString, 6> stems { QStringLiteral("Ridge"), QStringLiteral("valley"),
        QStringLiteral("Île"), QStringLiteral("crater"), QStringLiteral("Öland"),
        QStringLiteral("mesa") };
    for (int i = 0; i < count; ++i) {
        // The number makes each name unique even though the six stems repeat: entry 7 is valley7.
        const QString stem = stems[size_t(i) % stems.size()] + QString::number(i);
        // Of every ten entries: four terrains, three raw heightmaps (two of them the right size),
        // two other files and, now and then, a folder.
        switch (i % 10) {
        case 0:
        case 1:
        case 2:
            SizedFile(folder + '/' + stem + QStringLiteral(".ter"), 200);
            break;
        case 3:
            SizedFile(folder + '/' + stem + QStringLiteral(".TER"), 200);
            break;
        case 4:
        case 5:
            // The same 66049 bytes that RawTerrain writes, one per point.
            SizedFile(folder + '/' + stem + QStringLiteral(".raw"), 257 * 257);
            break;
        case 6:
            SizedFile(folder + '/' + stem + QStringLiteral(".RAW"), 1000);
            break;
        case 7:
            SizedFile(folder + '/' + stem + QStringLiteral(".tgd"), 100);
            break;
        case 8:
            SizedFile(folder + '/' + stem + QStringLiteral(".txt"), 10);
            break;
        default:
            // Only entries 9, 109, 209 and so on become folders, one in a hundred; the other
            // entries ending in 9 are .png files.
            if (i % 100 == 9)
                QDir().mkdir(folder + '/' + stem);
            else
                SizedFile(folder + '/' + stem + QStringLiteral(".png"), 10);
            break;
        }
    }
    return folder;
}

} // namespace benchfixtures
