#include "NewFile.h"

#include "FileOperations.h"

#include <QFileInfo>

#include <filesystem>
#include <system_error>

NewFile::NewFile(QString target)
    : m_target(std::move(target))
{
    const QFileInfo where(m_target);
    // Hidden on Linux, and in the same folder so that the move is a rename.
    m_temporary.setFileTemplate(
        where.absolutePath() + QStringLiteral("/.") + where.fileName() + QStringLiteral(".XXXXXX.part"));
}

bool NewFile::open()
{
    if (m_temporary.open())
        return true;
    m_error = QStringLiteral("%1 cannot be written: %2")
                  .arg(QFileInfo(m_target).absolutePath(), m_temporary.errorString());
    return false;
}

bool NewFile::commit(bool replace)
{
    if (!m_temporary.isOpen()) {
        m_error = QStringLiteral("The file was not written.");
        return false;
    }
    // A new file is readable by all, as one the user saves elsewhere, not the temporary file's
    // owner alone.
    m_temporary.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner
        | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    const bool written = m_temporary.flush() && m_temporary.error() == QFileDevice::NoError;
    const QString writeError = m_temporary.errorString();
    m_temporary.close();
    if (!written) {
        m_error = QStringLiteral("%1 could not be written: %2").arg(m_target, writeError);
        return false;
    }
    const QString temporary = m_temporary.fileName();
    bool moved = false;
    if (replace) {
        std::error_code failure;
        std::filesystem::rename(
            std::filesystem::path(temporary.toStdU16String()),
            std::filesystem::path(m_target.toStdU16String()), failure);
        moved = !failure;
    } else {
        moved = MoveFileNoReplace(temporary, m_target);
    }
    if (!moved) {
        m_error = QFileInfo::exists(m_target) && !replace
            ? QStringLiteral("%1 already exists.").arg(m_target)
            : QStringLiteral("%1 could not be written.").arg(m_target);
        return false;
    }
    // The temporary name is gone: nothing for the destructor to remove.
    m_temporary.setAutoRemove(false);
    return true;
}
