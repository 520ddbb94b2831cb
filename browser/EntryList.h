#pragma once

#include "controls/ImageList.h"

#include <QStringList>

#include <functional>

// The browser's entries (full paths in listing order) and their thumbnails. Thumbnails are made
// in entry order while the message loop runs, so the thumbnails are always a prefix of the
// entries: thumbnail i is entry i's, and the entries past the last thumbnail have none yet. A
// heightfield whose thumbnail workers still make holds a null image in its place. Every
// change to the two lists goes through these functions, which keep that rule.

// Removes entry index, with its thumbnail if it has one.
void RemoveEntry(QStringList &files, ImageList &thumbnails, int index);

// Gives entry index a new path in the same folder and moves it to the place a new listing would
// give it. Its thumbnail goes with it when it lands among the entries that have one; if it had
// none yet, makeThumbnail makes it now. Landing past them, it is left to the load.
void MoveEntry(QStringList &files, ImageList &thumbnails, int index, const QString &newPath,
    const std::function<QImage(const QString &)> &makeThumbnail);

// The entry that names the file at path, or -1. Paths match whatever their separators, and as the
// system's file names do: without regard to letter case on Windows.
int IndexOfFile(const QStringList &files, const QString &path);

// The entry whose thumbnail is to be made next, or -1 when every entry has one.
int NextFileToLoad(const QStringList &files, const ImageList &thumbnails);
