#pragma once

#include <QByteArray>

// An 8-bit greyscale PNG of width × height grey levels, the rows from the top, each
// bytesPerLine after the one before.
QByteArray GreyPng(const uchar *levels, int width, int height, qsizetype bytesPerLine);
