/*
 * Sorts by name alone: other formats are asked first, and whatever is left without .TER counts as
 * Raw.
 */
#include "TerrainKind.h"

#include "OtherHeightfields.h"
#include "platform/SystemPaths.h"

TerrainKind KindOfTerrain(const QString &path)
{
    if (IsOtherHeightfieldName(path))
        return TerrainKind::OtherHeightfield;
    return UpperExtension(path) == QLatin1String(".TER") ? TerrainKind::Terragen : TerrainKind::Raw;
}
