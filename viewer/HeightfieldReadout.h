#pragma once

#include "heightfield/HeightfieldInfo.h"
#include "heightfield/HeightfieldPicture.h"
#include "viewer/ViewerReadout.h"

class QImage;

// The viewer's texts for a heightfield of another format, whose elevations are in the file's own
// units rather than a .ter file's levels.

// "Water level: " and the altitude of grey level |position|: min + L × (max − min) / 255.
QString HeightfieldWaterText(int position, const HeightfieldInfo &info);

// X and Y the grid point the drawn pixel under the pointer shows, as the file stores it (its
// column and line), Z its elevation, and where it lies on the map: the same point. "Z: –" where
// the file has no data; NoHeightfieldPoint for a picture that could not be drawn.
PointerReadout ReadHeightfieldPointer(QPoint pointer, const HeightfieldPicture &picture,
    const QImage &base, const HeightfieldInfo &info);

// "X: –", "Y: –", "Z: –" and no map position.
PointerReadout NoHeightfieldPoint();

// The widest texts of each panel, as WidestReadoutTexts gives them for a terrain.
std::array<QStringList, 4> WidestHeightfieldTexts(const HeightfieldInfo &info);
