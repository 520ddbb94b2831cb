#pragma once

#include <QString>

#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

// A file held in memory (memfd) that the rasterisers open by path, as they open a user's file:
// no disk, no temporary folder to clean up, one per fuzzer process.
class MemoryFile
{
public:
    MemoryFile()
        : m_fd(memfd_create("terrain", MFD_CLOEXEC))
    {
        if (m_fd < 0)
            std::abort();
        m_path = QStringLiteral("/proc/self/fd/%1").arg(m_fd);
    }
    ~MemoryFile() { ::close(m_fd); }
    MemoryFile(const MemoryFile &) = delete;
    MemoryFile &operator=(const MemoryFile &) = delete;

    // Replaces the whole content.
    void write(const uint8_t *data, size_t size)
    {
        if (::ftruncate(m_fd, 0) != 0)
            std::abort();
        for (size_t done = 0; done < size;) {
            const ssize_t written = ::pwrite(m_fd, data + done, size - done, off_t(done));
            if (written <= 0)
                std::abort();
            done += size_t(written);
        }
    }

    const QString &path() const { return m_path; }

private:
    int m_fd;
    QString m_path;
};
