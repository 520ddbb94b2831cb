#include "platform/RegStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSaveFile>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString FileName = QStringLiteral("registry.reg");

// An advisory lock on the lock file, held until the object goes.
class FileLock
{
public:
    enum class Mode { Shared, Exclusive };

    FileLock(const QString &path, Mode mode)
    {
        const QByteArray name = QFile::encodeName(path);
        m_fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        // A reader in a folder it cannot write still reads: files are only ever replaced whole.
        if (m_fd < 0 && mode == Mode::Shared)
            m_fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        if (m_fd >= 0 && !lock(mode)) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~FileLock()
    {
        if (m_fd >= 0)
            ::close(m_fd); // releases the lock
    }
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    bool isLocked() const { return m_fd >= 0; }

    bool lock(Mode mode)
    {
        int result;
        do
            result = ::flock(m_fd, mode == Mode::Shared ? LOCK_SH : LOCK_EX);
        while (result < 0 && errno == EINTR);
        return result == 0;
    }

private:
    int m_fd = -1;
};

QMutex noticeMutex;
QString damagedNotice;

std::atomic<int> rewrites = 0;
std::atomic<int> fileSyncs = 0;
std::atomic<int> folderSyncs = 0;

QString lockPath()
{
    return RegStore::FilePath() + QStringLiteral(".lock");
}

enum class FileState { Missing, Unreadable, Damaged, Parsed };

struct Loaded
{
    FileState state = FileState::Missing;
    RegDocument document;
};

Loaded load(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        return { FileState::Unreadable, {} };
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return { FileState::Unreadable, {} };
    std::optional<RegDocument> document = ParseRegText(bytes);
    if (!document)
        return { FileState::Damaged, {} };
    return { FileState::Parsed, std::move(*document) };
}

// Keeps a damaged file beside under a name of its own; the caller holds the exclusive lock.
bool moveAside(const QString &path)
{
    const QString base = path + QStringLiteral(".damaged-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = base;
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = base + u'-' + QString::number(n);
    if (!QFile::rename(path, target)) // never replaces an existing file
        return false;
    QMutexLocker locker(&noticeMutex);
    damagedNotice = target;
    return true;
}

bool makeFolder(const QString &folder)
{
    const QFileInfo info(folder);
    if (!info.dir().exists() && !QDir().mkpath(info.path()))
        return false;
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) == 0)
        return true;
    return errno == EEXIST && QFileInfo(folder).isDir();
}

// The rename only lasts through a power cut once the folder's entry is on disk too. A failure here
// cannot be undone (the file is already replaced), so it is not reported.
void syncFolder(const QString &folder)
{
    const int fd
        = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        if (::fsync(fd) == 0)
            ++folderSyncs;
        ::close(fd);
    }
}

bool save(const QString &path, const QByteArray &text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (::fchmod(file.handle(), 0600) != 0 || file.write(text) != text.size() || !file.flush()
        || ::fsync(file.handle()) != 0) {
        file.cancelWriting();
        return false;
    }
    ++fileSyncs;
    if (!file.commit())
        return false;
    ++rewrites;
    syncFolder(QFileInfo(path).path());
    return true;
}

} // namespace

namespace RegStore {

QString FolderPath()
{
    // Only an absolute path counts; a relative one is to be ignored.
    QString home = QFile::decodeName(qgetenv("XDG_CONFIG_HOME"));
    if (home.isEmpty() || QDir::isRelativePath(home))
        home = QDir::homePath() + QStringLiteral("/.config");
    return home + QStringLiteral("/Orvanel");
}

QString FilePath()
{
    return FolderPath() + u'/' + FileName;
}

RegDocument Read()
{
    if (!QFileInfo(FolderPath()).isDir())
        return {};
    FileLock lock(lockPath(), FileLock::Mode::Shared);
    Loaded loaded = load(FilePath());
    if (loaded.state == FileState::Damaged && lock.isLocked()
        && lock.lock(FileLock::Mode::Exclusive)) {
        // Another copy may have moved it aside and written a new one meanwhile.
        loaded = load(FilePath());
        if (loaded.state == FileState::Damaged)
            moveAside(FilePath());
    }
    return loaded.state == FileState::Parsed ? std::move(loaded.document) : RegDocument {};
}

bool Update(const std::function<bool(RegDocument &)> &change)
{
    if (!makeFolder(FolderPath()))
        return false;
    FileLock lock(lockPath(), FileLock::Mode::Exclusive);
    if (!lock.isLocked())
        return false;
    Loaded loaded = load(FilePath());
    switch (loaded.state) {
    case FileState::Unreadable:
        return false; // what cannot be read cannot be kept
    case FileState::Damaged:
        if (!moveAside(FilePath()))
            return false;
        break;
    case FileState::Missing:
    case FileState::Parsed:
        break;
    }
    if (!change(loaded.document))
        return true;
    return save(FilePath(), RegText(loaded.document));
}

QString TakeDamagedNotice()
{
    QMutexLocker locker(&noticeMutex);
    return std::exchange(damagedNotice, QString());
}

DiskWrites DiskWritesSoFar()
{
    return { rewrites, fileSyncs, folderSyncs };
}

} // namespace RegStore
