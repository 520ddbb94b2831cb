// orvanel-thumbnailer [-s SIZE] INPUT OUTPUT.png: the grey PNG thumbnail of a terrain file, for
// file managers. Exit status 0 when written, 1 when the input cannot be read or the output
// cannot be written, 2 for wrong arguments; every failure says why in one line on stderr.
#include "TerrainThumbnail.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageWriter>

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
bool WritePng(const QImage &image, const QString &path, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error = file.errorString();
        return false;
    }
    QImageWriter writer(&file, "png");
    if (!writer.write(image) || !file.flush()) {
        error = writer.error() != QImageWriter::UnknownError ? writer.errorString()
                                                             : file.errorString();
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

    // PNG is built into QtGui; looking for image format plugins would only load libraries that go
    // unused (and cost more than the whole thumbnail).
    QCoreApplication::setLibraryPaths({});
    QString error;
    const QImage thumbnail = TerrainThumbnail(paths[0], size, error);
    if (thumbnail.isNull())
        return Fail(Unreadable, paths[0] + QStringLiteral(": ") + error);
    if (!WritePng(thumbnail, paths[1], error))
        return Fail(Unreadable, QStringLiteral("cannot write %1: %2").arg(paths[1], error));
    return Written;
}
