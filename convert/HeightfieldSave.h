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

// Whether the format marks points without data, so that they can be kept as NoData: the float
// GeoTIFF and the 16-bit PNG do; a Terragen terrain and a 16-bit raw heightmap give every point
// an elevation.
bool KeepsNoData(SavedFormat format);
// What becomes of points without data when no one says: kept where the format keeps them, as
// GDAL's own copies keep them, else filled in from the nearest points that hold data.
NoDataPoints DefaultNoDataPoints(SavedFormat format);
// "A Terragen terrain cannot keep ...": why noData Keep is refused for a format that cannot.
QString CannotKeepNoData(SavedFormat format);

// The grid the rows are saved as in the format, at their own size (0) or a square size.
TerrainPlan PlanSaved(const ElevationRows &rows, int size, SavedFormat format);

// Saves the rows as target in the format its name asks for (a Terragen terrain as SaveTerrain
// saves it, the others as ExportHeightfield writes them), at their own size or resampled to a
// square size; never over an existing file unless replace, and then in place of its whole
// dataset; nothing left behind on failure. noData Keep keeps the rows' points without data as
// NoData (refused for a format that cannot keep them); any other value gives them the lowest
// elevation, unless the rows have been filled in already.
TerrainSaveResult SaveHeightfield(ElevationRows &rows, const QString &target, int size,
    bool replace, NoDataPoints noData, const RowProgress &progress = {});
