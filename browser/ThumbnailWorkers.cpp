#include "browser/ThumbnailWorkers.h"

#include "browser/GridGeometry.h"
#include "dialogs/ReadAside.h"
#include "heightfield/OtherHeightfields.h"
#include "platform/SystemPaths.h"
#include "sources/GdalSource.h"
#include "terrain/TerrainData.h"
#include "thumbcache/ThumbnailCache.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <mutex>

MadeThumbnail MakeOtherThumbnail(const QString &path, qreal ratio, ThumbnailCache *cache)
{
    // Taken before the read, so that a file changed meanwhile leaves its picture under the older
    // stamp.
    const SourceStamp stamp = StampOfSource(path);
    if (cache) {
        if (auto found = cache->find(path, DevicePixels(ThumbnailSize, ratio), stamp)) {
            found->image.setDevicePixelRatio(ratio);
            return { found->image, !found->rangeExact };
        }
    }
    HeightfieldInfo info;
    const QImage thumbnail = MakeOtherHeightfieldThumbnail(path, ratio, &info);
    // A file that cannot be read now may be readable later; only pictures are kept.
    if (cache && info.readable)
        cache->store(path, stamp, { thumbnail, info.minimum, info.maximum, info.rangeExact });
    // An unreadable file does not count as estimated, so no exact pass follows its error picture.
    return { thumbnail, info.readable && !info.rangeExact };
}

// Returns a null image when the measuring is given up or fails, or the range is still not exact;
// improve then leaves the first picture in place.
QImage MakeExactOtherThumbnail(const QString &path, qreal ratio, ThumbnailCache *cache,
    const std::function<bool()> &stillWanted)
{
    const SourceStamp stamp = StampOfSource(path);
    if (!MeasureOtherHeightfieldRange(path, stillWanted))
        return {};
    HeightfieldInfo info;
    const QImage thumbnail = MakeOtherHeightfieldThumbnail(path, ratio, &info);
    if (!info.readable || !info.rangeExact)
        return {};
    if (cache)
        cache->store(path, stamp, { thumbnail, info.minimum, info.maximum, true });
    return thumbnail;
}

ThumbnailWorkers::ThumbnailWorkers(QObject *parent)
    : QObject(parent)
    , m_cache(std::make_shared<ThumbnailCache>(ThumbnailCache::UserFolder()))
    , m_generation(std::make_shared<std::atomic<quint64>>(0))
    , m_files(std::make_shared<Files>())
    , m_receiver(std::make_shared<Receiver>(this))
    , m_pool(std::make_unique<QThreadPool>())
{
    m_pool->setMaxThreadCount(QThread::idealThreadCount());
    // The window's thread and the user's other programs come first.
    m_pool->setThreadPriority(QThread::LowestPriority);
    setMaker(nullptr);
}

