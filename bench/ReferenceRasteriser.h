#pragma once

class QImage;
class QString;

// The straightforward way to draw a terrain, which the benchmarks measure Orvanel's rasterisers
// against: read every row of the grid into a working image at the terrain's own size, then
// scale that image over the whole target. Same pixels as DrawTerTerrain and DrawRawTerrain.
void ReferenceDrawTer(const QString &path, QImage &target);
void ReferenceDrawRaw(const QString &path, QImage &target, bool flip);
