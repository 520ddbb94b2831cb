#include "NewFile.h"

#include "platform/SystemWriteError.h"

#include <QCoreApplication>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

NewFile::NewFile(QString target, bool replace)
    : m_target(std::move(target))
    , m_replace(replace)
    , m_replacement(m_target)
{
    const QFileInfo where(m_target);
    // Hidden on Linux, and in the same folder so that the move is a rename.
    m_new.setFileTemplate(where.absolutePath() + QStringLiteral("/.") + where.fileName()
        + QStringLiteral(".XXXXXX.part"));
}

QFileDevice &NewFile::device()
{
    return m_replace ? static_cast<QFileDevice &>(m_replacement) : m_new;
}

bool NewFile::open()
{
    if (m_replace ? m_replacement.open(QIODevice::WriteOnly) : m_new.open())
        return true;
    //: %1 is the folder's path, %2 the system's reason
    m_error = QCoreApplication::translate("NewFile", "%1 cannot be written: %2")
                  .arg(QFileInfo(m_target).absolutePath(), device().errorString());
    return false;
}

bool NewFile::SyncToDisk(QFileDevice &file)
{
#ifdef Q_OS_WIN
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(file.handle()));
    return handle != INVALID_HANDLE_VALUE && ::FlushFileBuffers(handle);
#else
    return ::fsync(file.handle()) == 0;
#endif
}

QString NewFile::writeFailed(const QString &reason) const
{
    //: %1 is the file's path, %2 the system's reason
    return QCoreApplication::translate("NewFile", "%1 could not be written: %2")
        .arg(m_target, reason);
}

QString NewFile::failedWriteReason()
{
    // Qt says "Unknown error" after a short write (a full disk); errno says why.
    const QString reason = SystemWriteError();
    return reason.isEmpty() ? device().errorString() : reason;
}

bool NewFile::commit()
{
    if (!device().isOpen()) {
        m_error = QCoreApplication::translate("NewFile", "The file was not written.");
        return false;
    }
    ClearSystemWriteError();
    // Every byte written out and on the disk before the file takes the target's name: Qt 6.4's
    // QSaveFile::commit() reports success when its last buffered bytes cannot be written (a full
    // disk), and a rename that reaches the disk before the data would leave an empty file in
    // the replaced one's place after a crash.
    if (!device().flush() || !SyncToDisk(device())) {
        m_error = writeFailed(failedWriteReason());
        if (m_replace)
            m_replacement.cancelWriting();
        return false;
    }
    if (m_replace) {
        // Replacing keeps the replaced file's permissions, and makes a new one as the user's
        // settings make files.
        if (m_replacement.commit())
            return true;
        m_error = writeFailed(failedWriteReason());
        return false;
    }
    // A new file is readable by all, as one the user saves elsewhere, not the temporary file's
    // owner alone.
    m_new.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
        | QFileDevice::ReadOther);
    // Qt's rename of its own temporary file never replaces one of the new name.
    if (m_new.rename(m_target)) {
        m_new.setAutoRemove(false);
        return true;
    }
    m_error = QFileInfo::exists(m_target)
        ? QCoreApplication::translate("NewFile", "%1 already exists.").arg(m_target)
        : writeFailed(m_new.errorString());
    return false;
}
