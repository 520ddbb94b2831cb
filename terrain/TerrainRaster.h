#pragma once

#include "GreyRaster.h"
#include "TerrainData.h"

// The rasterisers, drawing into any grey raster: DrawTerTerrain and DrawRawTerrain draw into
// images through these, and the thumbnailer into a plain buffer.
void DrawTerRaster(const QString &path, TerrainHeader &header, const GreyRaster &target);
void DrawRawRaster(const QString &path, TerrainHeader &header, const GreyRaster &target, bool flip);
