// bench-report RESULTS.txt BENCHMARK.json...: reads the medians that the benchmarks wrote, prints
// each figure beside its baseline with their ratio and the goal the figure is held to, and
// writes the same table to RESULTS.txt.
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTextStream>

#include <cstdio>
#include <vector>

namespace {

struct Median
{
    double nanoseconds = 0;
    double peakExtraBytes = -1;
};

// NoGoal compares a figure with a reference it should beat; Floor with the least its work can
// cost; AtMost holds the figure itself to a time, limit milliseconds.
enum class Held { FasterBy, WithinTimes, NoGoal, Floor, AtMost };

struct Goal
{
    const char *figure;
    const char *baseline;
    Held held;
    double limit;
};

// Every figure, its baseline, and its goal.
const std::vector<Goal> Goals {
    { "thumbnail/ter257", "thumbnail/ter257/reference", Held::WithinTimes, 1 },
    { "thumbnail/ter1025", "thumbnail/ter1025/reference", Held::FasterBy, 10 },
    { "thumbnail/ter4097", "thumbnail/ter4097/reference", Held::FasterBy, 100 },
    { "thumbnail/ter8193", "thumbnail/ter8193/reference", Held::FasterBy, 300 },
    { "thumbnail/raw257", "thumbnail/raw257/reference", Held::WithinTimes, 1 },
    { "cold thumbnail/ter1025", "cold thumbnail/ter1025/pread", Held::NoGoal, 0 },
    { "cold thumbnail/ter4097", "cold thumbnail/ter4097/pread", Held::NoGoal, 0 },
    { "viewer/ter257", "viewer/ter257/reference", Held::NoGoal, 0 },
    { "viewer/ter1025", "viewer/ter1025/reference", Held::NoGoal, 0 },
    { "viewer/ter4097", "viewer/ter4097/reference", Held::NoGoal, 0 },
    { "viewer/ter8193", "viewer/ter8193/reference", Held::NoGoal, 0 },
    { "viewer/raw257", "viewer/raw257/reference", Held::NoGoal, 0 },
    { "shading/ApplyWater/0", "shading/copy", Held::WithinTimes, 3 },
    { "shading/ApplyWater/1", "shading/copy", Held::WithinTimes, 3 },
    { "shading/ApplyWater/1", "shading/water's reads and write", Held::Floor, 0 },
    { "shading/ApplyRelief", "shading/copy", Held::WithinTimes, 5 },
    // Four times the pixels at ratio 2; relief reads two images of them, beyond the cache.
    { "shading/ApplyWater/ratio 2/0", "shading/ApplyWater/0", Held::WithinTimes, 5 },
    { "shading/ApplyWater/ratio 2/1", "shading/ApplyWater/1", Held::WithinTimes, 5 },
    { "shading/ApplyRelief/ratio 2", "shading/ApplyRelief", Held::WithinTimes, 6 },
    { "scan/10000 entries", "scan/10000 entries/plain listing", Held::WithinTimes, 3 },
    { "browser/listing of 200 ter1025", "browser/listing of 200 ter1025/thumbnail draws alone",
        Held::WithinTimes, 1.5 },
    // Workers decode large heightfields while the window's thread answers the user.
    { "browser/key while 24 tif4097 deflate load", "browser/key while 24 tif4097 deflate load/idle",
        Held::AtMost, 50 },
    // A folder seen before lists from the verdicts and thumbnails kept in the cache.
    { "commands/second start on 24 tif16000", "commands/second start on 24 tif16000/first start",
        Held::FasterBy, 5 },
    // The window takes a key at once while a command works on a large heightfield aside.
    { "commands/Esc during F1 on tif16000", "commands/Esc, idle", Held::AtMost, 50 },
    { "commands/Esc during F3 on tif16000", "commands/Esc, idle", Held::AtMost, 50 },
    { "commands/Esc during F2 on tif16000", "commands/Esc, idle", Held::AtMost, 50 },
    { "commands/Esc during Del on tif16000", "commands/Esc, idle", Held::AtMost, 50 },
    { "commands/Esc during Ctrl+H on tif16000", "commands/Esc, idle", Held::AtMost, 50 },
    { "commands/Esc during F1 in 24 tif16000", "commands/Esc, idle", Held::AtMost, 50 },
    { "commands/Esc during F3 in 24 tif16000", "commands/Esc, idle", Held::AtMost, 50 },
    { "commands/Esc during F2 in 24 tif16000", "commands/Esc, idle", Held::AtMost, 50 },
    { "commands/Esc during Del in 24 tif16000", "commands/Esc, idle", Held::AtMost, 50 },
    { "commands/Esc during Ctrl+H in 24 tif16000", "commands/Esc, idle", Held::AtMost, 50 },
    // A folder seen before takes its thumbnails from the cache instead of decoding every file.
    { "thumbnail cache/300 tif1024 deflate, second visit",
        "thumbnail cache/300 tif1024 deflate, second visit/first visit", Held::FasterBy, 20 },
    { "thumbnailer/start only", "thumbnailer/minimal process", Held::NoGoal, 0 },
    { "thumbnailer/ter257", "thumbnailer/minimal process", Held::WithinTimes, 2 },
    { "thumbnailer/ter257", "thumbnailer/ter257/least work", Held::Floor, 0 },
    { "thumbnailer/ter257", "thumbnailer/ter257/gdal_translate", Held::FasterBy, 25 },
    { "thumbnailer/ter1025", "thumbnailer/minimal process", Held::WithinTimes, 2 },
    { "thumbnailer/ter1025", "thumbnailer/ter1025/least work", Held::Floor, 0 },
    { "thumbnailer/ter1025", "thumbnailer/ter1025/gdal_translate", Held::FasterBy, 25 },
    { "thumbnailer/ter4097", "thumbnailer/minimal process", Held::WithinTimes, 2 },
    { "thumbnailer/ter4097", "thumbnailer/ter4097/least work", Held::Floor, 0 },
    { "thumbnailer/ter4097", "thumbnailer/ter4097/gdal_translate", Held::FasterBy, 25 },
    { "thumbnailer/raw257", "thumbnailer/minimal process", Held::WithinTimes, 2 },
    { "thumbnailer/raw257", "thumbnailer/raw257/least work", Held::Floor, 0 },
    { "thumbnailer/raw257", "thumbnailer/raw257/gdal_translate", Held::FasterBy, 25 },
    // Without statistics the range takes every point: a thumbnail costs one read of the band.
    { "heightfield/tif4097 tiled", "heightfield/tif4097 tiled/whole band", Held::WithinTimes,
        1.15 },
    { "heightfield/tif4097 tiled, overviews", "heightfield/tif4097 tiled, overviews/whole band",
        Held::WithinTimes, 1.15 },
    // With exact statistics only the points shown are read. A figure, no longer a goal: a
    // thumbnail needs a point of every tile without overviews, and reading them costs at least
    // an 18th of the whole band.
    { "heightfield/tif4097 tiled, exact statistics",
        "heightfield/tif4097 tiled, exact statistics/whole band", Held::NoGoal, 0 },
    { "heightfield/tif4097 tiled, overviews, exact statistics",
        "heightfield/tif4097 tiled, overviews, exact statistics/whole band", Held::FasterBy, 100 },
    { "heightfield/tif4097 striped", "heightfield/tif4097 striped/whole band", Held::WithinTimes,
        1.15 },
    { "heightfield/tif4097 striped, DEFLATE", "heightfield/tif4097 striped, DEFLATE/whole band",
        Held::WithinTimes, 1.15 },
    // Whole numbers are parsed as integers, as GDAL's own read does; decimals as doubles.
    { "heightfield/asc2049", "heightfield/asc2049/whole band", Held::WithinTimes, 1.15 },
    { "heightfield/asc2049 decimals", "heightfield/asc2049 decimals/whole band", Held::WithinTimes,
        1.15 },
    // Saved as a terrain at its own size: one read of the band for its range and its rows.
    { "convert/tif4097 striped, DEFLATE to ter", "heightfield/tif4097 striped, DEFLATE/whole band",
        Held::WithinTimes, 1.2 },
    // A figure: an uncompressed grid is read at the speed of memory, where the writing of the
    // terrain, and the copy that finds the range before it, cost more than reading.
    { "convert/tif4097 tiled, exact statistics to ter",
        "heightfield/tif4097 tiled, exact statistics/whole band", Held::NoGoal, 0 },
    { "heightfield/png4097", "heightfield/png4097/whole band", Held::WithinTimes, 1.15 },
    // Points without data filled in (on two cores: taskset -c 0,1), each beside the same rows
    // read without the fill. A grid without any data point stays so; one point fills all.
    { "fill/tif4000 without any data", "fill/tif4000 without any data/unfilled", Held::AtMost,
        10000 },
    { "fill/tif4000 with one data point", "fill/tif4000 with one data point/unfilled", Held::AtMost,
        10000 },
    { "fill/tif12000 with a 3000x3000 hole", "fill/tif12000 with a 3000x3000 hole/unfilled",
        Held::AtMost, 10000 },
    // A figure, no longer a goal: every candidate must be opened, and 52 ms for 1,000 files is
    // below what a user notices.
    { "heightfield/listing of 1000 candidates", "heightfield/listing of 1000 candidates/option off",
        Held::NoGoal, 0 },
    // 60 frames a second while the view turns; a draft first is fine while it moves.
    // A settings file grown to a megabyte is parsed in one pass, where it took seconds.
    { "settings/a setting of a 1 MB settings file",
        "settings/a setting of a 1 MB settings file/bytes read", Held::NoGoal, 0 },
    { "landscape/frame 640x480 ter1025", "landscape/sky 640x480", Held::AtMost, 16 },
    { "landscape/draft 640x480 ter1025", "landscape/sky 640x480", Held::AtMost, 16 },
    { "landscape/frame 1280x960 ter1025", "landscape/sky 1280x960", Held::AtMost, 40 },
    { "landscape/draft 1280x960 ter1025", "landscape/sky 1280x960", Held::AtMost, 40 },
    { "landscape/first frame ter8193", "landscape/whole grid read ter8193", Held::AtMost, 150 },
};
constexpr double ThumbnailMemoryLimit = 1024 * 1024;

double Nanoseconds(double time, const QString &unit)
{
    if (unit == QLatin1String("us"))
        return time * 1e3;
    if (unit == QLatin1String("ms"))
        return time * 1e6;
    if (unit == QLatin1String("s"))
        return time * 1e9;
    return time;
}

QString Time(double ns)
{
    if (ns >= 1e9)
        return QString::number(ns / 1e9, 'f', 3) + QStringLiteral(" s");
    if (ns >= 1e6)
        return QString::number(ns / 1e6, 'f', 2) + QStringLiteral(" ms");
    if (ns >= 1e3)
        return QString::number(ns / 1e3, 'f', 1) + QStringLiteral(" µs");
    return QString::number(ns, 'f', 0) + QStringLiteral(" ns");
}

QString Bytes(double bytes)
{
    if (bytes >= 1024 * 1024)
        return QString::number(bytes / (1024 * 1024), 'f', 1) + QStringLiteral(" MiB");
    return QString::number(bytes / 1024, 'f', 1) + QStringLiteral(" KiB");
}

// The medians of every benchmark in the files, by name.
QHash<QString, Median> ReadMedians(const QStringList &paths)
{
    QHash<QString, Median> medians;
    for (const QString &path : paths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "bench-report: cannot read %s\n", qPrintable(path));
            continue;
        }
        const QJsonArray runs = QJsonDocument::fromJson(file.readAll())["benchmarks"].toArray();
        for (const QJsonValue &value : runs) {
            const QJsonObject run = value.toObject();
            if (run["aggregate_name"].toString() != QLatin1String("median"))
                continue;
            Median median;
            median.nanoseconds
                = Nanoseconds(run["real_time"].toDouble(), run["time_unit"].toString());
            if (run.contains(QLatin1String("peak_extra_bytes")))
                median.peakExtraBytes = run["peak_extra_bytes"].toDouble();
            // A benchmark timed by the wall clock or by itself, or held to a number of
            // iterations, carries that in its name.
            QString name = run["run_name"].toString();
            name.remove(QRegularExpression(QStringLiteral("/iterations:\\d+")));
            for (const char *timing : { "/real_time", "/manual_time" })
                if (name.endsWith(QLatin1String(timing)))
                    name.chop(int(qstrlen(timing)));
            medians.insert(name, median);
        }
    }
    return medians;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench-report RESULTS.txt BENCHMARK.json...\n");
        return 2;
    }
    QStringList jsonPaths;
    for (int i = 2; i < argc; ++i)
        jsonPaths.append(QString::fromLocal8Bit(argv[i]));
    const QHash<QString, Median> medians = ReadMedians(jsonPaths);

    QString table;
    QTextStream out(&table);
    int held = 0, goals = 0;
    out << QStringLiteral("%1 %2  %3 %4  %5  %6\n")
               .arg(QStringLiteral("figure (median)"), -34)
               .arg(QString(), 10)
               .arg(QStringLiteral("baseline (median)"), -52)
               .arg(QString(), 10)
               .arg(QStringLiteral("ratio"), 8)
               .arg(QStringLiteral("goal"));
    for (const Goal &goal : Goals) {
        const QString figure = QLatin1String(goal.figure);
        const QString baseline = QLatin1String(goal.baseline);
        if (!medians.contains(figure) || !medians.contains(baseline)) {
            out << figure << ": not measured\n";
            continue;
        }
        const double ratio = medians[figure].nanoseconds / medians[baseline].nanoseconds;
        QString verdict;
        if (goal.held == Held::FasterBy) {
            ++goals;
            held += 1 / ratio >= goal.limit;
            verdict = QStringLiteral("%1× faster, goal %2×: %3")
                          .arg(1 / ratio, 0, 'f', 1)
                          .arg(goal.limit)
                          .arg(1 / ratio >= goal.limit ? "holds" : "MISSED");
        } else if (goal.held == Held::WithinTimes) {
            ++goals;
            held += ratio <= goal.limit;
            verdict = QStringLiteral("goal at most %1×: %2")
                          .arg(goal.limit)
                          .arg(ratio <= goal.limit ? "holds" : "MISSED");
        } else if (goal.held == Held::AtMost) {
            ++goals;
            const bool holds = medians[figure].nanoseconds <= goal.limit * 1e6;
            held += holds;
            verdict = QStringLiteral("goal at most %1 ms: %2")
                          .arg(goal.limit)
                          .arg(holds ? "holds" : "MISSED");
        } else if (goal.held == Held::Floor) {
            verdict = QStringLiteral("%1× the least it can cost").arg(ratio, 0, 'f', 1);
        } else if (ratio <= 1) {
            verdict = QStringLiteral("%1× faster").arg(1 / ratio, 0, 'f', 1);
        } else {
            verdict = QStringLiteral("%1× slower").arg(ratio, 0, 'f', 1);
        }
        out << QStringLiteral("%1 %2  %3 %4  %5  %6\n")
                   .arg(figure, -34)
                   .arg(Time(medians[figure].nanoseconds), 10)
                   .arg(baseline, -52)
                   .arg(Time(medians[baseline].nanoseconds), 10)
                   .arg(ratio, 8, 'f', 4)
                   .arg(verdict);
    }

    out << QStringLiteral("\npeak extra heap memory of one draw (figure, reference)\n");
    for (const Goal &goal : Goals) {
        const Median figure = medians.value(QLatin1String(goal.figure));
        const Median reference = medians.value(QLatin1String(goal.baseline));
        if (figure.peakExtraBytes < 0 || reference.peakExtraBytes < 0)
            continue;
        QString verdict;
        if (QLatin1String(goal.figure).startsWith(QLatin1String("thumbnail/"))) {
            ++goals;
            held += figure.peakExtraBytes < ThumbnailMemoryLimit;
            verdict = QStringLiteral("goal under 1 MiB: %1")
                          .arg(figure.peakExtraBytes < ThumbnailMemoryLimit ? "holds" : "MISSED");
        }
        out << QStringLiteral("%1 %2  %3 %4  %5\n")
                   .arg(QLatin1String(goal.figure), -34)
                   .arg(Bytes(figure.peakExtraBytes), 10)
                   .arg(QLatin1String(goal.baseline), -52)
                   .arg(Bytes(reference.peakExtraBytes), 10)
                   .arg(verdict);
    }
    out << QStringLiteral("\n%1 of %2 goals hold\n").arg(held).arg(goals);
    out.flush();

    std::fputs(table.toUtf8().constData(), stdout);
    QFile results(QString::fromLocal8Bit(argv[1]));
    if (!results.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || results.write(table.toUtf8()) < 0) {
        std::fprintf(stderr, "bench-report: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
