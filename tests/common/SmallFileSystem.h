#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#endif

// A real file system of a few hundred KiB (a tmpfs) mounted on a temporary folder while this
// lives, so that writes meet a full disk as the system reports it. Mounting takes root, or the
// right to mount, on Linux: where that fails, mounted() is false and whyNot() says why, for the
// test to skip with.
class SmallFileSystem
{
public:
    explicit SmallFileSystem(int kibibytes)
    {
#ifdef Q_OS_LINUX
        if (!m_folder.isValid()) {
            m_whyNot = QStringLiteral("no temporary folder to mount it on");
            return;
        }
        const QByteArray options = "size=" + QByteArray::number(kibibytes) + "k,mode=0755";
        m_mounted = ::mount("tmpfs", QFile::encodeName(m_folder.path()).constData(), "tmpfs", 0,
                        options.constData())
            == 0;
        if (!m_mounted)
            m_whyNot = QStringLiteral("a tmpfs cannot be mounted here (%1); run as root to test a "
                                      "full disk")
                           .arg(QString::fromLocal8Bit(std::strerror(errno)));
#else
        Q_UNUSED(kibibytes);
        m_whyNot = QStringLiteral("a full disk is tested on Linux alone");
#endif
    }
    ~SmallFileSystem()
    {
#ifdef Q_OS_LINUX
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder.path()).constData(), MNT_DETACH);
#endif
    }
    SmallFileSystem(const SmallFileSystem &) = delete;
    SmallFileSystem &operator=(const SmallFileSystem &) = delete;

    bool mounted() const
    {
        return m_mounted;
    }
    const QString &whyNot() const
    {
        return m_whyNot;
    }
    QString filePath(const QString &name) const
    {
        return m_folder.filePath(name);
    }

    // Takes up all its room but about `bytes` (a tmpfs frees whole pages of 4 KiB) with a file of
    // its own; false when that cannot be written.
    bool fillLeaving(qint64 bytes) const
    {
        QFile filler(m_folder.filePath(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(64 * 1024, 'x');
        while (filler.write(block) == block.size()) { }
        // Written up to the last page (a short write), then given back the bytes asked for.
        const qint64 full = filler.size();
        return full > bytes && filler.resize(full - bytes);
    }

private:
    QTemporaryDir m_folder;
    bool m_mounted = false;
    QString m_whyNot;
};
