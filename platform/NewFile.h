#pragma once

#include <QSaveFile>
#include <QString>
#include <QTemporaryFile>

// A file written whole before it is seen: the bytes go to a temporary file in the target's
// folder, and commit() gives it the target's name in one step. Until then, and when anything
// fails, nothing is left behind: the temporary file goes with this object. Without replace, an
// existing target is never touched: the rename itself refuses it, so that no other program can
// slip a file in between a check and the move. With replace, a file of the target's name is
// replaced at once, never written over in place.
class NewFile
{
public:
    NewFile(QString target, bool replace);

    // False when the temporary file cannot be made (a missing or read-only folder); error() says
    // why.
    bool open();
    QFileDevice &device();

    // Writes out what is buffered and moves the file to the target's name. False, with the
    // temporary file removed, when a write or the move failed: the target's name is then as it
    // was.
    bool commit();
    const QString &error() const { return m_error; }

    // "<target> could not be written: <reason>".
    QString writeFailed(const QString &reason) const;
    // The system's reason the last write to device() failed: errno's where Qt lost it (a full
    // disk), else the device's own. Clear errno (ClearSystemWriteError) before the writes.
    QString failedWriteReason();

private:
    // Writes what the system holds of the file onto the disk; false, with errno set, on failure.
    static bool SyncToDisk(QFileDevice &file);

    QString m_target;
    bool m_replace;
    QTemporaryFile m_new;
    QSaveFile m_replacement;
    QString m_error;
};
