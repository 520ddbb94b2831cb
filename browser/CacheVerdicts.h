#pragma once

#include "heightfield/ScanVerdicts.h"
#include "thumbcache/ThumbnailCache.h"

#include <memory>

// The listing's verdicts on other heightfields, kept in the thumbnail cache beside their
// thumbnails, so that a folder seen before lists without opening its files through GDAL.
class CacheVerdicts : public ScanVerdicts
{
public:
    explicit CacheVerdicts(std::shared_ptr<ThumbnailCache> cache)
        : m_cache(std::move(cache))
    {
    }
    std::optional<bool> recall(const QString &path, const QByteArray &stamp) override
    {
        return m_cache->findVerdict(path, stamp);
    }
    void remember(const QString &path, const QByteArray &stamp, bool heightfield) override
    {
        m_cache->storeVerdict(path, stamp, heightfield);
    }

private:
    std::shared_ptr<ThumbnailCache> m_cache;
};
