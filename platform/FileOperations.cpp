#include "platform/FileOperations.h"

#include "platform/SystemPaths.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// renameat2 came to glibc in 2.28; before that only the system call has it.
int renameNoReplace(const char *from, const char *to)
{
#if defined(RENAME_NOREPLACE)
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
#else
    const unsigned noReplace = 1; // RENAME_NOREPLACE of <linux/fs.h>
    return int(::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, noReplace));
#endif
}

bool hasRefusedChar(const QString &path)
{
    static const QString refused = QStringLiteral(":*?\"<>|");
    for (QChar c : FileNamePart(path)) {
        if (refused.contains(c))
            return true;
    }
    return false;
}

} // namespace

bool DeleteTerrainFile(const QString &path)
{
    // unlink refuses folders (EISDIR), so a folder is never taken for a file.
    return ::unlink(QFile::encodeName(path).constData()) == 0;
}

bool MoveFileNoReplace(const QString &from, const QString &to)
{
    if (hasRefusedChar(to))
        return false;
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (renameNoReplace(source.constData(), target.constData()) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;

    // Some file systems (older NFS, some FUSE ones) lack the no-replace rename. A hard link
    // is refused with EEXIST when the new name is taken, so it gives the same guarantee.
    if (::link(source.constData(), target.constData()) != 0)
        return false;
    if (::unlink(source.constData()) != 0) {
        ::unlink(target.constData()); // undo, so that only the old name is left
        return false;
    }
    return true;
}

QString WindowsNameToPath(const QString &typed)
{
    QString path = typed;
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}
