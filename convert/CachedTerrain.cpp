#include "CachedTerrain.h"

#include "platform/NewFile.h"
#include "platform/SourceStamp.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Terragen's largest own size: a larger grid is resampled to it.
constexpr int LargestTerrainSide = TerragenSizes.back();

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
    const std::function<std::unique_ptr<ElevationRows>()> &openRows, const RowProgress &progress)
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
    if (QFileInfo::exists(cached.path) && ReadStamp(stampPath) == stamp)
        return cached;
    if (!QDir().mkpath(home)) {
        cached.error = QStringLiteral("%1 cannot be made.").arg(QDir::toNativeSeparators(home));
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
        cached.error
            = result.saved ? QStringLiteral("%1 cannot be written.").arg(stampPath) : result.error;
        cached.stopped = result.stopped;
        cached.path.clear();
    }
    return cached;
}
