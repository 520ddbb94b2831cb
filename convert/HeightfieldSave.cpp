#include "HeightfieldSave.h"

#include "convert/ResampledRows.h"
#include "heightfield/HeightfieldExport.h"

#include <QCoreApplication>
#include <QFileInfo>

std::optional<SavedFormat> SavedFormatOf(const QString &path)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == QLatin1String("ter"))
        return SavedFormat::Terrain;
    if (extension == QLatin1String("png"))
        return SavedFormat::GreyPng;
    if (extension == QLatin1String("tif") || extension == QLatin1String("tiff"))
        return SavedFormat::FloatGeoTiff;
    if (extension == QLatin1String("r16"))
        return SavedFormat::Raw16;
    return std::nullopt;
}

QString SavedFormatNames()
{
    //: Ends "it writes ..." and "name ...": the formats, by the extensions that name them
    return QCoreApplication::translate("HeightfieldSave",
        "a Terragen terrain (.ter), a 16-bit PNG (.png), a 32-bit float GeoTIFF (.tif) or a "
        "16-bit raw heightmap (.r16)");
}

bool KeepsNoData(SavedFormat format)
{
    return format == SavedFormat::GreyPng || format == SavedFormat::FloatGeoTiff;
}

NoDataPoints DefaultNoDataPoints(SavedFormat format)
{
    return KeepsNoData(format) ? NoDataPoints::Keep : NoDataPoints::FillFromNearest;
}

QString CannotKeepNoData(SavedFormat format)
{
    return format == SavedFormat::Raw16
        ? QCoreApplication::translate("HeightfieldSave",
            "A 16-bit raw heightmap holds no points without data: fill them in or set them to the "
            "lowest elevation.")
        : QCoreApplication::translate("HeightfieldSave",
            "A Terragen terrain holds no points without data: fill them in or set them to the "
            "lowest elevation.");
}

TerrainPlan PlanSaved(const ElevationRows &rows, int size, SavedFormat format)
{
    return format == SavedFormat::Terrain ? PlanTerrain(rows, size) : PlanGrid(rows, size);
}

TerrainSaveResult SaveHeightfield(ElevationRows &rows, const QString &target, int size,
    bool replace, NoDataPoints noData, const RowProgress &progress)
{
    const std::optional<SavedFormat> format = SavedFormatOf(target);
    if (!format) {
        TerrainSaveResult result;
        //: %1 is a file name; %2 lists the formats, as "a Terragen terrain (.ter), ..."
        result.error = QCoreApplication::translate(
            "HeightfieldSave", "%1 names no format it writes: name %2.")
                           .arg(QFileInfo(target).fileName(), SavedFormatNames());
        result.targetFailed = true;
        return result;
    }
    if (noData == NoDataPoints::Keep && !KeepsNoData(*format)) {
        TerrainSaveResult result;
        result.error = CannotKeepNoData(*format);
        result.targetFailed = true;
        return result;
    }
    if (*format == SavedFormat::Terrain)
        return SaveTerrain(rows, target, size, replace, progress);

    TerrainSaveResult result;
    result.plan = PlanGrid(rows, size);
    if (!result.plan.problem.isEmpty()) {
        result.error = result.plan.problem;
        return result;
    }
    std::optional<ResampledRows> resampled;
    ElevationRows &written = RowsAsPlanned(rows, result.plan, resampled);
    const ExportFormat exported = *format == SavedFormat::GreyPng ? ExportFormat::GreyPng
        : *format == SavedFormat::FloatGeoTiff                    ? ExportFormat::FloatGeoTiff
                                                                  : ExportFormat::Raw16;
    const ExportResult done
        = ExportHeightfield(written, target, exported, replace, noData, progress);
    result.saved = done.saved;
    result.error = done.error;
    result.stopped = done.stopped;
    result.targetFailed = !done.saved && !done.stopped && written.error().empty();
    return result;
}
