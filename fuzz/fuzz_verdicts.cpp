// The listing's verdicts kept in the thumbnail cache, read back from a verdict file of arbitrary
// bytes: a file of the user's cache folder, which anything may have damaged. A verdict is trusted
// only when the file holds exactly the file's URI, its stamp and one verdict.

#include "thumbcache/ThumbnailCache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir folder(
        QFileInfo::exists("/dev/shm") ? "/dev/shm/fuzz-verdicts-XXXXXX" : QString());
    if (!folder.isValid())
        std::abort();
    // The file a verdict is on is only named, never opened: one name the seeds know.
    static const QString source = QStringLiteral("/fuzz/dem.tif");
    static const QString verdict = folder.filePath(
        QStringLiteral("cache/verdicts/%1.verdict").arg(ThumbnailCache::KeyOf(source)));
    static const bool made = QDir().mkpath(QFileInfo(verdict).path());
    if (!made)
        std::abort();

    // The first byte splits the rest: the stamp asked for, and the verdict file's bytes.
    const size_t stampSize = size > 0 ? std::min<size_t>(data[0], size - 1) : 0;
    const QByteArray stamp(
        reinterpret_cast<const char *>(data) + (size > 0 ? 1 : 0), qsizetype(stampSize));
    const QByteArray bytes = size > 0
        ? QByteArray(
            reinterpret_cast<const char *>(data) + 1 + stampSize, qsizetype(size - 1 - stampSize))
        : QByteArray();
    QFile file(verdict);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
    file.close();

    ThumbnailCache cache(folder.filePath("cache"));
    const std::optional<bool> found = cache.findVerdict(source, stamp);
    const QByteArray expected = QUrl::fromLocalFile(source).toEncoded() + '\n' + stamp + '\n';
    const bool whole = bytes.size() == expected.size() + 1 && bytes.startsWith(expected)
        && (bytes.back() == '0' || bytes.back() == '1');
    if (found.has_value() != whole || (found && *found != (bytes.back() == '1')))
        std::abort();
    return 0;
}
