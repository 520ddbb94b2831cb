#pragma once

#include <QString>
#include <QtGlobal>

// What tells a heightfield that changed from the one a picture or a range was taken of: its size,
// its modification time and that of its .aux.xml, where GDAL keeps NoData, scale and offset
// overrides. The thumbnail cache and the range memory both go by it.
struct SourceStamp
{
    qint64 size = -1;
    qint64 modified = 0; // milliseconds since the epoch
    qint64 sideModified = 0; // 0 without an .aux.xml
    bool operator==(const SourceStamp &) const = default;
};

// Size -1 when the path names no file that can be read.
SourceStamp StampOfSource(const QString &path);
