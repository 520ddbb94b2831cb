#pragma once

#include <QString>

class QWidget;
class TfrmSaveTerrain;

// Save as Terrain for the heightfield at path (a raw heightmap flipped as the browser shows it):
// its elevations read aside, the dialog, a question before an existing file is replaced, then the
// terrain written aside with a progress bar and Cancel. What cannot be read or written is said in
// an error box. The path written, or empty when nothing was.
QString SaveAsTerrain(
    QWidget *parent, TfrmSaveTerrain &dialog, const QString &path, bool flipRaw = false);
