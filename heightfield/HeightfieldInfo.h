#pragma once

#include <algorithm>

// No GDAL here: the windows show these values on every platform.

// What the information dialog and the viewer show of a heightfield.
struct HeightfieldInfo
{
    int xPoints = 0;
    int yPoints = 0;
    // The pixel size of the geotransform (absolute values); 1 and 1 without one.
    double scaleX = 1;
    double scaleY = 1;
    // The distance between neighbouring points in the elevations' own unit (metres of a
    // geographic grid's degrees, feet for a grid in feet); 0 where the file does not say.
    double pointSpacing = 0;
    // GDAL's approximate statistics: the same for thumbnail, viewer and information.
    double minimum = 0;
    double maximum = 0;
    bool hasNoData = false;
    double noData = 0;

    // The .ter size value: one less than the larger point count.
    int size() const { return std::max(xPoints, yPoints) - 1; }
};
