#include "PieceReads.h"

#include <liburing.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <unistd.h>

namespace {

constexpr size_t RingEntries = 64;

// This thread's io_uring, set up on its first use. A kernel may refuse one (too old, or
// forbidden to this process); the reads then all go through pread.
class Ring
{
public:
    Ring() { m_usable = io_uring_queue_init(RingEntries, &m_ring, 0) == 0; }
    ~Ring() { close(); }
    Ring(const Ring &) = delete;
    Ring &operator=(const Ring &) = delete;

    static Ring &ofThisThread()
    {
        thread_local Ring ring;
        return ring;
    }

    // Reads up to RingEntries pieces and stores how many bytes each delivered. Every read that
    // went to the kernel has completed when this returns. A ring that fails is closed for good.
    void read(int fd, std::span<const FilePiece> pieces, std::int64_t *delivered)
    {
        if (!m_usable)
            return;
        for (size_t i = 0; i < pieces.size(); ++i) {
            io_uring_sqe *entry = io_uring_get_sqe(&m_ring);
            io_uring_prep_read(entry, fd, pieces[i].buffer, unsigned(pieces[i].size),
                std::uint64_t(pieces[i].offset));
            io_uring_sqe_set_data64(entry, i);
        }
        int submitted = 0;
        do
            submitted = io_uring_submit(&m_ring);
        while (submitted == -EINTR);
        // The kernel writes into the pieces' buffers until each read completes, so all that it
        // took must be waited for, even when some of it failed.
        for (int reaped = 0; reaped < submitted;) {
            io_uring_cqe *completion = nullptr;
            const int error = io_uring_wait_cqe(&m_ring, &completion);
            if (error == -EINTR)
                continue;
            if (error < 0) {
                close();
                return;
            }
            delivered[completion->user_data] = std::max(completion->res, 0);
            io_uring_cqe_seen(&m_ring, completion);
            ++reaped;
        }
        // Reads left in the submission queue would run later, into buffers that are gone.
        if (submitted != int(pieces.size()))
            close();
    }

private:
    void close()
    {
        if (m_usable)
            io_uring_queue_exit(&m_ring);
        m_usable = false;
    }

    io_uring m_ring {};
    bool m_usable = false;
};

// Reads what is left of a piece after its first `delivered` bytes, and zeroes what the file does
// not hold.
void ReadRestZeroFilled(int fd, const FilePiece &piece, std::int64_t delivered)
{
    std::int64_t filled = std::clamp<std::int64_t>(delivered, 0, piece.size);
    while (fd >= 0 && filled < piece.size) {
        const ssize_t got = ::pread(
            fd, piece.buffer + filled, size_t(piece.size - filled), piece.offset + filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        filled += got;
    }
    // A piece of no bytes may have no buffer at all (a grid of no points a row).
    if (filled < piece.size)
        std::memset(piece.buffer + filled, 0, size_t(piece.size - filled));
}

} // namespace

void ReadPiecesZeroFilled(int fd, std::span<const FilePiece> pieces)
{
    std::array<std::int64_t, RingEntries> delivered {};
    for (size_t first = 0; first < pieces.size(); first += RingEntries) {
        const auto batch = pieces.subspan(first, std::min(RingEntries, pieces.size() - first));
        delivered.fill(0);
        // One piece costs one call either way.
        if (fd >= 0 && batch.size() > 1)
            Ring::ofThisThread().read(fd, batch, delivered.data());
        for (size_t i = 0; i < batch.size(); ++i)
            ReadRestZeroFilled(fd, batch[i], delivered[i]);
    }
}
