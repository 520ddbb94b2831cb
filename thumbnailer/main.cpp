// orvanel-thumbnailer [-s SIZE] INPUT OUTPUT.png: the grey PNG thumbnail of a terrain file, for
// file managers. Exit status 0 when written, 1 when the input cannot be read or the output
// cannot be written, 2 for wrong arguments; every failure says why in one line on stderr.
#include "GreyPng.h"
#include "TerrainThumbnail.h"

#include <QFile>

#include <cstdio>

namespace {

constexpr int DefaultSize = 128;
constexpr int LargestSize = 4096;
const char *const Usage = "usage: orvanel-thumbnailer [-s SIZE] INPUT OUTPUT.png";

enum ExitStatus { Written = 0, Unreadable = 1, WrongArguments = 2 };

int Fail(int status, const QString &message)
{
    std::fprintf(stderr, "orvanel-thumbnailer: %s\n", message.toLocal8Bit().constData());
    return status;
}

int WrongUsage(const QString &problem)
{
    return Fail(WrongArguments, problem + QStringLiteral("; ") + QLatin1String(Usage));
}

// A file that could not be written whole is removed, so that no half PNG is left behind.
bool WritePng(const GreyPicture &picture, const QString &path, QString &error)
{
    const QByteArray png = GreyPng(reinterpret_cast<const uchar *>(picture.levels.constData()),
        picture.size.width(), picture.size.height(), picture.size.width());
    if (png.isEmpty()) {
        error = QStringLiteral("the picture could not be compressed");
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error = file.errorString();
        return false;
    }
    if (file.write(png) != png.size() || !file.flush()) {
        error = file.errorString();
        file.remove();
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    int size = DefaultSize;
    QStringList paths;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "-h" || argument == "--help") {
            std::printf(
                "%s\nWrites a grey PNG thumbnail of a Terragen terrain (.ter) or a 257 × 257 "
                "raw heightmap,\nSIZE pixels on its longer side (default %d).\n",
                Usage, DefaultSize);
            return Written;
        }
        if (argument == "-s") {
            if (++i == argc)
                return WrongUsage(QStringLiteral("-s needs a size"));
            bool ok = false;
            size = QByteArray(argv[i]).toInt(&ok);
            if (!ok || size < 1 || size > LargestSize)
                return WrongUsage(
                    QStringLiteral("SIZE must be a whole number from 1 to %1, not '%2'")
                        .arg(LargestSize)
                        .arg(QString::fromLocal8Bit(argv[i])));
        } else if (argument.startsWith('-') && argument.size() > 1) {
            return WrongUsage(
                QStringLiteral("unknown option '%1'").arg(QString::fromLocal8Bit(argument)));
        } else {
            paths.append(QFile::decodeName(argument));
        }
    }
    if (paths.size() != 2)
        return WrongUsage(
            QStringLiteral("it takes an input and an output file, not %1 names").arg(paths.size()));

    QString error;
    const GreyPicture thumbnail = TerrainThumbnail(paths[0], size, error);
    if (thumbnail.isNull())
        return Fail(Unreadable, paths[0] + QStringLiteral(": ") + error);
    if (!WritePng(thumbnail, paths[1], error))
        return Fail(Unreadable, QStringLiteral("cannot write %1: %2").arg(paths[1], error));
    return Written;
}
