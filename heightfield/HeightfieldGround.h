#pragma once

#include "HeightfieldInfo.h"

#include <gdal.h>

// Where a heightfield lies and how far apart its points are on the ground: its geotransform,
// reference system and vertical unit, as the information dialog and the relief use them.

// Fills hasGeotransform, scaleX/Y, rotated, the extent, degrees with the ground size of a pixel,
// the reference system's name and EPSG code, the vertical unit and the point spacings.
void ReadGround(GDALDatasetH dataset, GDALRasterBandH band, HeightfieldInfo &info);
