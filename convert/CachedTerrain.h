#pragma once

#include "convert/TerrainSave.h"

#include <QString>

#include <functional>
#include <memory>

// The terrains that Open With Terragen hands Terragen for heightfields of other formats, which
// Terragen cannot read: each written once into the user's cache at the heightfield's own size
// (resampled to the largest Terragen size where it is larger), and written again only when the
// heightfield or a file beside it has changed since. A terrain keeps its heightfield's name, which
// Terragen shows, in a folder of its own for each heightfield.

// $XDG_CACHE_HOME/orvanel/terrains (by default ~/.cache/orvanel/terrains), or
// %LOCALAPPDATA%\Orvanel\terrains on Windows.
QString CachedTerrainFolder();

struct CachedTerrain
{
    QString path; // the terrain, when there is one
    QString error; // why there is none
    bool stopped = false; // progress stopped its writing
};

// The terrains take at most this much of the cache: once a new one is written, those handed to
// Terragen least recently go first.
constexpr qint64 CachedTerrainsBound = qint64(2) << 30;

// The terrain for the heightfield at path in folder, written from the rows openRows gives when
// the one there is missing or older than the heightfield; then the folder is kept within bound.
CachedTerrain TerrainForHeightfield(const QString &folder, const QString &path,
    const std::function<std::unique_ptr<ElevationRows>()> &openRows,
    const RowProgress &progress = {}, qint64 bound = CachedTerrainsBound);
