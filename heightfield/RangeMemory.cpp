#include "RangeMemory.h"

#include <QHash>

#include <mutex>
#include <sys/stat.h>
#include <tuple>

namespace {

// Enough for every heightfield of the largest folders; past it the memory starts afresh.
constexpr qsizetype MostRanges = 4096;

struct FileStamp
{
    qint64 size = -1;
    qint64 modified = 0;
    qint64 sideModified = 0;
    bool operator==(const FileStamp &other) const
    {
        return std::tie(size, modified, sideModified)
            == std::tie(other.size, other.modified, other.sideModified);
    }
};

qint64 Nanoseconds(const struct timespec &time)
{
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

FileStamp StampOf(const QByteArray &path)
{
    FileStamp stamp;
    struct stat status;
    if (::stat(path.constData(), &status) != 0)
        return stamp;
    stamp.size = status.st_size;
    stamp.modified = Nanoseconds(status.st_mtim);
    if (::stat((path + ".aux.xml").constData(), &status) == 0)
        stamp.sideModified = Nanoseconds(status.st_mtim);
    return stamp;
}

struct Remembered
{
    FileStamp stamp;
    double minimum;
    double maximum;
};

std::mutex Lock;
QHash<QByteArray, Remembered> Ranges;

} // namespace

bool RecallRange(const QByteArray &path, double &minimum, double &maximum)
{
    const FileStamp stamp = StampOf(path);
    const std::lock_guard<std::mutex> guard(Lock);
    const auto found = Ranges.constFind(path);
    if (found == Ranges.cend() || stamp.size < 0 || !(found->stamp == stamp))
        return false;
    minimum = found->minimum;
    maximum = found->maximum;
    return true;
}

void RememberRange(const QByteArray &path, double minimum, double maximum)
{
    const FileStamp stamp = StampOf(path);
    if (stamp.size < 0)
        return;
    const std::lock_guard<std::mutex> guard(Lock);
    if (Ranges.size() >= MostRanges)
        Ranges.clear();
    Ranges.insert(path, { stamp, minimum, maximum });
}
