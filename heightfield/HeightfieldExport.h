#pragma once

#include "terrain/ElevationRows.h"

#include <QString>

// Heightfields written for the other programs of a landscape maker, through GDAL's own writers
// where GDAL writes the format.
enum class ExportFormat {
    // A 16-bit grey PNG over the range, its scale and offset (and place) in a .png.aux.xml and a
    // world file (.wld) beside it, so that GIS programs read metres back.
    GreyPng,
    // A georeferenced 32-bit float GeoTIFF of the elevations in metres.
    FloatGeoTiff,
    // Little-endian 16-bit samples over the range, the northern row first, without a header: the
    // heightmap game engines read (.r16).
    Raw16,
};

struct ExportResult
{
    bool saved = false;
    QString error;
    bool stopped = false;
};

// Writes the rows, at their own size, as target in the format. Points left without data take the
// lowest elevation, or, with NoDataPoints::Keep, are marked as GDAL reads NoData: NaN in the
// GeoTIFF, the sample 0 in the PNG (its elevations then over 1 to 65535); a raw heightmap cannot
// keep them, and gives them the lowest elevation all the same. Every file is written in a hidden
// folder beside the target and moved into place once all are written. Without replace none of their
// names may be taken; with it, the target's dataset is replaced whole: its own side files (a
// .tif.aux.xml, .ovr or .tfw, which GDAL would read with the new file) go in the same step, all or
// none. A failed write says the system's reason ("No space left on device").
ExportResult ExportHeightfield(ElevationRows &rows, const QString &target, ExportFormat format,
    bool replace, NoDataPoints noData, const RowProgress &progress = {});
