#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <functional>

// The few questions the heightfield code asks of the file system, in the file names GDAL takes:
// UTF-8 on Windows, where GDAL opens files through the wide-character calls, and the system's
// own encoding elsewhere.

QByteArray GdalFileName(const QString &path);
QString FromGdalFileName(const QByteArray &name);

// The folder of the PROJ database (proj.db) installed with the program, where PROJ would not find
// it by itself (Windows: "proj" beside the program); empty where PROJ's own place is right.
QByteArray InstalledProjFolder();

// The folder's name ending in a folder separator, to put an entry's name after.
QByteArray FolderPrefix(const QByteArray &folder);

enum class EntryKind { Missing, Regular, Folder, Other };

// What the path names, links followed: Other is a FIFO, a device or a socket, which GDAL must not
// open, since a read of it may block or never end.
EntryKind KindOf(const QByteArray &path);

// What GDAL may make of a name it is asked to open: an Ordinary file is a regular one on this
// machine's own file systems. NotOrdinary is a FIFO, device, socket or folder (a read may block
// or never end) or a file of the kernel's (/proc, /sys: their sizes lie, and reading some has
// effects); Remote a name that reaches another machine by itself (Windows' \\server\share).
// Looked at without blocking: a FIFO is opened, if at all, without waiting for a writer.
enum class FileAccess { Missing, Ordinary, NotOrdinary, Remote };
FileAccess AccessOf(const char *name);

// Whether the name reaches another machine by itself (\\server\share on Windows; never on
// Linux, where a share is mounted into the one tree).
bool NamesAnotherMachine(const char *name);

// Whether anything takes the name at all: a dangling link or a FIFO does too.
bool NameIsTaken(const QByteArray &path);

// Up to the first bytes of a regular file, read without blocking; empty when it cannot be read.
QByteArray HeadOf(const QByteArray &path, int bytes);

// Calls back with every entry of the folder but "." and "..": its name, null-terminated, and its
// kind, links followed (Missing for a dangling link). False when the folder cannot be listed.
using FolderEntryCallback = std::function<void(const char *name, size_t length, EntryKind kind)>;
bool ListFolder(const QByteArray &folder, const FolderEntryCallback &entry);
