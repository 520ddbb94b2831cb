#include "TerrainPath.h"

#include "LongPath_win.h"

#include <QFile>

#include <windows.h>

#include <fcntl.h>
#include <io.h>

std::filesystem::path TerrainPath(const QString &path)
{
    return std::filesystem::path(path.toStdWString());
}

void OpenTerrainFile(const QString &path, QFile &file)
{
    // Read access; others may write the file but not read it while it is open.
    const HANDLE handle = ::CreateFileW(LongPath(path.toStdWString()).c_str(), GENERIC_READ,
        FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return;
    if (::GetFileType(handle) != FILE_TYPE_DISK) {
        ::CloseHandle(handle);
        return;
    }
    // The descriptor owns the handle from here on, and the file owns the descriptor.
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(handle);
        return;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        ::_close(fd);
}
