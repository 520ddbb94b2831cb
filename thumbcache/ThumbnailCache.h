#pragma once

#include "platform/SourceStamp.h"

#include <QIODevice>
#include <QImage>
#include <QString>

#include <functional>
#include <mutex>
#include <optional>

// Thumbnails kept between runs, as the freedesktop thumbnail cache keeps them: one PNG per file
// and pixel size, named by the MD5 of the file's URI, holding the file's modification time and
// size. An entry also holds the range its levels were stretched over. An entry whose file has
// changed since, or that cannot be read back whole, is never used. The cache is bounded, the
// least recently used entries going first. A folder that cannot be written means no cache: every
// lookup misses and nothing is reported. Safe to use from several threads at once.

struct CachedThumbnail
{
    QImage image;
    double minimum = 0;
    double maximum = 0;
    bool rangeExact = true;
};

class ThumbnailCache
{
public:
    static constexpr qint64 DefaultBound = qint64(256) * 1024 * 1024;

    // The user's own: $XDG_CACHE_HOME/orvanel/thumbnails (by default ~/.cache/orvanel/thumbnails),
    // or %LOCALAPPDATA%\Orvanel\thumbnails on Windows.
    static QString UserFolder();
    // The hex MD5 of the file's URI, as the freedesktop cache names its entries.
    static QString KeyOf(const QString &path);

    explicit ThumbnailCache(const QString &folder, qint64 boundBytes = DefaultBound);

    // The thumbnail stored for the file at side × side pixels while it had this stamp.
    std::optional<CachedThumbnail> find(const QString &path, int side, const SourceStamp &stamp);
    // Keeps the thumbnail of the file as it was when it had this stamp. False when it could not be
    // written, which leaves the cache as it was.
    bool store(const QString &path, const SourceStamp &stamp, const CachedThumbnail &thumbnail);

    // A scan's verdict on the file (a heightfield or not) kept while it had this stamp, and
    // keeping one. Verdicts are small files beside the thumbnails, named by the same key and
    // going as they go, the least recently used first.
    std::optional<bool> findVerdict(const QString &path, const QByteArray &stamp);
    bool storeVerdict(const QString &path, const QByteArray &stamp, bool heightfield);

    QString folder() const { return m_folder; }

private:
    QString entryPath(const QString &path, int side) const;
    QString verdictPath(const QString &path) const;
    // Writes the entry whole or not at all, and keeps the cache within its bound.
    bool writeEntry(const QString &entry, const std::function<bool(QIODevice &)> &write);
    void makeRoom(qint64 addedBytes);

    QString m_folder;
    qint64 m_bound;
    std::mutex m_lock;
    // The bytes the entries take, counted at the first store; -1 until then.
    qint64 m_used = -1;
};
