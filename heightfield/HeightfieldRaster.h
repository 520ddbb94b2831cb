#pragma once

#include "HeightfieldFile.h"
#include "terrain/GreyRaster.h"

// Heightfields drawn as grey pictures, at any size, the same way for thumbnail and viewer.

// The grey level of an elevation: round(255 × (e − min) / (max − min)), limited to 0..255.
// NoData (NaN) points are black; a flat band (max = min) is 128.
int ElevationLevel(double elevation, double minimum, double maximum);

// Draws the heightfield over the whole target, north up, each pixel the level of the point
// under its centre. A file GDAL cannot read is drawn white and gives false. With info, the
// file's values are filled (HeightfieldInfo() when it cannot be read); with elevations, the
// elevation under each target pixel, row by row, NaN for NoData (the viewer's "Z:" readout).
bool DrawHeightfield(const QString &path, const GreyRaster &target, HeightfieldInfo *info = nullptr,
    std::vector<double> *elevations = nullptr);
