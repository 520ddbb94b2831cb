#include "OtherHeightfields.h"

#include "HeightfieldExport.h"
#include "platform/SystemPaths.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>

// Built without GDAL: no other heightfields, and the calls fail as for unreadable files.

namespace {

class NoRows : public ElevationRows
{
public:
    NoRows()
    {
        m_error = QCoreApplication::translate(
            "OtherHeightfields_none", "This build of Orvanel reads no other heightfields.")
                      .toStdString();
    }
    bool readRow(int, double *) override { return false; }
};

} // namespace

bool OtherHeightfieldsAvailable()
{
    return false;
}

bool IsOtherHeightfieldName(const QString &)
{
    return false;
}

bool IsOtherHeightfield(const QString &)
{
    return false;
}

QString OtherHeightfieldFormatName(const QString &)
{
    return {};
}

QStringList OtherHeightfieldNames(const QString &, ScanVerdicts *)
{
    return {};
}

bool DrawOtherHeightfield(
    const QString &, QImage &, PointSource, HeightfieldInfo *info, HeightfieldPicture *picture)
{
    // Both outputs are optional; one that is given is reset, so that a caller reusing it does not
    // go on showing an earlier file's values.
    if (info)
        *info = HeightfieldInfo();
    if (picture)
        *picture = HeightfieldPicture();
    return false;
}

QSize OtherHeightfieldPoints(const QString &)
{
    return {};
}

bool MeasureOtherHeightfieldRange(const QString &, const std::function<bool()> &)
{
    return false;
}

std::unique_ptr<ElevationRows> OpenOtherHeightfieldRows(
    const QString &, NoDataPoints, const RowProgress &)
{
    return std::make_unique<NoRows>();
}

bool ReadOtherHeightfieldInfo(const QString &, HeightfieldInfo &info)
{
    info = HeightfieldInfo();
    return false;
}

QStringList OtherHeightfieldFiles(const QString &path)
{
    return { path };
}

OtherHeightfieldParts FindOtherHeightfieldParts(const QString &path)
{
    return { { path }, {} };
}

QStringList ReplacedHeightfieldFiles(const QString &path)
{
    if (QFileInfo(path).exists() || QFileInfo(path).isSymLink())
        return { path };
    return {};
}

QString OtherHeightfieldDatasetName(const QString &path)
{
    return FileStem(FileNamePart(path)).toString();
}

bool RenameOtherHeightfield(const QString &, const QString &)
{
    return false;
}

bool RenameOtherHeightfield(const OtherHeightfieldParts &, const QString &, const QString &)
{
    return false;
}

TileRename CheckOtherHeightfieldRename(const QString &, const QString &)
{
    return TileRename::Fits;
}

QStringList MosaicsReferringTo(const QStringList &)
{
    return {};
}

ReliefStrengths OtherHeightfieldReliefStrength(const HeightfieldInfo &)
{
    return {};
}

double OtherHeightfieldLevelAltitude(int, const HeightfieldInfo &)
{
    return 0;
}

ExportResult ExportHeightfield(
    ElevationRows &, const QString &, ExportFormat, bool, NoDataPoints, const RowProgress &)
{
    ExportResult result;
    result.error = QCoreApplication::translate(
        "OtherHeightfields_none", "This build of Orvanel writes Terragen terrains alone.");
    return result;
}
