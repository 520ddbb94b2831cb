// Entries that are not what their names say, and files and folders that change between the
// listing and the drawing: none may block, hang or crash the browser or the viewer, and each is
// drawn as a file that cannot be read.

#include "tests/common/AsNobody.h"
#include "tests/common/TerrainFixtures.h"
#include "tests/reliability/BrowserDriver.h"

#include "controls/StatusPanels.h"
#include "dialogs/MessageBox.h"

#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace fixtures;

namespace {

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

} // namespace

Q_DECLARE_METATYPE(Kind)

namespace {

QByteArray Name(const QString &path)
{
    return QFile::encodeName(path);
}

// Makes the entry; false with a reason when this system does not allow it.
bool Make(Kind kind, const QString &path, QString &why)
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
        return QDir().mkpath(path) && WriteFile(path + "/inside.ter", UniformTerrain(200));
    case Kind::LinkToItself:
        return QFile::link(path, path);
    case Kind::DanglingLink:
        return QFile::link(path + ".gone", path);
    case Kind::SparseHuge: {
        // 8 GiB that take no space on disk; as a terrain, with a header claiming 65535 × 65535
        // points.
        QFile file(path);
        const QByteArray header = path.endsWith(".ter") ? TerrainBytes(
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

} // namespace

class TestStrangeFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir config;
    std::unique_ptr<QTemporaryDir> files;
    QList<MessageBoxRequest> boxes;

    // A folder with a.ter (level 50), z.raw (level 70) and whatever the test adds.
    QString Folder()
    {
        const QString folder = files->filePath("f");
        if (!QDir().mkpath(folder) || !WriteFile(folder + "/a.ter", UniformTerrain(50))
            || !WriteFile(folder + "/z.raw", UniformRaw(70)))
            qFatal("cannot write the fixture folder");
        return folder;
    }

    // The picture of a file that cannot be read, viewed from the browser in a folder of its own:
    // an empty terrain file, or a raw heightmap of level 0 throughout (the black that a raw file
    // that cannot be read draws; an empty one would not be listed).
    QImage UnreadableView(Browser &browser, const QString &extension)
    {
        const QString folder = files->filePath("unreadable" + extension);
        const QString path = folder + "/reference" + extension;
        if (!QDir().mkpath(folder)
            || !WriteFile(path, extension == ".ter" ? QByteArray() : UniformRaw(0)))
            qFatal("cannot write the reference file");
        if (!browser.list(folder, 1))
            qFatal("the reference file's folder was never listed");
        return browser.view(path);
    }

    static int UnreadableLevel(const QString &extension) { return extension == ".ter" ? 128 : 0; }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void strangeEntries_data();
    void strangeEntries();
    void changesAfterListing_data();
    void changesAfterListing();
    void folderGoneWhileListed_data();
    void folderGoneWhileListed();
};

void TestStrangeFiles::initTestCase()
{
    QVERIFY(config.isValid());
    qputenv("XDG_CONFIG_HOME", Name(config.path()));
}

void TestStrangeFiles::init()
{
    // Each browser starts as at the first start: none of them writes its settings on closing.
    QVERIFY(QDir(config.filePath("Orvanel")).removeRecursively());
    files = std::make_unique<QTemporaryDir>();
    QVERIFY(files->isValid());
    // Open to all, so that a test that reads as "nobody" is refused only what it takes away.
    QVERIFY(QFile::setPermissions(files->path(), QFile::Permissions(0x7755)));
    boxes.clear();
    SetMessageBoxAnswerer([this](const MessageBoxRequest &request) {
        boxes.append(request);
        return QMessageBox::Ok;
    });
}

void TestStrangeFiles::cleanup()
{
    SetMessageBoxAnswerer(nullptr);
    files.reset();
}

void TestStrangeFiles::strangeEntries_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("extension");
    const QList<std::pair<const char *, Kind>> kinds {
        { "named pipe", Kind::NamedPipe },
        { "socket", Kind::Socket },
        { "link to a device", Kind::LinkToDevice },
        { "device node", Kind::DeviceNode },
        { "folder", Kind::Folder },
        { "link to itself", Kind::LinkToItself },
        { "dangling link", Kind::DanglingLink },
        { "sparse 8 GiB claiming 65535 points", Kind::SparseHuge },
    };
    for (const auto &[name, kind] : kinds) {
        for (const QString extension : { ".ter", ".raw" })
            QTest::addRow("%s %s", name, qPrintable(extension)) << kind << extension;
    }
}

// Listed among ordinary files (a .raw only when it is a regular file of the raw size, which
// none of these is) and drawn as unreadable, in the grid and in the viewer.
void TestStrangeFiles::strangeEntries()
{
    QFETCH(Kind, kind);
    QFETCH(QString, extension);
    const QString folder = Folder();
    const QString strange = folder + "/m" + extension;
    QString why = QStringLiteral("this system cannot make it");
    if (!Make(kind, strange, why))
        QSKIP(qPrintable(why));
    std::unique_ptr<PipeWatchdog> watchdog;
    if (kind == Kind::NamedPipe)
        watchdog = std::make_unique<PipeWatchdog>(strange);

    auto browser = OpenBrowser();
    const bool listed = extension == ".ter";
    QStringList expected { folder + "/a.ter", folder + "/z.raw" };
    if (listed)
        expected.insert(1, strange);
    QVERIFY(browser->list(folder, int(expected.size())));
    QCOMPARE(browser->main.Files(), expected);
    QCOMPARE(UniformLevel(browser->main.Thumbnails().image(0)), 50);
    QCOMPARE(UniformLevel(browser->main.Thumbnails().image(int(expected.size()) - 1)), 70);
    if (listed)
        QCOMPARE(UniformLevel(browser->main.Thumbnails().image(1)), UnreadableLevel(extension));

    // The viewer opens only what the browser lists.
    if (listed) {
        const QImage view = browser->view(strange);
        QVERIFY(!view.isNull());
        QCOMPARE(view, UnreadableView(*browser, extension));
    }
    QVERIFY(!watchdog || !watchdog->rescued());
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.value(0).text));
}

