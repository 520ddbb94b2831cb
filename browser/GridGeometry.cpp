#include "GridGeometry.h"

#include "controls/DrawGrid.h"

#include <algorithm>

GridCounts GridSize(int entries, int clientWidth)
{
    const int perRow = std::max(1, (clientWidth - 1) / (ThumbColWidth + DrawGrid::GridLineWidth));
    if (entries < perRow)
        return { entries, 1 };
    return { perRow, entries / perRow + (entries % perRow != 0 ? 1 : 0) };
}

int CaptionSplitPoint(const QString &caption)
{
    const int length = int(caption.size());
    if (length < 2)
        return length;

    // The first character never counts; a space at the very end counts but is never met.
    const int spaces = int(std::count(caption.begin() + 1, caption.end(), QLatin1Char(' ')));
    if (spaces == 0)
        return length / 2;

    const int target = spaces / 2;
    int remaining = spaces;
    for (int p = length - 1; p >= 1; --p) {
        if (caption[p - 1] == QLatin1Char(' ') && --remaining == target)
            return p;
    }
    // Only reached when the one counted space is the last character: break as if there were none.
    return length / 2;
}
