#pragma once

#include "TerrainFile.h"

#include <span>

// Reads every piece of the open file fd; bytes the file does not deliver are zero. Many pieces go
// to the kernel together through this thread's io_uring, so that reading them costs about one
// system call rather than one each, and a disk gets them all at once rather than one after
// another (for files not in the page cache that is several times faster). What the ring cannot
// read (where the kernel offers none, or a read comes back short or failed) is read with pread.
void ReadPiecesZeroFilled(int fd, std::span<const FilePiece> pieces);
