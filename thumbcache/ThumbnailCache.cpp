#include "ThumbnailCache.h"

#include "pngchunks/PngChunks.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <vector>

namespace {

// The freedesktop keys, and ours beside them.
const QString UriKey = QStringLiteral("Thumb::URI");
const QString MTimeKey = QStringLiteral("Thumb::MTime");
const QString SizeKey = QStringLiteral("Thumb::Size");
const QString MTimeMsKey = QStringLiteral("Orvanel::MTimeMs");
// A digest of the files beside the heightfield that share its stem (SourceStamp).
const QString SidesKey = QStringLiteral("Orvanel::Sides");
const QString MinimumKey = QStringLiteral("Orvanel::Minimum");
const QString MaximumKey = QStringLiteral("Orvanel::Maximum");
const QString RangeExactKey = QStringLiteral("Orvanel::RangeExact");

// A full cache is trimmed to this part of its bound, so that the next stores do not each trim it.
constexpr qint64 TrimPercent = 75;

qint64 ModifiedMs(const QFileInfo &info)
{
    return info.exists() ? info.lastModified().toMSecsSinceEpoch() : 0;
}

// The file's URI as GLib writes it, which other freedesktop programs hash for their keys: UTF-8,
// every byte percent-encoded but letters, digits and !$&'()*+,-./:=@_~ (so ; [ ] are encoded,
// which QUrl leaves as they are).
QString FileUri(const QString &path)
{
    QString absolute = QFileInfo(path).absoluteFilePath();
    // A drive's path gets the slash of a URI's path ("file:///C:/x"); a UNC path names its host.
    if (absolute.startsWith(QLatin1String("//")))
        absolute.remove(0, 2);
    else if (!absolute.startsWith(QLatin1Char('/')))
        absolute.prepend(QLatin1Char('/'));
    return QStringLiteral("file://")
        + QString::fromLatin1(absolute.toUtf8().toPercentEncoding("!$&'()*+,/:=@"));
}

// Thumbnails show what the user's files hold: only the user reads them.
constexpr QFile::Permissions PrivateFile = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions PrivateFolder = PrivateFile | QFile::ExeOwner;

bool ReadNumber(const QImage &image, const QString &key, double &value)
{
    bool ok = false;
    value = image.text(key).toDouble(&ok);
    return ok;
}

bool ReadInteger(const QImage &image, const QString &key, qint64 &value)
{
    bool ok = false;
    value = image.text(key).toLongLong(&ok);
    return ok;
}

struct Entry
{
    QString path;
    qint64 bytes;
    qint64 used;
};

std::vector<Entry> EntriesUnder(const QString &folder)
{
    std::vector<Entry> entries;
    // No name filter: it matches through QRegularExpression, and in the MinGW build the
    // destructor of its per-thread JIT stack crashes when a worker thread ends, which leaves the
    // thread library's key lock held and the program hanging at its own exit.
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (info.suffix() == QLatin1String("png") || info.suffix() == QLatin1String("verdict"))
            entries.push_back({ info.filePath(), info.size(), ModifiedMs(info) });
    }
    return entries;
}

qint64 BytesOf(const std::vector<Entry> &entries)
{
    qint64 bytes = 0;
    for (const Entry &entry : entries)
        bytes += entry.bytes;
    return bytes;
}

// An entry's modification time says when it was last used, for the bound.
void MarkUsed(const QString &entry)
{
    QFile file(entry);
    if (file.open(QIODevice::ReadWrite))
        file.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
}

} // namespace

QString ThumbnailCache::UserFolder()
{
#ifdef Q_OS_WIN
    // The first data location on Windows is %LOCALAPPDATA%, which is the machine's own.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Orvanel/thumbnails");
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
        + QStringLiteral("/orvanel/thumbnails");
#endif
}

QString ThumbnailCache::KeyOf(const QString &path)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(FileUri(path).toUtf8(), QCryptographicHash::Md5).toHex());
}

ThumbnailCache::ThumbnailCache(const QString &folder, qint64 boundBytes)
    : m_folder(folder)
    , m_bound(boundBytes)
{
}

QString ThumbnailCache::entryPath(const QString &path, int side) const
{
    // One folder per pixel size, as freedesktop's normal/ and large/.
    return QStringLiteral("%1/%2/%3.png").arg(m_folder).arg(side).arg(KeyOf(path));
}

QString ThumbnailCache::verdictPath(const QString &path) const
{
    return QStringLiteral("%1/verdicts/%2.verdict").arg(m_folder, KeyOf(path));
}

std::optional<bool> ThumbnailCache::findVerdict(const QString &path, const QByteArray &stamp)
{
    if (m_folder.isEmpty())
        return std::nullopt;
    // The file's URI, its stamp, and 1 or 0.
    QFile stored(verdictPath(path));
    const QByteArray expected = FileUri(path).toUtf8() + '\n' + stamp + '\n';
    if (!stored.open(QIODevice::ReadOnly) || stored.size() != expected.size() + 1)
        return std::nullopt;
    const QByteArray content = stored.readAll();
    if (!content.startsWith(expected))
        return std::nullopt;
    const char verdict = content.back();
    if (verdict != '0' && verdict != '1')
        return std::nullopt;
    stored.close();
    MarkUsed(stored.fileName());
    return verdict == '1';
}

