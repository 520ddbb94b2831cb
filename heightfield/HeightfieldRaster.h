#pragma once

#include "HeightfieldInfo.h"
#include "HeightfieldPicture.h"
#include "terrain/GreyRaster.h"

// Heightfields drawn as grey pictures, at any size, the same way for thumbnail and viewer.

// The grey level of an elevation: round(255 × (e − min) / (max − min)), limited to 0..255; a
// flat band (max = min) is 128. -1 for no data (NaN).
int ElevationLevel(double elevation, double minimum, double maximum);

// Draws the heightfield over the whole target, north up, each pixel the level of the point under
// its centre, stretched over the band's true range; points without data in NoDataRgb, or black in
// a grey target. With info, everything the file says of itself, its range included. With picture,
// the elevations under the target's pixels and the grid points they show (the viewer's readout).
// False when GDAL cannot read the file: the target is left as it was and info is not readable,
// with GDAL's reason.
bool DrawHeightfield(const QString &path, const GreyRaster &target, PointSource source,
    HeightfieldInfo *info = nullptr, HeightfieldPicture *picture = nullptr);
