#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class QWidget;
class ThumbnailCache;

// A thumbnail as a worker made it.
struct MadeThumbnail
{
    MadeThumbnail(QImage made = {}, bool estimated = false)
        : image(std::move(made))
        , rangeEstimated(estimated)
    {
    }
    QImage image;
    // Its levels stretch over GDAL's estimate of the range of a grid too large to read whole at
    // once: one over the exact range follows, once a worker has read the whole grid.
    bool rangeEstimated;
};

// Makes one thumbnail of a heightfield of another format, at the device pixel ratio given. Runs
// on a worker thread.
using ThumbnailMaker = std::function<MadeThumbnail(const QString &path, qreal ratio)>;

// The usual way: the cached thumbnail while the file is unchanged, else drawn through GDAL and
// kept in the cache. The error thumbnail when the file cannot be read, which is not kept. A null
// cache draws every time.
MadeThumbnail MakeOtherThumbnail(const QString &path, qreal ratio, ThumbnailCache *cache);

// The thumbnail of a grid too large to read whole at once, over its exact range: the whole grid
// is read for it first (which the file's later pictures in this process stretch over too), and
// it replaces the estimated one in the cache. Null when the read gave up (stillWanted answered
// false) or failed.
QImage MakeExactOtherThumbnail(const QString &path, qreal ratio, ThumbnailCache *cache,
    const std::function<bool()> &stillWanted);

// Thumbnails of heightfields that may take long to draw (a compressed GeoTIFF, a 16-bit PNG, an
// ASCII grid must be decoded whole), made by workers at the lowest priority, one per core, while
// the window's thread goes on. Each arrives on the window's thread in the order it is done. A
// thumbnail over an estimated range is followed, after every other thumbnail asked for, by one
// over the exact range (improved). cancel() forgets every request: queued work is dropped, what
// workers still finish never arrives, and a whole grid's read gives up, so a newer listing never
// receives an older one's thumbnail.
class ThumbnailWorkers : public QObject
{
    Q_OBJECT

public:
    explicit ThumbnailWorkers(QObject *parent = nullptr);
    // Waits a moment (LetGoAfterMs) for the thumbnails being made, then lets the workers still
    // reading go on alone; none of them arrives.
    ~ThumbnailWorkers() override;
    static constexpr int LetGoAfterMs = 300;

    // Replaces the way these workers make thumbnails (a reader that waits, in tests); null gives
    // back the usual one, which looks in the cache before it draws. Takes effect at the next
    // request.
    void setMaker(ThumbnailMaker maker);
    // Asks for the file's thumbnail; nothing more while one is asked for already.
    void request(const QString &path, qreal ratio);
    void cancel();
    // The cache the thumbnails are kept in, which the listing keeps its verdicts in too.
    std::shared_ptr<ThumbnailCache> cache() const { return m_cache; }
    // Thumbnails asked for that have not arrived.
    int pending() const { return int(m_pending.size()); }

    // Keeps the workers off a file while it is renamed or deleted, which Windows refuses for a
    // file that is open: a request for it that comes up meanwhile waits until the hold ends.
    class Hold
    {
    public:
        Hold(ThumbnailWorkers &workers, const QString &path);
        ~Hold();
        // Waits for a worker reading the file now, aside (ReadAside, which may show a busy
        // indication over parent); false when the user gave up waiting.
        bool WaitForReaders(QWidget *parent) const;
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

    private:
        ThumbnailWorkers &m_workers;
        QString m_path;
    };

signals:
    void arrived(const QString &path, const QImage &thumbnail);
    // A better thumbnail of a file whose thumbnail arrived: over its exact range.
    void improved(const QString &path, const QImage &thumbnail);
    void pendingChanged(int count);

private:
    // The files workers read now, and those they must leave alone; shared with the workers.
    struct Files
    {
        std::mutex lock;
        std::condition_variable doneReading;
        QSet<QString> reading;
        QSet<QString> held;
    };

    // The first thumbnail of a file, or the one over its exact range that follows it.
    enum class Pass { First, ExactRange };

    void start(const QString &path, qreal ratio, Pass pass = Pass::First);
    void deliver(quint64 generation, const QString &path, qreal ratio, const MadeThumbnail &made);
    void improve(quint64 generation, const QString &path, const QImage &thumbnail);
    void defer(quint64 generation, const QString &path, qreal ratio);
    void release(const QString &path);

    // The workers while they live, for what the workers hand back; shared with the workers,
    // which may outlive them.
    struct Receiver
    {
        explicit Receiver(ThumbnailWorkers *receiving)
            : workers(receiving)
        {
        }
        std::mutex lock;
        ThumbnailWorkers *workers;
    };
    // Calls call on the window's thread, if the workers are still there.
    static void Post(
        const std::shared_ptr<Receiver> &receiver, std::function<void(ThumbnailWorkers &)> call);

    std::shared_ptr<ThumbnailCache> m_cache;
    ThumbnailMaker m_maker;
    // Read by workers to skip the work of a cancelled generation that has not started yet.
    std::shared_ptr<std::atomic<quint64>> m_generation;
    QSet<QString> m_pending;
    std::shared_ptr<Files> m_files;
    // Requests that met a hold, with their ratios, to start again when it ends.
    QHash<QString, qreal> m_deferred;
    std::shared_ptr<Receiver> m_receiver;
    std::unique_ptr<QThreadPool> m_pool;
};
