#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

// A piece of a file to read: size bytes from offset into buffer.
struct FilePiece
{
    std::int64_t offset;
    char *buffer;
    std::int64_t size;
};

// Where a drawing's bytes come from: a file, or on Windows the stream that Explorer hands its
// thumbnail providers.
class PieceReader
{
public:
    virtual ~PieceReader() = default;
    // Reads every piece; bytes the source does not deliver are zero.
    virtual void readZeroFilled(std::span<const FilePiece> pieces) const = 0;
    void readZeroFilled(std::int64_t offset, char *buffer, std::int64_t size) const
    {
        const FilePiece piece { offset, buffer, size };
        readZeroFilled({ &piece, 1 });
    }
};

// True for a regular file of exactly 257 × 257 bytes that this process may open for reading.
bool IsRawTerrainFile(const std::filesystem::path &path);

#ifndef _WIN32
// A descriptor of the regular file at path opened for reading without waiting, or -1 for anything
// else; the caller closes it.
int OpenRegularFile(const std::filesystem::path &path);

// IsRawTerrainFile for the entry `name` of the open folder `folder`: a folder scan names files
// relative to the folder it lists, since looking up a whole path again costs more than the check
// itself.
bool IsRawTerrainAt(int folder, const char *name);
#endif

// A terrain file open for reading, closed when this goes. Only regular files are opened, and the
// open never waits (a named pipe or a device called x.ter would otherwise block); anything else
// leaves the reader closed, so that every read delivers nothing. Reads go straight to the file at
// an offset: no buffer of its own, no position, so a rasteriser reads the bytes it needs and
// nothing around them.
class TerrainFileReader : public PieceReader
{
public:
    explicit TerrainFileReader(const std::filesystem::path &path);
    ~TerrainFileReader();
    TerrainFileReader(const TerrainFileReader &) = delete;
    TerrainFileReader &operator=(const TerrainFileReader &) = delete;

    bool isOpen() const { return m_file != -1; }
    // The file's length in bytes; 0 when it is not open.
    std::int64_t size() const;
    using PieceReader::readZeroFilled;
    // On Linux many pieces at once, in about one system call.
    void readZeroFilled(std::span<const FilePiece> pieces) const override;

private:
    std::intptr_t m_file = -1; // a descriptor, or on Windows a HANDLE; -1 when not open
};
