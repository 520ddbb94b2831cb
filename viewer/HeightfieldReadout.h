#pragma once

#include "heightfield/HeightfieldInfo.h"
#include "viewer/ViewerReadout.h"

#include <vector>

class QImage;

// The viewer's texts for a heightfield of another format, whose elevations are in the file's own
// units rather than a .ter file's levels.

// "Water level: " and the altitude of grey level |position|: min + L × (max − min) / 255.
QString HeightfieldWaterText(int position, const HeightfieldInfo &info);

// X and Y as for a terrain, scaled by the point counts; Z the elevation under the pointer, from
// the elevations drawn with the base picture (one per device pixel, row by row), "Z: –" where
// the file has no data.
PointerReadout ReadHeightfieldPointer(QPoint pointer, const HeightfieldInfo &info,
    const std::vector<double> &elevations, const QImage &base);
