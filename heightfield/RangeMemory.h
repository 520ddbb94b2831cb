#pragma once

#include <QByteArray>

// The ranges of heightfields read whole before, kept for the life of the process, so that the
// viewer and the information dialog do not read a large file again after its thumbnail. A range
// is recalled only while the file and the files beside it that share its stem (its .hdr, its
// .aux.xml where GDAL keeps NoData, scale and offset overrides) are as they were when it was read.

// The range of stored values (before scale and offset, NoData left out) remembered for the file.
bool RecallRange(const QByteArray &path, double &minimum, double &maximum);

void RememberRange(const QByteArray &path, double minimum, double maximum);
