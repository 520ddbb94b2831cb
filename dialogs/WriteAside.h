#pragma once

#include <QString>

#include <functional>

class QWidget;

// Told how much of the work is done, of how much; answers false once the user has asked it to
// stop.
using WorkProgress = std::function<bool(qint64 done, qint64 total)>;

// Runs work that writes a file on a thread of its own and returns what it returned, the message
// loop running meanwhile. Work that takes longer than a moment shows the text over a progress
// bar with Cancel; the user's input reaches nothing else. Esc (at once, shown or not) or Cancel
// asks the work to stop, and the call still waits for it, so that what the work leaves behind on
// stopping (nothing, for a file written beside its target) is settled when it returns. The work
// must touch no widget and stop soon after its progress answers false.
bool WriteAside(
    std::function<bool(const WorkProgress &)> work, const QString &text, QWidget *parent);
