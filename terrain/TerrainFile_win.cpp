#include "TerrainFile.h"

#include "LongPath_win.h"
#include "TerrainFormat.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

namespace {

// A handle of the regular file at path opened for reading, or INVALID_HANDLE_VALUE for anything
// else (a folder fails to open, a device or a pipe is not a disk file).
HANDLE OpenRegularFile(const std::filesystem::path &path, DWORD sharing)
{
    const HANDLE file = ::CreateFileW(LongPath(path.wstring()).c_str(), GENERIC_READ, sharing,
        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE && ::GetFileType(file) != FILE_TYPE_DISK) {
        ::CloseHandle(file);
        return INVALID_HANDLE_VALUE;
    }
    return file;
}

void ReadZeroFilled(HANDLE file, std::int64_t offset, char *buffer, std::int64_t size)
{
    std::int64_t filled = 0;
    while (file != INVALID_HANDLE_VALUE && filled < size) {
        // A read at an offset: the handle's own position is neither used nor needed.
        OVERLAPPED at {};
        const std::int64_t from = offset + filled;
        at.Offset = DWORD(from);
        at.OffsetHigh = DWORD(from >> 32);
        DWORD got = 0;
        const auto wanted = DWORD(std::min<std::int64_t>(size - filled, 1 << 30));
        if (!::ReadFile(file, buffer + filled, wanted, &got, &at) || got == 0)
            break;
        filled += got;
    }
    // A piece of no bytes may have no buffer at all (a grid of no points a row).
    if (filled < size)
        std::memset(buffer + filled, 0, size_t(size - filled));
}

} // namespace

bool IsRawTerrainFile(const std::filesystem::path &path)
{
    // Others may read and write the file while its size is taken.
    const HANDLE file = OpenRegularFile(path, FILE_SHARE_READ | FILE_SHARE_WRITE);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size {};
    const bool raw = ::GetFileSizeEx(file, &size) && size.QuadPart == RawFileSize;
    ::CloseHandle(file);
    return raw;
}

// While a terrain is drawn, others may write the file but not read it.
TerrainFileReader::TerrainFileReader(const std::filesystem::path &path)
    : m_file(reinterpret_cast<std::intptr_t>(OpenRegularFile(path, FILE_SHARE_WRITE)))
{
}

TerrainFileReader::~TerrainFileReader()
{
    if (isOpen())
        ::CloseHandle(reinterpret_cast<HANDLE>(m_file));
}

void TerrainFileReader::readZeroFilled(std::span<const FilePiece> pieces) const
{
    for (const FilePiece &piece : pieces)
        ReadZeroFilled(reinterpret_cast<HANDLE>(m_file), piece.offset, piece.buffer, piece.size);
}

std::int64_t TerrainFileReader::size() const
{
    LARGE_INTEGER size {};
    return isOpen() && ::GetFileSizeEx(reinterpret_cast<HANDLE>(m_file), &size)
        ? std::int64_t(size.QuadPart)
        : 0;
}
