#pragma once

#include "landscape/HeightGrid.h"
#include "landscape/LandscapeRenderer.h"

class QImage;
class QString;

// The landscape view's terrain of a listed file: a Terragen terrain or raw heightmap through
// the terrain core, another heightfield through GDAL, its points without data left as holes. A
// raw heightmap's first row is the northern edge when flipRaw is set (the browser's Flip
// Vertical). A file that cannot be read gives what the viewer shows for it.
HeightGrid LoadLandscapeGrid(const QString &path, bool flipRaw);

// Why the grid shows no ground, in words for the window; empty when it has a surface to show.
QString NoSurfaceText(const HeightGrid &grid);

// Draws the view over the whole image (Format_RGB32) at its device pixels.
void RenderLandscape(LandscapeRenderer &renderer, const LandscapeView &view, QImage &image,
    FrameQuality quality = FrameQuality::Full);
