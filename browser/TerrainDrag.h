#pragma once

#include <QString>

#include <memory>

class QImage;
class QMimeData;
class QWidget;

// What a thumbnail dragged out of the grid carries: the file as a file URL (text/uri-list), which
// file managers and other programs accept as a dropped file. A heightfield of another format
// comes with its own side files (OtherHeightfieldFiles), the heightfield first.
std::unique_ptr<QMimeData> TerrainFileMimeData(const QString &path);

// Drags the file (with its side files) out of source, showing its thumbnail (if made), until the
// drop; copying and linking are offered, moving is not: the grid would then show a file that is no
// longer there.
void DragTerrainFile(QWidget *source, const QString &path, const QImage &thumbnail);
