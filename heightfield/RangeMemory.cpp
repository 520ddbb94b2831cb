/*
 * Keeps one table for the process, from path to range and the stamp its source had when stored. A
 * recall takes a fresh stamp and compares, so a changed file misses until its range is remembered
 * again, which replaces the entry. The mutex guards the table alone: stamps are taken before
 * locking, so that file access holds up no other thread.
 */
#include "RangeMemory.h"

#include "FileSystem.h"
#include "platform/SourceStamp.h"

#include <QHash>

#include <mutex>

namespace {

// Enough for every heightfield of the largest folders; past it the memory starts afresh.
constexpr qsizetype MostRanges = 4096;

SourceStamp StampOfGdalName(const QByteArray &path)
{
    return StampOfSource(FromGdalFileName(path));
}

struct Remembered
{
    SourceStamp stamp;
    double minimum;
    double maximum;
};

std::mutex Lock;
QHash<QByteArray, Remembered> Ranges;

} // namespace

bool RecallRange(const QByteArray &path, double &minimum, double &maximum)
{
    const SourceStamp stamp = StampOfGdalName(path);
    const std::lock_guard<std::mutex> guard(Lock);
    const auto found = Ranges.constFind(path);
    // A stamp of negative size never matches; on a miss both outputs keep their values.
    if (found == Ranges.cend() || stamp.size < 0 || found->stamp != stamp)
        return false;
    minimum = found->minimum;
    maximum = found->maximum;
    return true;
}

void RememberRange(const QByteArray &path, double minimum, double maximum)
{
    const SourceStamp stamp = StampOfGdalName(path);
    if (stamp.size < 0)
        return;
    const std::lock_guard<std::mutex> guard(Lock);
    if (Ranges.size() >= MostRanges)
        Ranges.clear();
    Ranges.insert(path, { stamp, minimum, maximum });
}
