#include "OtherHeightfields.h"

#include "heightfield/HeightfieldDataset.h"
#include "heightfield/HeightfieldFile.h"
#include "heightfield/HeightfieldMosaics.h"
#include "heightfield/HeightfieldName.h"
#include "heightfield/HeightfieldRaster.h"
#include "heightfield/HeightfieldRead.h"
#include "heightfield/HeightfieldRows.h"
#include "heightfield/HeightfieldScan.h"
#include "heightfield/HeightfieldShading.h"
#include "terrain/ImageRaster.h"

#include <QImage>

bool OtherHeightfieldsAvailable()
{
    return true;
}

bool IsOtherHeightfieldName(const QString &path)
{
    return IsHeightfieldCandidateName(path);
}

bool IsOtherHeightfield(const QString &path)
{
    return IsHeightfieldCandidateName(path) && IsHeightfield(path);
}

QString OtherHeightfieldFormatName(const QString &path)
{
    return HeightfieldFormatName(path);
}

QStringList OtherHeightfieldNames(const QString &folder, ScanVerdicts *verdicts)
{
    return ScanHeightfieldFolder(folder, verdicts);
}

bool DrawOtherHeightfield(const QString &path, QImage &image, PointSource source,
    HeightfieldInfo *info, HeightfieldPicture *picture)
{
    // An image that GreyRasterOf turns down ends the call here, before info or picture is touched.
    GreyRaster raster;
    if (!GreyRasterOf(image, raster))
        return false;
    return DrawHeightfield(path, raster, source, info, picture);
}

QSize OtherHeightfieldPoints(const QString &path)
{
    // Declared first so that the session outlives the temporary HeightfieldFile, which is gone by
    // the end of the next statement.
    const GdalSession session;
    const HeightfieldInfo info = HeightfieldFile(path).info();
    return info.readable ? QSize(info.xPoints, info.yPoints) : QSize();
}

bool ReadOtherHeightfieldInfo(const QString &path, HeightfieldInfo &info)
{
    info = ReadHeightfieldInfo(path);
    return info.readable;
}

bool MeasureOtherHeightfieldRange(const QString &path, const std::function<bool()> &stillWanted)
{
    return MeasureHeightfieldRange(path, stillWanted);
}

std::unique_ptr<ElevationRows> OpenOtherHeightfieldRows(
    const QString &path, NoDataPoints noData, const RowProgress &preparing)
{
    return OpenHeightfieldRows(path, noData, preparing);
}

QStringList OtherHeightfieldFiles(const QString &path)
{
    return HeightfieldDatasetFiles(path);
}

OtherHeightfieldParts FindOtherHeightfieldParts(const QString &path)
{
    DatasetFiles parts = HeightfieldDatasetParts(path);
    return { std::move(parts.own), std::move(parts.shared) };
}

QStringList ReplacedHeightfieldFiles(const QString &path)
{
    return ReplacedDatasetFiles(path);
}

QString OtherHeightfieldDatasetName(const QString &path)
{
    return HeightfieldDatasetName(path);
}

bool RenameOtherHeightfield(const QString &path, const QString &newPath)
{
    return RenameOtherHeightfield(FindOtherHeightfieldParts(path), path, newPath);
}

bool RenameOtherHeightfield(
    const OtherHeightfieldParts &parts, const QString &path, const QString &newPath)
{
    if (CheckTileRename(path, newPath) != TileRename::Fits)
        return false;
    return MoveAllNoReplace(
               DatasetMoves(parts.own, path, newPath), DatasetMoves(parts.shared, path, newPath))
        == DatasetRename::Renamed;
}

TileRename CheckOtherHeightfieldRename(const QString &path, const QString &newPath)
{
    return CheckTileRename(path, newPath);
}

QStringList MosaicsReferringTo(const QStringList &files)
{
    return VrtsReferringTo(files);
}

ReliefStrengths OtherHeightfieldReliefStrength(const HeightfieldInfo &info)
{
    return HeightfieldReliefStrength(info);
}

double OtherHeightfieldLevelAltitude(int level, const HeightfieldInfo &info)
{
    return HeightfieldLevelAltitude(level, info);
}
