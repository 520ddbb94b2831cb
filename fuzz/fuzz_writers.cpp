// What Orvanel writes, from arbitrary files of every kind it reads: the file opened as
// orvanel-convert opens it, and written as a Terragen terrain and as every export. Whatever the
// input, a write either leaves a whole file that reads back at the size it was planned, or fails
// and leaves nothing in the folder.
//
// The input: byte 0 picks the input's kind, byte 1 the size asked for and what becomes of points
// without data, then the file.

#include "convert/HeightfieldSave.h"
#include "heightfield/OtherHeightfields.h"
#include "sources/HeightfieldSource.h"
#include "terrain/TerrainElevationRows.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const char *const Extensions[] = { "ter", "raw", "tif", "png", "asc", "bt", "hgt", "bil", "flt" };
const char *const Targets[] = { "out.ter", "out.png", "out.tif", "out.r16" };
// Large grids are written by the tests and benchmarks; here each input must take milliseconds.
constexpr qint64 MostPoints = qint64(1) << 18;

QStringList Entries(const QDir &dir)
{
    return dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_writers";
    static char *argv[] = { name, nullptr };
    static QCoreApplication app(argc, argv);
    static QTemporaryDir folder(
        QFileInfo::exists("/dev/shm") ? "/dev/shm/fuzz-writers-XXXXXX" : QString());
    if (!folder.isValid() || size < 2)
        return 0;
    QDir dir(folder.path());
    for (const QString &entry : Entries(dir))
        QFileInfo(dir.filePath(entry)).isDir() ? void(QDir(dir.filePath(entry)).removeRecursively())
                                               : void(dir.remove(entry));
    const QString input = dir.filePath(
        QStringLiteral("N45E006.") + QLatin1String(Extensions[data[0] % std::size(Extensions)]));
    {
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly)
            || file.write(reinterpret_cast<const char *>(data + 2), qint64(size - 2))
                != qint64(size - 2))
            std::abort();
    }
    const int size_choice = data[1] & 3;
    const int asked = size_choice == 0 ? 0 : size_choice == 1 ? 129 : 257;
    const NoDataPoints noData = data[1] & 4 ? NoDataPoints::FillFromNearest
        : data[1] & 8                       ? NoDataPoints::Keep
                                            : NoDataPoints::Lowest;

    QString refusal;
    const auto source = OpenNamedHeightfield(input, refusal);
    if (!source)
        return 0;
    // Asked for before the rows, which read every point for the range (and fill it in): a few
    // bytes of a sparse GeoTIFF may stand for billions. A terrain holds what its bytes hold.
    if (IsOtherHeightfieldName(input)) {
        const QSize points = OtherHeightfieldPoints(input);
        if (qint64(points.width()) * points.height() > MostPoints)
            return 0;
    }
    const auto rows = source->elevationRows(noData);
    if (!rows->error().empty() || qint64(rows->columns()) * rows->rows() > MostPoints)
        return 0;
    for (const char *target : Targets) {
        const QString path = dir.filePath(QLatin1String(target));
        const QStringList before = Entries(dir);
        const TerrainSaveResult saved = SaveHeightfield(*rows, path, asked, false, noData);
        if (!saved.saved) {
            // A failed write leaves the folder as it was.
            if (Entries(dir) != before) {
                std::fprintf(stderr, "%s failed (%s) and left: %s\n", target,
                    qPrintable(saved.error), qPrintable(Entries(dir).join(u' ')));
                std::abort();
            }
            continue;
        }
        if (!QFileInfo::exists(path))
            std::abort();
        if (QLatin1String(target) == QLatin1String("out.ter")) {
            const auto written = OpenTerrainRows(QFile::encodeName(path).toStdString());
            if (!written->error().empty() || written->columns() != saved.plan.columns
                || written->rows() != saved.plan.rows)
                std::abort();
        }
        for (const QString &entry : Entries(dir)) {
            if (!before.contains(entry) && !entry.startsWith(QLatin1String("out."))) {
                std::fprintf(stderr, "%s left %s beside it\n", target, qPrintable(entry));
                std::abort();
            }
        }
    }
    return 0;
}
