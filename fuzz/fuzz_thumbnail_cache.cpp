// The thumbnail cache's lookup on an entry of arbitrary bytes: an entry is a file of the user's
// cache folder, which anything may have damaged.

#include "thumbcache/ThumbnailCache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir folder(
        QFileInfo::exists("/dev/shm") ? "/dev/shm/fuzz-cache-XXXXXX" : QString());
    if (!folder.isValid())
        std::abort();
    // The file the entry stands for, and the entry where the cache looks for it.
    static const QString source = [] {
        const QString path = folder.filePath("dem.tif");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write("dem") != 3)
            std::abort();
        return path;
    }();
    static const QString entry = [] {
        const QString path
            = folder.filePath(QStringLiteral("cache/64/%1.png").arg(ThumbnailCache::KeyOf(source)));
        if (!QDir().mkpath(QFileInfo(path).path()))
            std::abort();
        return path;
    }();

    QFile file(entry);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        std::abort();
    file.close();
    ThumbnailCache cache(folder.filePath("cache"));
    if (const auto found = cache.find(source, 64, StampOfSource(source))) {
        if (found->image.size() != QSize(64, 64))
            std::abort();
    }
    return 0;
}
