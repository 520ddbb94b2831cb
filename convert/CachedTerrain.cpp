#include "CachedTerrain.h"

#include "platform/NewFile.h"
#include "platform/SourceStamp.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Terragen's largest own size: a larger grid is resampled to it.
constexpr int LargestTerrainSide = TerragenSizes.back();

// The terrains are the user's own, as the thumbnails are: for no other user to read.
constexpr QFile::Permissions PrivateFile = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions PrivateFolder = PrivateFile | QFile::ExeOwner;

// Makes the folders of home, the cache's own folder and home private. Where the file system
// keeps no owner's rights (FAT) the folders serve all the same.
bool MakePrivateFolder(const QString &folder, const QString &home)
{
    if (!QDir().mkpath(home))
        return false;
    QFile::setPermissions(folder, PrivateFolder);
    QFile::setPermissions(home, PrivateFolder);
    return true;
}

QByteArray StampText(const SourceStamp &stamp)
{
    return QByteArray::number(stamp.size) + ' ' + QByteArray::number(stamp.modified) + ' '
        + QByteArray::number(stamp.sides) + '\n';
}

QByteArray ReadStamp(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(256) : QByteArray();
}

bool WriteStamp(const QString &path, const QByteArray &text)
{
    NewFile file(path, true);
    return file.open() && file.device().write(text) == text.size() && file.commit();
}

// A terrain's time of last use is its stamp's modification time, set at every handing.
void MarkUsed(const QString &stampPath)
{
    QFile stamp(stampPath);
    if (stamp.open(QIODevice::ReadWrite))
        stamp.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
}

// Removes the terrains' folders used least recently, all but keep's, until the rest fit in bound.
void KeepWithin(const QString &folder, qint64 bound, const QString &keep)
{
    struct Entry
    {
        QString folder;
        qint64 bytes = 0;
        QDateTime used;
    };
    QList<Entry> entries;
    qint64 total = 0;
    for (const QFileInfo &home : QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        Entry entry;
        entry.folder = home.absoluteFilePath();
        for (const QFileInfo &file : QDir(entry.folder).entryInfoList(QDir::Files | QDir::Hidden)) {
            entry.bytes += file.size();
            if (file.suffix() == QLatin1String("stamp"))
                entry.used = file.lastModified();
        }
        total += entry.bytes;
        entries << entry;
    }
    std::sort(entries.begin(), entries.end(),
        [](const Entry &a, const Entry &b) { return a.used < b.used; });
    for (const Entry &entry : std::as_const(entries)) {
        if (total <= bound)
            break;
        if (entry.folder == keep)
            continue;
        if (QDir(entry.folder).removeRecursively())
            total -= entry.bytes;
    }
}

} // namespace

QString CachedTerrainFolder()
{
#ifdef Q_OS_WIN
    // The first data location on Windows is %LOCALAPPDATA%, which is the machine's own.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Orvanel/terrains");
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
        + QStringLiteral("/orvanel/terrains");
#endif
}

CachedTerrain TerrainForHeightfield(const QString &folder, const QString &path,
    const std::function<std::unique_ptr<ElevationRows>()> &openRows, const RowProgress &progress,
    qint64 bound)
{
    const QFileInfo source(path);
    const QByteArray key
        = QCryptographicHash::hash(source.absoluteFilePath().toUtf8(), QCryptographicHash::Md5)
              .toHex();
    const QString home = QDir(folder).filePath(QString::fromLatin1(key));
    CachedTerrain cached;
    cached.path = QDir(home).filePath(source.completeBaseName() + QStringLiteral(".ter"));
    const QString stampPath = cached.path + QStringLiteral(".stamp");

    // The stamp is taken before the rows are read: a change made meanwhile writes it again.
    const QByteArray stamp = StampText(StampOfSource(path));
    if (QFileInfo::exists(cached.path) && ReadStamp(stampPath) == stamp) {
        MarkUsed(stampPath);
        return cached;
    }
    if (!MakePrivateFolder(folder, home)) {
        //: %1 is a folder's path
        cached.error = QCoreApplication::translate("CachedTerrain", "%1 cannot be made.")
                           .arg(QDir::toNativeSeparators(home));
        cached.path.clear();
        return cached;
    }
    // The terrain written over is no longer its heightfield's until the stamp says so again.
    QFile::remove(stampPath);
    const auto rows = openRows();
    const int size
        = std::max(rows->columns(), rows->rows()) > LargestTerrainSide ? LargestTerrainSide : 0;
    const TerrainSaveResult result = SaveTerrain(*rows, cached.path, size, true, progress);
    if (!result.saved || !WriteStamp(stampPath, stamp)) {
        //: %1 is a file's path
        const QString stampFailed
            = QCoreApplication::translate("CachedTerrain", "%1 cannot be written.");
        cached.error = result.saved ? stampFailed.arg(stampPath) : result.error;
        cached.stopped = result.stopped;
        cached.path.clear();
        return cached;
    }
    // Written before into the private folder, where no other user reaches them.
    QFile::setPermissions(cached.path, PrivateFile);
    QFile::setPermissions(stampPath, PrivateFile);
    KeepWithin(folder, bound, QFileInfo(home).absoluteFilePath());
    return cached;
}
