#include "TerrainFile.h"

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

void OpenTerrainFile(const QString &path, QFile &file)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat status
    {
    };
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)
        || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        ::close(fd);
}

void ReadZeroFilled(QFile &file, qint64 offset, char *buffer, qint64 size)
{
    qint64 filled = 0;
    if (file.isOpen() && file.seek(offset)) {
        while (filled < size) {
            const qint64 got = file.read(buffer + filled, size - filled);
            if (got <= 0)
                break;
            filled += got;
        }
    }
    std::memset(buffer + filled, 0, size_t(size - filled));
}
