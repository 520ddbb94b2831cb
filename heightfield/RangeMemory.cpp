#include "RangeMemory.h"

#include "FileSystem.h"

#include <QHash>

#include <mutex>

namespace {

// Enough for every heightfield of the largest folders; past it the memory starts afresh.
constexpr qsizetype MostRanges = 4096;

// The file's stamp, and the modification time of its .aux.xml.
struct Stamps
{
    FileStamp file;
    qint64 sideModified = 0;
    bool operator==(const Stamps &) const = default;
};

Stamps StampsOf(const QByteArray &path)
{
    Stamps stamps { StampOf(path), 0 };
    if (stamps.file.size >= 0)
        stamps.sideModified = StampOf(path + ".aux.xml").modified;
    return stamps;
}

struct Remembered
{
    Stamps stamps;
    double minimum;
    double maximum;
};

std::mutex Lock;
QHash<QByteArray, Remembered> Ranges;

} // namespace

bool RecallRange(const QByteArray &path, double &minimum, double &maximum)
{
    const Stamps stamps = StampsOf(path);
    const std::lock_guard<std::mutex> guard(Lock);
    const auto found = Ranges.constFind(path);
    if (found == Ranges.cend() || stamps.file.size < 0 || found->stamps != stamps)
        return false;
    minimum = found->minimum;
    maximum = found->maximum;
    return true;
}

void RememberRange(const QByteArray &path, double minimum, double maximum)
{
    const Stamps stamps = StampsOf(path);
    if (stamps.file.size < 0)
        return;
    const std::lock_guard<std::mutex> guard(Lock);
    if (Ranges.size() >= MostRanges)
        Ranges.clear();
    Ranges.insert(path, { stamps, minimum, maximum });
}
