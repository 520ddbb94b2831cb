#pragma once

#include "heightfield/HeightfieldInfo.h"

namespace fixtures {

// An SRTM tile of 3 arc-second points at 45.5° north: its pixels are 92.7 m north-south and
// 64.9 m east-west on the ground.
inline HeightfieldInfo SrtmTileInfo()
{
    HeightfieldInfo info;
    info.readable = true;
    info.driver = "SRTMHGT";
    info.driverName = "SRTMHGT File Format";
    info.dataType = "Int16";
    info.xPoints = 1201;
    info.yPoints = 1201;
    info.scaleX = 1.0 / 1200;
    info.scaleY = 1.0 / 1200;
    info.hasGeotransform = true;
    info.degrees = true;
    info.groundScaleX = 64.93;
    info.groundScaleY = 92.66;
    info.west = 6 - 0.5 / 1200;
    info.east = 7 + 0.5 / 1200;
    info.south = 45 - 0.5 / 1200;
    info.north = 46 + 0.5 / 1200;
    info.referenceName = "WGS 84";
    info.epsgCode = 4326;
    info.hasNoData = true;
    info.noData = -32768;
    info.minimum = 180;
    info.maximum = 4807;
    info.files = QStringList { "/data/srtm/N45E006.hgt" };
    return info;
}

} // namespace fixtures
