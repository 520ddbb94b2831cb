#pragma once

#include <filesystem>

// Whether a file named as a Terragen terrain is one, from its header and length alone: the
// program still draws what a damaged one holds, but tells the user it is damaged.
enum class TerrainSoundness {
    Sound,
    CannotBeOpened,
    // Its first 16 bytes are not "TERRAGENTERRAIN " (another file, or random bytes).
    NotATerrain,
    // Its grid is cut short of the points its header claims.
    CutShort,
};

TerrainSoundness CheckTerrainFile(const std::filesystem::path &path);
