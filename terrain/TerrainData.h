#pragma once

#include <QtGlobal>

class QIODevice;
class QImage;
class QString;

// The header values of a Terragen terrain file that Orvanel reads or shows.
struct TerrainHeader
{
    quint16 Size, XPts, YPts;
    float ScalX, ScalY, ScalZ, CRad;
    quint32 Crvm;
    qint16 HeightScale, BaseHeight;
};

// Offset just past the first occurrence of a 4-byte marker that starts at offsets 9 to 124 of a
// 128-byte header block (13 to 128), or 0 when there is none.
int FindMarker(const uchar *block, const char *marker);

// Fills the header from the first 128 bytes of the device (missing bytes read as zero) and returns
// the offset of the elevation grid. Leaves the device positioned after what it read.
int ReadTerrainHeader(QIODevice &file, TerrainHeader &header);

// The altitude that a grey level of a drawn terrain stands for.
float LevelToAltitude(int level, int baseHeight, int heightScale);

// True for a regular file of exactly 257 × 257 bytes.
bool IsRawTerrain(const QString &path);

// Draw a terrain as grey levels over the whole target, nearest-neighbour scaled. 8-bit grey and
// 24- and 32-bit RGB targets are drawn into directly, others through a copy. What cannot be read
// counts as zero bytes.
void DrawTerTerrain(const QString &path, TerrainHeader &header, QImage &target);
void DrawRawTerrain(const QString &path, TerrainHeader &header, QImage &target, bool flip);

// Emboss-like shading of base into relief (both Format_RGB32; base at least as large as relief).
void ApplyRelief(const QImage &base, QImage &relief, float strength);

// Composes the 257 × 257 display image: shade above the water level, a blue tint at or below it.
void ApplyWater(
    const QImage &base, const QImage &shade, QImage &display, bool scaledWater, int waterLevel);
