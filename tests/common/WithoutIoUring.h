#pragma once

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

#include <cerrno>
#include <cstddef>
#include <functional>
#include <thread>

// Runs the work on a thread of its own to which the kernel refuses io_uring, as an older kernel
// or a container's policy does, so that reads meant for a ring take the other way. The refusal is
// a seccomp filter: it holds for that thread alone and ends with it. False when the filter could
// not be set, and the work did not run.
inline bool RunWithoutIoUring(const std::function<void()> &work)
{
    bool refused = false;
    std::thread thread([&] {
        sock_filter filter[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_io_uring_setup, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (ENOSYS & SECCOMP_RET_DATA)),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
        const sock_fprog program { sizeof filter / sizeof filter[0], filter };
        // Without new privileges a thread may filter its own system calls without being root.
        refused = prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0
            && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
        if (refused)
            work();
    });
    thread.join();
    return refused;
}
