#pragma once

#include <QString>

// Terrain files that the benchmarks write for themselves. Each is written once per process into
// a temporary folder that is removed when the process ends.
namespace benchfixtures {

// A Terragen terrain of points × points elevations of hills and noise, laid out as Terragen
// writes it (grid at offset 80, "EOF " after it).
QString Terrain(int points);
// A Terragen terrain of xPts × yPts points written to path.
void WriteTerrain(const QString &path, int xPts, int yPts);
// A 257 × 257 raw heightmap.
QString RawTerrain();
// A folder of count terrains of points × points points, named t000.ter, t001.ter, ...
QString TerrainFolder(int count, int points);
// A folder of count entries as a terrain folder holds them: terrains, raw heightmaps of the right
// size and of other sizes, other files and a few sub-folders, with mixed-case and accented names.
QString MixedFolder(int count);

} // namespace benchfixtures
