#pragma once

#include <QString>

class HeightfieldSource;

// The file OUTPUT names: itself, or for a folder the heightfield's dataset name with .ter in it
// (N45E006.ter for N45E006.hgt.zip, site.v2.ter for site.v2.tif).
QString OutputPath(const QString &output, const HeightfieldSource &input);

// The first of the nine characters that Windows refuses in a file name (< > : " / \ | ? *) in
// the path's file name part, after its last folder separator and a drive's colon ("C:a.ter");
// a null character when it holds none. A colon there would name a hidden stream of another file.
QChar WindowsRefusedCharacter(const QString &path);
