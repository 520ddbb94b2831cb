#include "TerrainFile.h"

#include "TerrainFormat.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A descriptor of the regular file at path and its size, or -1 for anything else.
int OpenRegularFile(const QString &path, qint64 &size)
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
    size = status.st_size;
    return fd;
}

} // namespace

void OpenTerrainFile(const QString &path, QFile &file)
{
    qint64 size = 0;
    const int fd = OpenRegularFile(path, size);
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
{
    qint64 size = 0;
    m_fd = OpenRegularFile(path, size);
    if (m_fd >= 0)
        m_size = size;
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
