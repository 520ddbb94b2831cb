#include "platform/ProcessAlive.h"

#include <cerrno>
#include <limits>
#include <signal.h>

bool ProcessIsRunning(qint64 pid)
{
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return false;
    // Signal 0 is checked, never sent: EPERM answers for a process of another user.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}
