#include "TerrainFile.h"

#include "TerrainFormat.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A descriptor of the regular file at path, or -1 for anything else.
int OpenRegularFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat status
    {
    };
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

void OpenTerrainFile(const QString &path, QFile &file)
{
    const int fd = OpenRegularFile(path);
    if (fd >= 0 && !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        ::close(fd);
}

bool IsRawTerrainAt(int folder, const char *name)
{
    // One system call for a file of any other size, one more for a file of the right size.
    struct stat status
    {
    };
    return ::fstatat(folder, name, &status, 0) == 0 && S_ISREG(status.st_mode)
        && status.st_size == qint64(RawSide) * RawSide
        && ::faccessat(folder, name, R_OK, AT_EACCESS) == 0;
}

TerrainFileReader::TerrainFileReader(const QString &path)
    : m_fd(OpenRegularFile(path))
{
}

TerrainFileReader::~TerrainFileReader()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void TerrainFileReader::readZeroFilled(qint64 offset, char *buffer, qint64 size) const
{
    const FilePiece piece { offset, buffer, size };
    ReadPiecesZeroFilled(m_fd, { &piece, 1 });
}

void TerrainFileReader::readZeroFilled(std::span<const FilePiece> pieces) const
{
    ReadPiecesZeroFilled(m_fd, pieces);
}
