#pragma once

#include "HeightfieldFile.h"
#include "HeightfieldPicture.h"

#include <functional>

// Whether statistics the file states about itself may stand for its range. They are quick, and
// good enough to stretch a picture over; but a file may state a range narrower or wider than its
// data, so what is measured (or written) reads the points themselves.
enum class StatedRange { Trusted, Ignored };

// Reads a width × height picture (0 × 0 for the range alone) and the band's range. Statistics the
// file stores count only when they are exact, and trusted or of a grid too large to read whole;
// a range read whole before while the file is unchanged (RangeMemory.h) counts too; otherwise the
// range comes from every point, read in the same pass as the picture's. False, with GDAL's reason
// in error, when the file cannot be read.
bool ReadHeightfieldPicture(const HeightfieldFile &file, int width, int height, PointSource source,
    HeightfieldPicture &picture, HeightfieldRange &range, QString &error,
    StatedRange stated = StatedRange::Trusted);

// The range that the file's own exact statistics state, scale and offset applied; false when it
// states none.
bool RangeStated(const HeightfieldFile &file, HeightfieldRange &range);

// The file's values with the range a read gave it; not readable, with the read's error, when the
// read failed.
HeightfieldInfo InfoWithRange(
    const HeightfieldFile &file, bool read, const HeightfieldRange &range, const QString &error);

// Reads every point of the file for its exact range and remembers it (RangeMemory.h), so that
// its pictures from then on stretch over it rather than GDAL's estimate of a grid too large to
// read whole at once. Gives up between strips of rows once stillWanted (when given) answers
// false. True when the range is known now.
bool MeasureHeightfieldRange(const QString &path, const std::function<bool()> &stillWanted = {});

// Everything the file says of itself, its true range and its files, read whole where it must be.
// Not readable, with GDAL's reason, when GDAL cannot read it.
HeightfieldInfo ReadHeightfieldInfo(const QString &path);
