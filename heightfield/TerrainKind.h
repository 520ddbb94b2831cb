#pragma once

#include <QString>

// What a listed file is, by its name: the one place that tells, for the browser's thumbnails and
// popup, the viewer and the information dialog alike.
enum class TerrainKind {
    Terragen, // *.ter, in any letter case
    Raw, // a 257 × 257 raw heightmap (*.raw)
    OtherHeightfield, // a heightfield of another format that GDAL reads (*.tif, *.png, ...)
};

TerrainKind KindOfTerrain(const QString &path);
