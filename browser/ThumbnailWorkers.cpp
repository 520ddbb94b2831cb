#include "browser/ThumbnailWorkers.h"

#include "browser/GridGeometry.h"
#include "dialogs/ReadAside.h"
#include "platform/SystemPaths.h"
#include "sources/GdalSource.h"
#include "terrain/TerrainData.h"
#include "thumbcache/ThumbnailCache.h"

#include <QMetaObject>
#include <QThread>

#include <mutex>

QImage MakeOtherThumbnail(const QString &path, qreal ratio, ThumbnailCache *cache)
{
    const SourceStamp stamp = StampOfSource(path);
    if (cache) {
        if (auto found = cache->find(path, DevicePixels(ThumbnailSize, ratio), stamp)) {
            found->image.setDevicePixelRatio(ratio);
            return found->image;
        }
    }
    HeightfieldInfo info;
    const QImage thumbnail = MakeOtherHeightfieldThumbnail(path, ratio, &info);
    // A file that cannot be read now may be readable later; only pictures are kept.
    if (cache && info.readable)
        cache->store(path, stamp, { thumbnail, info.minimum, info.maximum, info.rangeExact });
    return thumbnail;
}

ThumbnailWorkers::ThumbnailWorkers(QObject *parent)
    : QObject(parent)
    , m_cache(std::make_shared<ThumbnailCache>(ThumbnailCache::UserFolder()))
    , m_generation(std::make_shared<std::atomic<quint64>>(0))
    , m_files(std::make_shared<Files>())
{
    m_pool.setMaxThreadCount(QThread::idealThreadCount());
    // The window's thread and the user's other programs come first.
    m_pool.setThreadPriority(QThread::LowestPriority);
    setMaker(nullptr);
}

void ThumbnailWorkers::setMaker(ThumbnailMaker maker)
{
    if (!maker) {
        maker = [cache = m_cache](const QString &path, qreal ratio) {
            return MakeOtherThumbnail(path, ratio, cache.get());
        };
    }
    m_maker = std::move(maker);
}

ThumbnailWorkers::~ThumbnailWorkers()
{
    // Quietly: whoever listened may be half gone.
    ++*m_generation;
    m_pool.clear();
    m_pool.waitForDone();
}

void ThumbnailWorkers::request(const QString &path, qreal ratio)
{
    if (m_pending.contains(path))
        return;
    m_pending.insert(path);
    start(path, ratio);
    emit pendingChanged(pending());
}

void ThumbnailWorkers::start(const QString &path, qreal ratio)
{
    const quint64 generation = m_generation->load();
    m_pool.start(
        [this, path, ratio, generation, current = m_generation, files = m_files, make = m_maker] {
            if (current->load() != generation)
                return;
            {
                const std::lock_guard<std::mutex> guard(files->lock);
                if (files->held.contains(path)) {
                    QMetaObject::invokeMethod(
                        this, [this, generation, path, ratio] { defer(generation, path, ratio); },
                        Qt::QueuedConnection);
                    return;
                }
                files->reading.insert(path);
            }
            const QImage thumbnail = make(path, ratio);
            {
                const std::lock_guard<std::mutex> guard(files->lock);
                files->reading.remove(path);
            }
            files->doneReading.notify_all();
            // Handed to the window's thread, which alone touches the lists; the generation tells
            // there whether it is still wanted.
            QMetaObject::invokeMethod(
                this, [this, generation, path, thumbnail] { deliver(generation, path, thumbnail); },
                Qt::QueuedConnection);
        });
}

void ThumbnailWorkers::cancel()
{
    ++*m_generation;
    m_pool.clear();
    m_deferred.clear();
    if (m_pending.isEmpty())
        return;
    m_pending.clear();
    emit pendingChanged(0);
}

void ThumbnailWorkers::deliver(quint64 generation, const QString &path, const QImage &thumbnail)
{
    if (generation != m_generation->load() || !m_pending.remove(path))
        return;
    emit pendingChanged(pending());
    emit arrived(path, thumbnail);
}

void ThumbnailWorkers::defer(quint64 generation, const QString &path, qreal ratio)
{
    if (generation != m_generation->load() || !m_pending.contains(path))
        return;
    bool held = false;
    {
        const std::lock_guard<std::mutex> guard(m_files->lock);
        held = m_files->held.contains(path);
    }
    // The hold may have ended while this was on its way.
    if (held)
        m_deferred.insert(path, ratio);
    else
        start(path, ratio);
}

void ThumbnailWorkers::release(const QString &path)
{
    {
        const std::lock_guard<std::mutex> guard(m_files->lock);
        m_files->held.remove(path);
    }
    if (const auto deferred = m_deferred.find(path); deferred != m_deferred.end()) {
        const qreal ratio = deferred.value();
        m_deferred.erase(deferred);
        start(path, ratio);
    }
}

ThumbnailWorkers::Hold::Hold(ThumbnailWorkers &workers, const QString &path)
    : m_workers(workers)
    , m_path(path)
{
    const std::lock_guard<std::mutex> guard(workers.m_files->lock);
    workers.m_files->held.insert(path);
}

bool ThumbnailWorkers::Hold::WaitForReaders(QWidget *parent) const
{
    {
        const std::lock_guard<std::mutex> guard(m_workers.m_files->lock);
        if (!m_workers.m_files->reading.contains(m_path))
            return true;
    }
    // A large heightfield's read may take seconds; the windows stay drawn meanwhile.
    return ReadAside(
        [files = m_workers.m_files, path = m_path] {
            std::unique_lock<std::mutex> guard(files->lock);
            files->doneReading.wait(guard, [&] { return !files->reading.contains(path); });
        },
        QStringLiteral("Waiting for %1").arg(FileNamePart(m_path)), parent);
}

ThumbnailWorkers::Hold::~Hold()
{
    m_workers.release(m_path);
}
