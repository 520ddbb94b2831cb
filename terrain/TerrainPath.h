#pragma once

#include <QString>

#include <filesystem>

class QFile;

// The file-system path of a path as Qt names it: its bytes as the file system holds them on
// Linux, its UTF-16 text on Windows.
std::filesystem::path TerrainPath(const QString &path);

// Opens a terrain file for reading on the rasterisers' terms: only a regular file is opened and
// the open never waits; anything else leaves the file closed, so that every read delivers nothing.
void OpenTerrainFile(const QString &path, QFile &file);
