#include "platform/SourceStamp.h"

#include "platform/SystemPaths.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

#ifdef Q_OS_WIN
#include <filesystem>
#include <system_error>
#else
#include <dirent.h>
#include <strings.h>
#endif

namespace {

qint64 ModifiedMs(const QFileInfo &info)
{
    return info.lastModified().toMSecsSinceEpoch();
}

// The names in the folder, other than the file's own, that start with prefix in any letter case
// (GDAL finds DEM.HDR for dem.bil where the file system ignores case). The folder is read as the
// system gives it, without a look at each entry: a folder of many heightfields is read once for
// each of them, so a name of ASCII letters alone is told apart by its bytes, and only the others
// become text to compare.
QStringList SideNames(const QFileInfo &file, const QString &prefix)
{
    const QString name = file.fileName();
    QStringList sides;
    const auto consider = [&](const QString &entryName) {
        if (entryName != name && entryName.startsWith(prefix, Qt::CaseInsensitive))
            sides.append(entryName);
    };
#ifdef Q_OS_WIN
    std::error_code error;
    for (std::filesystem::directory_iterator entry(file.path().toStdU16String(), error), end;
         !error && entry != end; entry.increment(error))
        consider(QString::fromStdU16String(entry->path().filename().u16string()));
#else
    const QByteArray bytePrefix = QFile::encodeName(prefix);
    const auto ascii = [](const char *text, size_t size) {
        return std::all_of(text, text + size, [](char c) { return (unsigned char)c < 0x80; });
    };
    const bool asciiPrefix = ascii(bytePrefix.constData(), size_t(bytePrefix.size()));
    DIR *folder = ::opendir(QFile::encodeName(file.path()).constData());
    if (!folder)
        return sides;
    while (const dirent *entry = ::readdir(folder)) {
        const size_t size = std::strlen(entry->d_name);
        // For ASCII on both sides, a byte comparison that ignores case says what Qt's would.
        if (asciiPrefix && ascii(entry->d_name, size)
            && (size < size_t(bytePrefix.size())
                || ::strncasecmp(entry->d_name, bytePrefix.constData(), size_t(bytePrefix.size()))
                    != 0))
            continue;
        consider(QFile::decodeName(QByteArray::fromRawData(entry->d_name, qsizetype(size))));
    }
    ::closedir(folder);
#endif
    return sides;
}

// A digest of the names, sizes and times of change of the files beside the file that share its
// stem, the name before its last full stop.
qint64 SidesDigest(const QFileInfo &file)
{
    const QString prefix = FileStem(file.fileName()).toString() + QLatin1Char('.');
    QStringList sides = SideNames(file, prefix);
    if (sides.isEmpty())
        return 0;
    std::sort(sides.begin(), sides.end());
    QCryptographicHash digest(QCryptographicHash::Sha256);
    for (const QString &side : std::as_const(sides)) {
        const QFileInfo info(file.dir(), side);
        if (!info.isFile())
            continue;
        digest.addData(side.toUtf8());
        digest.addData(
            QByteArray::number(info.size()) + '\t' + QByteArray::number(ModifiedMs(info)) + '\n');
    }
    qint64 sides64 = 0;
    std::memcpy(&sides64, digest.result().constData(), sizeof sides64);
    // Zero stays the mark of a file without side files.
    return sides64 != 0 ? sides64 : 1;
}

} // namespace

SourceStamp StampOfFile(const QString &path)
{
    const QFileInfo file(path);
    if (!file.isFile())
        return {};
    return { file.size(), ModifiedMs(file), 0 };
}

SourceStamp StampOfSource(const QString &path)
{
    SourceStamp stamp = StampOfFile(path);
    if (stamp.size >= 0)
        stamp.sides = SidesDigest(QFileInfo(path));
    return stamp;
}
