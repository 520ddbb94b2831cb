#pragma once

#include <QImage>

// Thumbnails are 64 × 64 logical pixels.
constexpr int ThumbnailSize = 64;

// A white thumbnail at the device pixels it covers at the ratio.
QImage BlankThumbnail(QImage::Format format, qreal ratio);

// "Error reading" and "terrain file" on white, in the 8-point font, smaller where it is too wide.
QImage ErrorThumbnail(qreal ratio = 1);
