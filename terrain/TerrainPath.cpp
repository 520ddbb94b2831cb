/*
 * Gives QFile a descriptor from OpenRegularFile, so that Qt does not open the path itself.
 */
#include "TerrainPath.h"

#include "TerrainFile.h"

#include <QFile>

#include <unistd.h>

std::filesystem::path TerrainPath(const QString &path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

void OpenTerrainFile(const QString &path, QFile &file)
{
    const int fd = OpenRegularFile(TerrainPath(path));
    // AutoCloseHandle makes the file close fd only once open succeeds.
    if (fd >= 0 && !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        ::close(fd);
}