bool ThumbnailCache::storeVerdict(const QString &path, const QByteArray &stamp, bool heightfield)
{
    if (m_folder.isEmpty())
        return false;
    const QByteArray content
        = FileUri(path).toUtf8() + '\n' + stamp + '\n' + (heightfield ? '1' : '0');
    return writeEntry(
        verdictPath(path), [&](QIODevice &file) { return file.write(content) == content.size(); });
}

std::optional<CachedThumbnail> ThumbnailCache::find(
    const QString &path, int side, const SourceStamp &stamp)
{
    if (stamp.size < 0 || m_folder.isEmpty())
        return std::nullopt;
    const QString entry = entryPath(path, side);
    // An entry is a small file of our own: one whose chunks claim more than it holds is damaged,
    // and decoding it would allocate what they claim.
    QFile stored(entry);
    if (!stored.open(QIODevice::ReadOnly) || !PngChunksFit(stored) || !stored.seek(0))
        return std::nullopt;
    QImageReader reader(&stored, "png");
    CachedThumbnail found;
    found.image = reader.read();
    stored.close();
    qint64 modified = 0, size = 0, sides = 0;
    double exact = 0;
    const QImage &image = found.image;
    if (image.isNull() || image.size() != QSize(side, side) || image.text(UriKey) != FileUri(path)
        || !ReadInteger(image, MTimeMsKey, modified) || !ReadInteger(image, SizeKey, size)
        || !ReadInteger(image, SidesKey, sides) || !ReadNumber(image, MinimumKey, found.minimum)
        || !ReadNumber(image, MaximumKey, found.maximum)
        || !ReadNumber(image, RangeExactKey, exact))
        return std::nullopt;
    if (SourceStamp { size, modified, sides } != stamp)
        return std::nullopt;
    found.rangeExact = exact != 0;
    MarkUsed(entry);
    return found;
}

bool ThumbnailCache::store(
    const QString &path, const SourceStamp &stamp, const CachedThumbnail &thumbnail)
{
    const int side = thumbnail.image.width();
    if (stamp.size < 0 || m_folder.isEmpty() || thumbnail.image.height() != side)
        return false;
    QImage image = thumbnail.image;
    image.setText(UriKey, FileUri(path));
    image.setText(MTimeKey, QString::number(stamp.modified / 1000));
    image.setText(SizeKey, QString::number(stamp.size));
    image.setText(MTimeMsKey, QString::number(stamp.modified));
    image.setText(SidesKey, QString::number(stamp.sides));
    image.setText(MinimumKey, QString::number(thumbnail.minimum, 'g', 17));
    image.setText(MaximumKey, QString::number(thumbnail.maximum, 'g', 17));
    image.setText(RangeExactKey, thumbnail.rangeExact ? QStringLiteral("1") : QStringLiteral("0"));
    return writeEntry(
        entryPath(path, side), [&](QIODevice &file) { return image.save(&file, "png"); });
}

bool ThumbnailCache::writeEntry(const QString &entry, const std::function<bool(QIODevice &)> &write)
{
    const QString folder = QFileInfo(entry).path();
    if (!QDir().mkpath(folder))
        return false;
    // Where the file system keeps no owner's rights (FAT) the cache works all the same.
    QFile::setPermissions(m_folder, PrivateFolder);
    QFile::setPermissions(folder, PrivateFolder);
    // Written beside the entry and renamed over it, so that no reader ever sees half an entry.
    QSaveFile file(entry);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(PrivateFile);
    if (!write(file))
        return false;
    const qint64 bytes = file.size();
    const qint64 replaced = QFileInfo(entry).size();
    // Qt 6.4's commit() reports success when the last buffered bytes cannot be written (a full
    // disk): they are written out first, or the entry is not kept.
    if (!file.flush() || !file.commit())
        return false;
    makeRoom(bytes - replaced);
    return true;
}

void ThumbnailCache::makeRoom(qint64 addedBytes)
{
    const std::lock_guard<std::mutex> guard(m_lock);
    if (m_used < 0) {
        m_used = BytesOf(EntriesUnder(m_folder));
    } else {
        m_used += addedBytes;
    }
    if (m_used <= m_bound)
        return;
    // Counted afresh: other runs of the program may share the folder.
    std::vector<Entry> entries = EntriesUnder(m_folder);
    std::sort(entries.begin(), entries.end(),
        [](const Entry &a, const Entry &b) { return a.used < b.used; });
    m_used = BytesOf(entries);
    const qint64 target = m_bound * TrimPercent / 100;
    for (const Entry &entry : entries) {
        if (m_used <= target)
            break;
        if (QFile::remove(entry.path))
            m_used -= entry.bytes;
    }
}
