#pragma once

#include "tests/common/AsNobody.h"
#include "tests/common/BrowserDriver.h"
#include "tests/common/SettingsSandbox.h"
#include "tests/common/TerrainFolders.h"

#include "tests/common/MessageBoxAnswerer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

// Entries that are not what their names say, made for the tests of how the browser and the viewer
// meet them, and the fixture those tests share.

enum class Kind {
    NamedPipe,
    Socket,
    LinkToDevice,
    DeviceNode,
    Folder,
    LinkToItself,
    DanglingLink,
    SparseHuge,
    Vanished,
    Unreadable,
};

Q_DECLARE_METATYPE(Kind)

inline QByteArray Name(const QString &path)
{
    return QFile::encodeName(path);
}

// Makes the entry; false with a reason when this system does not allow it.
inline bool Make(Kind kind, const QString &path, QString &why)
{
    switch (kind) {
    case Kind::NamedPipe:
        return ::mkfifo(Name(path).constData(), 0644) == 0;
    case Kind::Socket: {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const QByteArray name = Name(path);
        if (size_t(name.size()) >= sizeof address.sun_path)
            return false;
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const bool bound = fd >= 0
            && ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0
            && ::listen(fd, 1) == 0;
        // The socket file stays once the socket is closed.
        ::close(fd);
        return bound;
    }
    case Kind::LinkToDevice:
        // Random bytes: any that were read would show in the picture.
        return QFile::link("/dev/urandom", path);
    case Kind::DeviceNode:
        if (::mknod(Name(path).constData(), S_IFCHR | 0644, makedev(1, 9)) != 0) {
            why = QStringLiteral("mknod is refused here (it needs root)");
            return false;
        }
        return true;
    case Kind::Folder:
        return QDir().mkpath(path)
            && fixtures::WriteFile(path + "/inside.ter", fixtures::UniformTerrain(200));
    case Kind::LinkToItself:
        return QFile::link(path, path);
    case Kind::DanglingLink:
        return QFile::link(path + ".gone", path);
    case Kind::SparseHuge: {
        // 8 GiB that take no space on disk; as a terrain, with a header claiming 65535 × 65535
        // points.
        QFile file(path);
        const QByteArray header = path.endsWith(".ter") ? fixtures::TerrainBytes(
                                      65535, 65535, [](int, int) { return 0; }, 0)
                                                        : QByteArray();
        return file.open(QIODevice::WriteOnly) && file.write(header) == header.size()
            && file.resize(qint64(8) << 30);
    }
    case Kind::Vanished:
        return true;
    case Kind::Unreadable:
        break;
    }
    return false;
}

// Keeps a test from blocking for ever on a named pipe: after a generous time it opens the pipe
// for writing, which ends any open or read waiting on it, and notes that it had to.
class PipeWatchdog
{
public:
    explicit PipeWatchdog(const QString &pipe)
        : m_thread([this, name = Name(pipe)] { watch(name); })
    {
    }
    ~PipeWatchdog()
    {
        m_done = true;
        m_thread.join();
    }
    bool rescued() const { return m_rescued; }

private:
    void watch(const QByteArray &name)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!m_done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (std::chrono::steady_clock::now() < deadline)
                continue;
            // Opening for writing without blocking succeeds only while a reader holds the pipe.
            const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                m_rescued = true;
                ::close(fd);
            }
        }
    }

    std::atomic<bool> m_done = false;
    std::atomic<bool> m_rescued = false;
    std::thread m_thread;
};

// Takes away the right to read a file or folder. Root reads whatever the permission bits say,
// so as root the thread's file-system user becomes "nobody" too, which drops root's override.
class ReadRightTaken
{
public:
    explicit ReadRightTaken(const QString &path)
        : m_path(path)
    {
        ::chmod(Name(path).constData(), 0);
        m_user = std::make_unique<AsNobody>();
    }
    ~ReadRightTaken()
    {
        m_user.reset();
        ::chmod(Name(m_path).constData(), 0755);
    }
    // Whether reading is refused now, as the test needs.
    bool effective() const
    {
        const int fd = ::open(Name(m_path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
        return fd < 0;
    }

private:
    QString m_path;
    std::unique_ptr<AsNobody> m_user;
};

// The settings, the folder and the message boxes of the strange-file tests. A test class takes
// this on and calls its start and end functions from its own init slots.
class StrangeFilesSandbox
{
protected:
    std::unique_ptr<SettingsSandbox> config;
    std::unique_ptr<QTemporaryDir> files;
    QList<MessageBoxRequest> boxes;
    std::unique_ptr<MessageBoxAnswerer> answerer;

    // A folder with a.ter (level 50), z.raw (level 70) and whatever the test adds.
    QString Folder()
    {
        return fixtures::MakeFolder(files->filePath("f"),
            { { "a.ter", fixtures::UniformTerrain(50) }, { "z.raw", fixtures::UniformRaw(70) } });
    }

    // The picture of a file that cannot be read, viewed from the browser in a folder of its own:
    // an empty terrain file, or a raw heightmap of level 0 throughout (the black that a raw file
    // that cannot be read draws; an empty one would not be listed).
    QImage UnreadableView(Browser &browser, const QString &extension)
    {
        const QString folder = files->filePath("unreadable" + extension);
        const QString path = folder + "/reference" + extension;
        if (!QDir().mkpath(folder)
            || !fixtures::WriteFile(
                path, extension == ".ter" ? QByteArray() : fixtures::UniformRaw(0)))
            qFatal("cannot write the reference file");
        if (!browser.list(folder, 1))
            qFatal("the reference file's folder was never listed");
        return browser.view(path);
    }

    static int UnreadableLevel(const QString &extension) { return extension == ".ter" ? 128 : 0; }

    void startTestCase()
    {
        config = std::make_unique<SettingsSandbox>();
        QVERIFY(config->isValid());
    }

    void startTest()
    {
        // Each browser starts as at the first start: none of them writes its settings on closing.
        config.reset();
        config = std::make_unique<SettingsSandbox>();
        QVERIFY(config->isValid());
        files = std::make_unique<QTemporaryDir>();
        QVERIFY(files->isValid());
        // Open to all, so that a test that reads as "nobody" is refused only what it takes away.
        QVERIFY(QFile::setPermissions(files->path(), QFile::Permissions(0x7755)));
        boxes.clear();
        answerer = std::make_unique<MessageBoxAnswerer>([this](const MessageBoxRequest &request) {
            boxes.append(request);
            return QMessageBox::Ok;
        });
    }

    void endTest()
    {
        answerer.reset();
        files.reset();
    }
};
