#pragma once

#include <sys/fsuid.h>
#include <unistd.h>

// Root reads and writes whatever the permission bits say. While this lives, a root thread's file
// accesses are checked as the user "nobody" instead, so that the bits bind as they do for an
// ordinary user; for any other user it changes nothing.
class AsNobody
{
public:
    AsNobody()
    {
        if (::geteuid() == 0) {
            ::setfsuid(Nobody);
            // setfsuid answers the previous id: asked again, it tells whether the change took.
            m_dropped = ::setfsuid(Nobody) == int(Nobody);
        }
    }
    ~AsNobody()
    {
        if (m_dropped)
            ::setfsuid(0);
    }
    AsNobody(const AsNobody &) = delete;
    AsNobody &operator=(const AsNobody &) = delete;

private:
    static constexpr uid_t Nobody = 65534;
    bool m_dropped = false;
};
