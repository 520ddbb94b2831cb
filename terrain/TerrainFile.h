#pragma once

#include <QFile>

// Opens a terrain file for reading. Only regular files are opened, and the open never waits (a
// named pipe or a device called x.ter would otherwise block); anything else leaves the file
// closed, so that every read of it delivers nothing.
void OpenTerrainFile(const QString &path, QFile &file);

// Reads size bytes from the given offset into buffer; bytes the file does not deliver are zero.
void ReadZeroFilled(QFile &file, qint64 offset, char *buffer, qint64 size);
