#include "FileSystem.h"

#include <QFile>

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <memory>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace {

EntryKind KindOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return EntryKind::Regular;
    return S_ISDIR(mode) ? EntryKind::Folder : EntryKind::Other;
}

// The kernel's own file systems, whose files stat as regular: a size of 0 or 4096 whatever they
// hold, and reads that may have effects (a tracing buffer waits for events).
bool IsKernelFileSystem(int file)
{
    struct statfs system;
    if (::fstatfs(file, &system) != 0)
        return true;
    switch (system.f_type) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case EFIVARFS_MAGIC:
        return true;
    default:
        return false;
    }
}

} // namespace

QByteArray GdalFileName(const QString &path)
{
    return QFile::encodeName(path);
}

QString FromGdalFileName(const QByteArray &name)
{
    return QFile::decodeName(name);
}

QByteArray InstalledProjFolder()
{
    return {}; // the system's PROJ knows where its database is
}

QByteArray FolderPrefix(const QByteArray &folder)
{
    return folder.endsWith('/') ? folder : folder + '/';
}

EntryKind KindOf(const QByteArray &path)
{
    struct stat status;
    return ::stat(path.constData(), &status) == 0 ? KindOfMode(status.st_mode) : EntryKind::Missing;
}

FileAccess AccessOf(const char *name)
{
    // stat first: opening a device may have effects of its own (a tape rewinds).
    struct stat status;
    if (::stat(name, &status) != 0)
        return FileAccess::Missing;
    if (!S_ISREG(status.st_mode))
        return FileAccess::NotOrdinary;
    // Then the file itself, in case the name changed meanwhile: O_NONBLOCK opens a FIFO at once.
    const int file = ::open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0) // unreadable: GDAL's own open fails on it as well
        return FileAccess::Ordinary;
    const bool ordinary
        = ::fstat(file, &status) == 0 && S_ISREG(status.st_mode) && !IsKernelFileSystem(file);
    ::close(file);
    return ordinary ? FileAccess::Ordinary : FileAccess::NotOrdinary;
}

bool NamesAnotherMachine(const char *)
{
    return false;
}

bool NameIsTaken(const QByteArray &path)
{
    struct stat status;
    return ::lstat(path.constData(), &status) == 0;
}

QByteArray HeadOf(const QByteArray &path, int bytes)
{
    // O_NONBLOCK makes opening a FIFO that has no writer return at once instead of waiting for
    // one.
    const int file = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0)
        return {};
    QByteArray head(bytes, 0);
    const ssize_t got = ::pread(file, head.data(), size_t(bytes), 0);
    ::close(file);
    // A failed read gives -1 and an empty file 0; both leave the head empty, and a short file
    // keeps only the bytes it has.
    head.truncate(got > 0 ? qsizetype(got) : 0);
    return head;
}

bool ListFolder(const QByteArray &folder, const FolderEntryCallback &entry)
{
    const std::unique_ptr<DIR, int (*)(DIR *)> listing(::opendir(folder.constData()), ::closedir);
    if (!listing)
        return false;
    const int folderFd = ::dirfd(listing.get());
    while (const dirent *found = ::readdir(listing.get())) {
        const char *name = found->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        // Most file systems tell the kind in the listing; links and the rest need a look.
        EntryKind kind = EntryKind::Missing;
        // When fstatat fails, as on a dangling link, kind stays Missing and the entry is still
        // reported.
        if (found->d_type == DT_REG)
            kind = EntryKind::Regular;
        else if (found->d_type == DT_DIR)
            kind = EntryKind::Folder;
        else if (struct stat status; ::fstatat(folderFd, name, &status, 0) == 0)
            kind = KindOfMode(status.st_mode);
        entry(name, std::strlen(name), kind);
    }
    return true;
}
