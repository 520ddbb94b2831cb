#pragma once

#include <QString>
#include <QtGlobal>

// What tells a heightfield that changed from the one a picture or a range was taken of: its size
// and modification time, and a digest of the files beside it that share its stem (dem.hdr,
// dem.prj, dem.tfw, dem.tif.aux.xml, ...). Every file that GDAL reads with a dataset of the
// formats Orvanel lists is named so, and so is every side file that moves with it; a file that
// shares the stem and is not the dataset's costs at most a picture made again. The thumbnail
// cache and the range memory both go by it.
struct SourceStamp
{
    qint64 size = -1;
    qint64 modified = 0; // milliseconds since the epoch
    qint64 sides = 0; // the side files' names, sizes and times; 0 without any
    bool operator==(const SourceStamp &) const = default;
};

// Size -1 when the path names no file that can be read.
SourceStamp StampOfSource(const QString &path);

// The file alone (sides 0).
SourceStamp StampOfFile(const QString &path);
