#include "sources/HeightfieldSource.h"

#include "heightfield/OtherHeightfields.h"
#include "heightfield/TerrainKind.h"
#include "platform/FileOperations.h"
#include "platform/SystemPaths.h"
#include "sources/GdalSource.h"
#include "sources/TerrainSources.h"
#include "terrain/TerrainFile.h"
#include "terrain/TerrainFormat.h"
#include "terrain/TerrainPath.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>

QString HeightfieldSource::datasetName() const
{
    return FileStem(FileNamePart(m_path)).toString();
}

bool HeightfieldSource::rename(const OtherHeightfieldParts &, const QString &newPath) const
{
    return MoveFileNoReplace(m_path, newPath);
}

QString HeightfieldSource::renameRefusal(const QString &) const
{
    return {};
}

std::unique_ptr<HeightfieldSource> OpenHeightfieldSource(const QString &path, bool flipRaw)
{
    switch (KindOfTerrain(path)) {
    case TerrainKind::Terragen:
        return std::make_unique<TerragenSource>(path);
    case TerrainKind::Raw:
        return std::make_unique<RawSource>(path, flipRaw);
    case TerrainKind::OtherHeightfield:
        break;
    }
    // OtherHeightfield leaves the switch for this line, where flipRaw has no effect.
    return std::make_unique<GdalSource>(path);
}

std::unique_ptr<HeightfieldSource> OpenNamedHeightfield(const QString &path, QString &refusal)
{
    if (KindOfTerrain(path) == TerrainKind::Terragen || IsOtherHeightfieldName(path))
        return OpenHeightfieldSource(path);
    if (UpperExtension(path) == QLatin1String(".RAW")) {
        if (IsRawTerrainFile(TerrainPath(path)))
            return OpenHeightfieldSource(path);
        const QLocale locale;
        //: %1 and %2 are numbers of bytes
        refusal = QCoreApplication::translate("HeightfieldSource",
            "A raw heightmap is exactly 257 × 257 bytes (%1); this file has %2.")
                      .arg(locale.toString(RawFileSize), locale.toString(QFileInfo(path).size()));
        return nullptr;
    }
    refusal = QCoreApplication::translate("HeightfieldSource",
        "Its name is not one of a heightfield that Orvanel reads (.ter, .raw, .tif, .png, .hgt, "
        "...).");
    return nullptr;
}
