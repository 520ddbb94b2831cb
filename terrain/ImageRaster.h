#pragma once

#include "GreyRaster.h"

class QImage;

// The grey raster over an image's pixels, for the formats that grey levels can be written into
// directly (8-bit grey, 24-bit RGB and BGR, and the 32-bit RGB formats); false for the others.
bool GreyRasterOf(QImage &image, GreyRaster &raster);
