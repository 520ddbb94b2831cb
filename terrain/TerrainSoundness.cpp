#include "TerrainSoundness.h"

#include "TerrainFile.h"
#include "TerrainFormat.h"

#include <cstring>

TerrainSoundness CheckTerrainFile(const std::filesystem::path &path)
{
    const TerrainFileReader file(path);
    if (!file.isOpen())
        return TerrainSoundness::CannotBeOpened;
    unsigned char block[HeaderBlockSize];
    file.readZeroFilled(0, reinterpret_cast<char *>(block), HeaderBlockSize);
    if (std::memcmp(block, "TERRAGENTERRAIN ", 16) != 0)
        return TerrainSoundness::NotATerrain;
    TerrainHeader header {};
    const int dataOffset = ParseHeaderBlock(block, header);
    if (file.size() < dataOffset + std::int64_t(header.XPts) * header.YPts * 2)
        return TerrainSoundness::CutShort;
    return TerrainSoundness::Sound;
}
