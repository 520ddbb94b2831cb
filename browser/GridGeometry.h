#pragma once

#include "sources/SourceThumbnail.h"

#include <QString>

// The thumbnail grid's fixed cell size; the thumbnail (ThumbnailSize) is drawn at the top of each
// cell.
constexpr int ThumbColWidth = 96;
constexpr int ThumbRowHeight = 92;

struct GridCounts
{
    int columns;
    int rows;
};

// Columns and rows for a number of entries in a grid of the given client width: as many whole
// columns as fit (at least one), and no more columns than entries.
GridCounts GridSize(int entries, int clientWidth);

// Where a caption too wide for its cell is broken into two lines: line 1 is characters 1..p,
// line 2 the rest (p counts from 1). The break falls on the middle space counted from the end,
// so an odd number of words puts the extra word on line 1.
int CaptionSplitPoint(const QString &caption);
