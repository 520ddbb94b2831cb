#include "sources/HeightfieldSource.h"

#include "heightfield/TerrainKind.h"
#include "platform/FileOperations.h"
#include "platform/SystemPaths.h"
#include "sources/GdalSource.h"
#include "sources/TerrainSources.h"

QString HeightfieldSource::datasetName() const
{
    return FileStem(FileNamePart(m_path)).toString();
}

bool HeightfieldSource::rename(const QString &newPath) const
{
    return MoveFileNoReplace(m_path, newPath);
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
    return std::make_unique<GdalSource>(path);
}
