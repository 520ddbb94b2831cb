#pragma once

#include <QString>

class QWidget;

// The terrain that Open With Terragen hands Terragen for the heightfield at path: a Terragen
// terrain itself; for another heightfield, its terrain in the user's cache, written aside first
// (with a progress bar and Cancel) where it is missing or older than the heightfield, points
// without data filled in. Empty when there is none: a failure was said in an error box, or the
// user stopped it.
QString TerrainForTerragen(QWidget *parent, const QString &path);
