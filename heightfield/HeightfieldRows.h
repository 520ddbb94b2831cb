#pragma once

#include "terrain/ElevationRows.h"

#include <QString>

#include <memory>

// A heightfield's rows north up in metres, as GDAL reads it: scale and offset applied, an
// elevation unit in feet turned into metres (the spacing with it), NoData, mask and NaN points
// as NaN unless
// filled in from the nearest points that hold data, its exact range known before the first row. A
// file GDAL cannot read opens with its reason in error() and no rows. Use it on one thread.
// preparing is told how far the fill has come and answers false to stop it.
std::unique_ptr<ElevationRows> OpenHeightfieldRows(
    const QString &path, NoDataPoints noData, const RowProgress &preparing = {});
