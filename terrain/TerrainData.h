#pragma once

// The terrain unit as the program's windows use it: header values read from any device, terrains
// drawn into images, and the viewer's shadings. The drawing itself is terrain_core's.

#include "terrain/TerrainFormat.h"

#include <QtGlobal>

class QIODevice;
class QImage;
class QString;

// Fills the header from the first 128 bytes of the device (missing bytes read as zero) and returns
// the offset of the elevation grid. Leaves the device positioned after what it read.
int ReadTerrainHeader(QIODevice &file, TerrainHeader &header);

// True for a regular file of exactly 257 × 257 bytes.
bool IsRawTerrain(const QString &path);

// Draw a terrain as grey levels over the whole target, nearest-neighbour scaled. 8-bit grey and
// 24- and 32-bit RGB targets are drawn into directly, others through a copy. What cannot be read
// counts as zero bytes.
void DrawTerTerrain(const QString &path, TerrainHeader &header, QImage &target);
void DrawRawTerrain(const QString &path, TerrainHeader &header, QImage &target, bool flip);

// Emboss-like shading of base into relief (both Format_RGB32; base at least as large as relief).
// Relief's devicePixelRatio sets the neighbour's distance and the strength's scale, so that a
// smooth slope drawn at more device pixels shades as it does at ratio 1.
void ApplyRelief(const QImage &base, QImage &relief, float strength);

// The relief's strength along the picture's rows (x) and columns (y). A terrain's points lie as
// far apart both ways, so both are the same; a heightfield's pixels may be twice as long as
// they are wide on the ground, and its slopes along the longer side then shade half as strongly.
struct ReliefStrengths
{
    float x = 0;
    float y = 0;
};

// The same shading with a strength per axis: the neighbour's difference is split into its step
// along the row and its step along the column, each weighed by its own strength. Equal strengths
// shade exactly as the single strength does.
void ApplyRelief(const QImage &base, QImage &relief, ReliefStrengths strengths);

// The viewer's pictures are 257 × 257 logical pixels.
constexpr int PreviewSide = 257;

// The device pixels that a length of logical pixels covers at a device pixel ratio.
int DevicePixels(int logical, qreal ratio);

// Composes the display image's first PreviewSide × PreviewSide logical pixels, at its
// devicePixelRatio: shade above the water level, a blue tint at or below it.
void ApplyWater(
    const QImage &base, const QImage &shade, QImage &display, bool scaledWater, int waterLevel);
