#pragma once

#include <QImage>
#include <QString>

// The thumbnail of one listed file: a .ter or raw terrain, or a heightfield of another format.
// A file that draws nothing gets a plain white thumbnail, never an earlier picture.
QImage MakeTerrainThumbnail(const QString &path, bool flipVertical);