void ThumbnailWorkers::setMaker(ThumbnailMaker maker)
{
    if (!maker) {
        // The maker holds its own share of the cache, since workers run copies of it.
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
    {
        const std::lock_guard<std::mutex> guard(m_receiver->lock);
        m_receiver->workers = nullptr;
    }
    m_pool->clear();
    // A worker still reading after that is let go rather than waited for: a read that never ends
    // (a file system that hangs) must not keep the program from closing. It ends with the
    // process, never before (on Windows a thread that ends after running GDAL, once the program
    // went on without it, leaves MinGW's lock of its thread keys held, and the program then hangs
    // as it exits); what it makes reaches no one.
    if (!m_pool->waitForDone(LetGoAfterMs)) {
        m_pool->setExpiryTimeout(-1);
        (void)m_pool.release();
    }
}

void ThumbnailWorkers::Post(
    const std::shared_ptr<Receiver> &receiver, std::function<void(ThumbnailWorkers &)> call)
{
    const std::lock_guard<std::mutex> guard(receiver->lock);
    if (ThumbnailWorkers *workers = receiver->workers)
        QMetaObject::invokeMethod(
            workers, [workers, call = std::move(call)] { call(*workers); }, Qt::QueuedConnection);
}

void ThumbnailWorkers::request(const QString &path, qreal ratio)
{
    // A path already pending keeps the ratio it was first asked at; cancel comes before asking at
    // another.
    if (m_pending.contains(path))
        return;
    m_pending.insert(path);
    start(path, ratio);
    emit pendingChanged(pending());
}

void ThumbnailWorkers::start(const QString &path, qreal ratio, Pass pass)
{
    const quint64 generation = m_generation->load();
    const auto stillWanted
        = [generation, current = m_generation] { return current->load() == generation; };
    const auto work = [receiver = m_receiver, path, ratio, pass, generation, stillWanted,
                          files = m_files, make = m_maker, cache = m_cache] {
        if (!stillWanted())
            return;
        {
            const std::lock_guard<std::mutex> guard(files->lock);
            if (files->held.contains(path)) {
                // A file being renamed or deleted is listed again; its exact range can wait.
                if (pass == Pass::First)
                    Post(receiver, [generation, path, ratio](ThumbnailWorkers &workers) {
                        workers.defer(generation, path, ratio);
                    });
                return;
            }
            files->reading.insert(path);
        }
        const MadeThumbnail made = pass == Pass::First
            ? make(path, ratio)
            : MadeThumbnail(MakeExactOtherThumbnail(path, ratio, cache.get(), stillWanted));
        {
            const std::lock_guard<std::mutex> guard(files->lock);
            files->reading.remove(path);
        }
        files->doneReading.notify_all();
        // Handed to the window's thread, which alone touches the lists; the generation tells
        // there whether it is still wanted.
        Post(receiver, [generation, path, ratio, pass, made](ThumbnailWorkers &workers) {
            if (pass == Pass::First)
                workers.deliver(generation, path, ratio, made);
            else
                workers.improve(generation, path, made.image);
        });
    };
    // A whole grid's read waits until every first thumbnail asked for has been begun.
    m_pool->start(work, pass == Pass::First ? 0 : -1);
}

void ThumbnailWorkers::cancel()
{
    ++*m_generation;
    m_pool->clear();
    m_deferred.clear();
    if (m_pending.isEmpty())
        return;
    m_pending.clear();
    emit pendingChanged(0);
}

void ThumbnailWorkers::deliver(
    quint64 generation, const QString &path, qreal ratio, const MadeThumbnail &made)
{
    // The generation is tested first, so a stale result cannot strike out the same path asked for
    // again since.
    if (generation != m_generation->load() || !m_pending.remove(path))
        return;
    emit pendingChanged(pending());
    emit arrived(path, made.image);
    // The exact pass is not in m_pending, so pending() can be 0 while ranges are still being
    // measured.
    if (made.rangeEstimated)
        start(path, ratio, Pass::ExactRange);
}

void ThumbnailWorkers::improve(quint64 generation, const QString &path, const QImage &thumbnail)
{
    if (generation == m_generation->load() && !thumbnail.isNull())
        emit improved(path, thumbnail);
}

// Puts a first pass aside until its file is released. If release ran before this queued call, it
// found nothing deferred, so the job must start again here or its thumbnail would stay pending.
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
        // Calls start, not request: the path is still pending, and request would ignore it.
        start(path, ratio);
    }
}

ThumbnailWorkers::Hold::Hold(ThumbnailWorkers &workers, const QString &path)
    : m_workers(workers)
    , m_path(path)
{
    // From here on workers turn away from the file, so WaitForReaders has only reads already begun
    // to wait for.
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
        //: %1 is a file name
        QCoreApplication::translate("ThumbnailWorkers", "Waiting for %1").arg(FileNamePart(m_path)),
        parent);
}

// Runs on every way out of the command, a cancelled one included, so the file does not stay closed
// to the workers.
ThumbnailWorkers::Hold::~Hold()
{
    m_workers.release(m_path);
}