void TestStrangeFiles::changesAfterListing_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("extension");
    const QList<std::pair<const char *, Kind>> kinds {
        { "vanishes", Kind::Vanished },
        { "loses its read permission", Kind::Unreadable },
        { "becomes a named pipe", Kind::NamedPipe },
        { "becomes a folder", Kind::Folder },
        { "becomes a link to a device", Kind::LinkToDevice },
    };
    for (const auto &[name, kind] : kinds) {
        for (const QString extension : { ".ter", ".raw" })
            QTest::addRow("%s %s", name, qPrintable(extension)) << kind << extension;
    }
}

// b is listed as an ordinary terrain, then changes while the load draws a, before b is drawn.
void TestStrangeFiles::changesAfterListing()
{
    QFETCH(Kind, kind);
    QFETCH(QString, extension);
    const QString folder = Folder();
    const QString changing = folder + "/b" + extension;
    QVERIFY(WriteFile(changing, extension == ".ter" ? UniformTerrain(90) : UniformRaw(90)));
    const QStringList expected { folder + "/a.ter", changing, folder + "/z.raw" };
    auto browser = OpenBrowser();
    QVERIFY(browser->list(folder, 3));
    QCOMPARE(UniformLevel(browser->main.Thumbnails().image(1)), 90);

    std::unique_ptr<ReadRightTaken> readRight;
    std::unique_ptr<PipeWatchdog> watchdog;
    bool changed = false;
    int drawnBefore = -1;
    QString why = QStringLiteral("this system cannot make it");
    QTimer::singleShot(0, &browser->main, [&] {
        drawnBefore = browser->main.Thumbnails().count();
        if (kind == Kind::Unreadable) {
            readRight = std::make_unique<ReadRightTaken>(changing);
            changed = readRight->effective();
            why = QStringLiteral("the right to read cannot be taken away here");
            return;
        }
        if (!QFile::remove(changing))
            return;
        changed = Make(kind, changing, why);
        if (kind == Kind::NamedPipe)
            watchdog = std::make_unique<PipeWatchdog>(changing);
    });
    browser->trigger("pmiRefresh");
    const QImage thumbnail = browser->main.Thumbnails().image(1);
    const QImage view = browser->view(changing);
    readRight.reset();
    QVERIFY(!view.isNull());
    if (!changed)
        QSKIP(qPrintable(why));

    QCOMPARE(drawnBefore, 1);
    QCOMPARE(browser->main.Files(), expected);
    QCOMPARE(browser->main.Thumbnails().count(), 3);
    QCOMPARE(UniformLevel(thumbnail), UnreadableLevel(extension));
    QCOMPARE(UniformLevel(browser->main.Thumbnails().image(2)), 70);
    QCOMPARE(view, UnreadableView(*browser, extension));
    QVERIFY(!watchdog || !watchdog->rescued());
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.value(0).text));
}

void TestStrangeFiles::folderGoneWhileListed_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::newRow("removed") << Kind::Vanished;
    QTest::newRow("no longer readable") << Kind::Unreadable;
    QTest::newRow("replaced by a named pipe") << Kind::NamedPipe;
}

// Refresh List on a folder that is gone or closed by now lists nothing and reports nothing.
void TestStrangeFiles::folderGoneWhileListed()
{
    QFETCH(Kind, kind);
    const QString folder = Folder();
    auto browser = OpenBrowser();
    QVERIFY(browser->list(folder, 2));

    std::unique_ptr<ReadRightTaken> readRight;
    std::unique_ptr<PipeWatchdog> watchdog;
    if (kind == Kind::Unreadable) {
        readRight = std::make_unique<ReadRightTaken>(folder);
        if (!readRight->effective())
            QSKIP("the right to read cannot be taken away here");
    } else {
        QVERIFY(QDir(folder).removeRecursively());
        QString why;
        if (kind == Kind::NamedPipe) {
            QVERIFY(Make(kind, folder, why));
            watchdog = std::make_unique<PipeWatchdog>(folder);
        }
    }
    browser->trigger("pmiRefresh");
    const QStringList listed = browser->main.Files();
    const int thumbnails = browser->main.Thumbnails().count();
    const QString count = browser->main.findChild<StatusPanels *>("sbrDirectory")->panelText(1);
    readRight.reset();

    QCOMPARE(listed, QStringList());
    QCOMPARE(thumbnails, 0);
    QCOMPARE(count, QString("0 Terrains"));
    QVERIFY(!watchdog || !watchdog->rescued());
    QVERIFY(boxes.isEmpty());
}

QTEST_MAIN(TestStrangeFiles)
#include "tst_strangefiles.moc"
