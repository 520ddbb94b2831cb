#include "TerrainFile.h"

#include "PieceReads.h"
#include "TerrainFormat.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int OpenRegularFile(const std::filesystem::path &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat status
    {
    };
    // The type is taken from the descriptor, so it describes the very file that was opened, even
    // if the path changes meanwhile.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool IsRawTerrainFile(const std::filesystem::path &path)
{
    return IsRawTerrainAt(AT_FDCWD, path.c_str());
}

bool IsRawTerrainAt(int folder, const char *name)
{
    // One system call for a file of any other size, one more for a file of the right size.
    struct stat status
    {
    };
    // Links are followed, and AT_EACCESS tests the effective user's rights, as an open would.
    return ::fstatat(folder, name, &status, 0) == 0 && S_ISREG(status.st_mode)
        && status.st_size == RawFileSize && ::faccessat(folder, name, R_OK, AT_EACCESS) == 0;
}

TerrainFileReader::TerrainFileReader(const std::filesystem::path &path)
    : m_file(OpenRegularFile(path))
{
}

TerrainFileReader::~TerrainFileReader()
{
    if (isOpen())
        ::close(int(m_file));
}

void TerrainFileReader::readZeroFilled(std::span<const FilePiece> pieces) const
{
    ReadPiecesZeroFilled(int(m_file), pieces);
}

std::int64_t TerrainFileReader::size() const
{
    struct stat status
    {
    };
    return isOpen() && ::fstat(int(m_file), &status) == 0 ? std::int64_t(status.st_size) : 0;
}
