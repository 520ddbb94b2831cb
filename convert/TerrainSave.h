#pragma once

#include "convert/TerrainPlan.h"

#include <QString>

#include <functional>

class QIODevice;

// Writes the terrain of the plan into the device from its start: the header, the rows (which
// must have the plan's point counts; points left without data take the lowest elevation) and the
// end marker. False when a row cannot be read or written, or progress stopped it; error says why.
bool WriteTerrainRows(ElevationRows &rows, const TerrainPlan &plan, QIODevice &device,
    const RowProgress &progress, QString &error);

struct TerrainSaveResult
{
    TerrainPlan plan;
    bool saved = false;
    // Why not, when not saved, and whether the heightfield or the target was at fault.
    QString error;
    bool targetFailed = false;
    // Stopped by its progress, which then needs no telling why.
    bool stopped = false;
};

// Saves the rows as the Terragen terrain target, at their own size (size 0) or resampled to a
// square size; an existing target is replaced only with replace, its own side files (a
// .ter.aux.xml) with it. Written beside the target and moved into place whole, so that a failure
// or a stop leaves nothing behind and the old target as it was; a failed write says the system's
// reason. Memory stays a few rows whatever the size.
TerrainSaveResult SaveTerrain(ElevationRows &rows, const QString &target, int size, bool replace,
    const RowProgress &progress = {});
