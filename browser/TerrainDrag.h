#pragma once

#include <QString>

#include <memory>

class QMimeData;

// What a thumbnail dragged out of the grid carries: the file as a file URL (text/uri-list), which
// file managers and other programs accept as a dropped file.
std::unique_ptr<QMimeData> TerrainFileMimeData(const QString &path);
