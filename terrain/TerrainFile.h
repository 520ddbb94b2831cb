#pragma once

#include "PieceReads.h"

#include <QFile>

#include <span>

// Opens a terrain file for reading. Only regular files are opened, and the open never waits (a
// named pipe or a device called x.ter would otherwise block); anything else leaves the file
// closed, so that every read of it delivers nothing.
void OpenTerrainFile(const QString &path, QFile &file);

// True for a regular file of exactly 257 × 257 bytes that this process may open for reading. The
// file is `name` in the open folder `folder`, which a folder scan names relative to the folder it
// lists, since looking up a whole path again costs more than the check itself; AT_FDCWD for the
// working folder or an absolute name.
bool IsRawTerrainAt(int folder, const char *name);

// A terrain file open for reading by the rasterisers, on the same terms as OpenTerrainFile, and
// closed when this goes. Reads go straight to the file at an offset: no buffer of its own, no
// position, so a rasteriser reads the bytes it needs and nothing around them.
class TerrainFileReader
{
public:
    explicit TerrainFileReader(const QString &path);
    ~TerrainFileReader();
    TerrainFileReader(const TerrainFileReader &) = delete;
    TerrainFileReader &operator=(const TerrainFileReader &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // Reads size bytes from the given offset into buffer; bytes the file does not deliver are
    // zero.
    void readZeroFilled(qint64 offset, char *buffer, qint64 size) const;
    // Reads every piece the same way, many in about one system call.
    void readZeroFilled(std::span<const FilePiece> pieces) const;

private:
    int m_fd = -1;
};
