#pragma once

#include <QByteArray>

// What a PNG file's first chunk says of its pixels, read without a PNG library: a PNG holds
// elevations when it is 16-bit greyscale (GDAL reads that as one UInt16 band), with or without an
// alpha channel that marks where it has data.
enum class PngKind { NotPng, Elevations, Picture };

// head: the file's first bytes (33 make the signature and the IHDR chunk).
PngKind ClassifyPngHeader(const QByteArray &head);
