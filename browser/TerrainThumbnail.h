#pragma once

#include "heightfield/HeightfieldInfo.h"

#include <QImage>
#include <QString>

// The thumbnail of one listed file: a .ter or raw terrain, or a heightfield of another format.
// Drawn at the device pixels it covers at the given device pixel ratio, so that a cell still
// shows it 64 × 64 logical pixels. A terrain that draws nothing gets a plain white thumbnail,
// never an earlier picture; a heightfield that cannot be read gets the error thumbnail.
QImage MakeTerrainThumbnail(const QString &path, bool flipVertical, qreal ratio = 1);

// A heightfield of another format's thumbnail, and in info what the file says of itself with the
// range its levels were stretched over; the error thumbnail when it cannot be read.
QImage MakeOtherHeightfieldThumbnail(
    const QString &path, qreal ratio, HeightfieldInfo *info = nullptr);

// "Error reading" and "terrain file" on white, in the 8-point font, smaller where it is too wide.
QImage ErrorThumbnail(qreal ratio = 1);
