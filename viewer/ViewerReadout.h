#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>

#include <array>

struct TerrainHeader;
class QImage;

// The viewer's texts and numbers, apart from its widgets.

// The status bar's readouts, "X: 12", "Y: 40", "Z: 103.500" and "Water level: 20.000", around the
// texts of their numbers.
QString XReadout(const QString &column);
QString YReadout(const QString &row);
QString ZReadout(const QString &altitude);
QString WaterLevelReadout(const QString &altitude);

// "Terrain Viewer - " and the file's name with its extension.
QString ViewerCaption(const QString &path);

// The water level is the slider position's absolute value; the text gives its altitude.
QString WaterLevelText(int position, const TerrainHeader &header);

// One sixteenth of the altitude range of the grey levels, worked in 32-bit floats.
float ReliefStrength(const TerrainHeader &header);

// The terrain point under a point of the 257 × 257 preview: scaled by the point counts and
// rounded to the nearest integer, an exact half to the even neighbour.
QPoint TerrainPoint(QPoint pointer, int xPts, int yPts);

// The grey level of the base image at a logical point, read from the device pixel at its top-left
// corner; outside the image, that of the nearest edge pixel.
int LevelAt(const QImage &base, QPoint pointer);

// The device pixel of a picture shown at its device pixel ratio under a logical pointer
// position, kept inside the picture.
QPoint DevicePixelAt(const QImage &picture, QPoint pointer);

// The texts of the status bar's first three panels, and for a heightfield placed on a map, where
// the point lies there.
struct PointerReadout
{
    QString x, y, z;
    QString map {};
};

// A header without points per row is read as 257 × 257, and keeps those counts from then on.
PointerReadout ReadPointer(QPoint pointer, TerrainHeader &header, const QImage &base);

// For each of the four panels, the texts this header's readouts can take that need the most room:
// its point counts, and its lowest and highest altitudes.
std::array<QStringList, 4> WidestReadoutTexts(const TerrainHeader &header);

// The panels' widths: each at least as designed and as wide as its widest text. The water panel
// takes what the first three leave of the designed widths' sum, and more only where its text
// needs it; their sum is the client width then.
std::array<int, 4> FitPanelWidths(
    const std::array<int, 4> &designed, const std::array<int, 4> &needed);
