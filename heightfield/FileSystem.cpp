/*
 * Answers the heightfield code's questions about files through POSIX calls, on names in the
 * system's own encoding. GdalFileName makes such a name from a QString, and the other functions
 * take it as bytes. KindOf follows links with stat while NameIsTaken looks at the link itself with
 * lstat, so a dangling link is Missing to the first and taken to the second.
 */
#include "FileSystem.h"

#include <QFile>

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

EntryKind KindOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return EntryKind::Regular;
    return S_ISDIR(mode) ? EntryKind::Folder : EntryKind::Other;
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
