#pragma once

#include "convert/TerrainSave.h"

#include <QString>

#include <optional>

// What a heightfield is saved as, by the extension of the file asked for.
enum class SavedFormat { Terrain, GreyPng, FloatGeoTiff, Raw16 };

// .ter, .png, .tif or .tiff, .r16, in any letter case; none for any other name.
std::optional<SavedFormat> SavedFormatOf(const QString &path);
// "a Terragen terrain (.ter), a 16-bit PNG (.png), ...", for the words that say what is taken.
QString SavedFormatNames();

// The grid the rows are saved as in the format, at their own size (0) or a square size.
TerrainPlan PlanSaved(const ElevationRows &rows, int size, SavedFormat format);

// Saves the rows as target in the format its name asks for (a Terragen terrain as SaveTerrain
// saves it, the others as ExportHeightfield writes them), at their own size or resampled to a
// square size; never over an existing file unless replace, and nothing left behind on failure.
TerrainSaveResult SaveHeightfield(ElevationRows &rows, const QString &target, int size,
    bool replace, const RowProgress &progress = {});
