#pragma once

#include <QtGlobal>

// Whether a process of the id is running now, whoever runs it: another user's process, which
// this one may not signal, runs too. An id that no process can have runs nowhere.
bool ProcessIsRunning(qint64 pid);
