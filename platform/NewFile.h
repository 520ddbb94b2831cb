#pragma once

#include <QString>
#include <QTemporaryFile>

// A file written whole before it is seen: the bytes go to a hidden temporary file in the target's
// folder, and commit() gives it the target's name in one step. Until then, and when anything
// fails, nothing is left behind: the temporary file goes with this object. Without replace, an
// existing target is never touched: the rename itself refuses it, so no other program can slip a
// file in between a check and the move.
class NewFile
{
public:
    explicit NewFile(QString target);

    // False when the temporary file cannot be made (a missing or read-only folder); error() says
    // why.
    bool open();
    QFileDevice &device() { return m_temporary; }

    // Flushes and closes the file and moves it to the target's name, replacing a file of that
    // name only when replace is set. False, with the temporary file removed, when a write or the
    // move failed: the target's name is then as it was.
    bool commit(bool replace);
    const QString &error() const { return m_error; }

private:
    QString m_target;
    QTemporaryFile m_temporary;
    QString m_error;
};
