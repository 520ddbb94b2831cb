#pragma once

#include <QtGlobal>

#include <span>

// A piece of a file to read: size bytes from offset into buffer.
struct FilePiece
{
    qint64 offset;
    char *buffer;
    qint64 size;
};

// Reads every piece of the open file fd; bytes the file does not deliver are zero. Many pieces go
// to the kernel together through this thread's io_uring, so that reading them costs about one
// system call rather than one each. What the ring cannot read (where the kernel offers none, or a
// read comes back short or failed) is read with pread.
void ReadPiecesZeroFilled(int fd, std::span<const FilePiece> pieces);
