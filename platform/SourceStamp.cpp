#include "platform/SourceStamp.h"

#include "platform/SystemPaths.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

qint64 ModifiedMs(const QFileInfo &info)
{
    return info.lastModified().toMSecsSinceEpoch();
}

// The name before its last full stop; a leading full stop starts a hidden name, not an extension.
// A digest of the names, sizes and times of change of the files beside the file that share its
// stem, in any letter case (GDAL finds DEM.HDR for dem.bil where the file system ignores case).
// The folder is read as the system gives it, without a look at each entry: a folder of many
// heightfields is read once for each of them.
qint64 SidesDigest(const QFileInfo &file)
{
    const QString name = file.fileName();
    const QString prefix = FileStem(name).toString() + QLatin1Char('.');
    QStringList sides;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(file.path().toStdU16String(), error), end;
         !error && entry != end; entry.increment(error)) {
        const QString entryName = QString::fromStdU16String(entry->path().filename().u16string());
        if (entryName != name && entryName.startsWith(prefix, Qt::CaseInsensitive))
            sides.append(entryName);
    }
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
