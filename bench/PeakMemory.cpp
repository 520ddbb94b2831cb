/*
 * Replaces the process's malloc family with wrappers that call glibc's allocator and, while a
 * PeakMemory object lives, keep a running total of heap bytes and its highest value. Allocations
 * add a block's usable size and releases subtract it. The totals are atomics shared by the whole
 * process and reset by the constructor, so measurements must not overlap.
 */
#include "PeakMemory.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <malloc.h>

// glibc's own allocator under its internal names; the functions below wrap it.
extern "C" {
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *pointer, size_t size);
void *__libc_memalign(size_t alignment, size_t size);
void __libc_free(void *pointer);
}

namespace {

std::atomic<bool> counting { false };
std::atomic<qint64> inUse { 0 };
std::atomic<qint64> peak { 0 };

void Allocated(void *pointer)
{
    if (!pointer || !counting.load(std::memory_order_relaxed))
        return;
    // The usable size can exceed the request, but Freeing can read it back from the pointer alone,
    // so the two amounts cancel.
    const auto size = qint64(malloc_usable_size(pointer));
    const qint64 now = inUse.fetch_add(size) + size;
    qint64 highest = peak.load();
    // A failed exchange reloads highest, so the loop also ends when another thread has stored a
    // peak at least as high.
    while (now > highest && !peak.compare_exchange_weak(highest, now)) { }
}

void Freeing(void *pointer)
{
    // Blocks from before the start count too: freeing 100 old bytes and then allocating 60 leaves
    // inUse at -40 and peak at 0.
    if (pointer && counting.load(std::memory_order_relaxed))
        inUse.fetch_sub(qint64(malloc_usable_size(pointer)));
}

} // namespace

PeakMemory::PeakMemory()
{
    inUse = 0;
    peak = 0;
    // Switched on last, so that no allocation is counted before both totals are zero.
    counting = true;
}

PeakMemory::~PeakMemory()
{
    counting = false;
}

qint64 PeakMemory::peakExtraBytes() const
{
    return peak.load();
}

extern "C" {

void *malloc(size_t size) noexcept
{
    void *pointer = __libc_malloc(size);
    Allocated(pointer);
    return pointer;
}

void *calloc(size_t count, size_t size) noexcept
{
    void *pointer = __libc_calloc(count, size);
    Allocated(pointer);
    return pointer;
}

void *realloc(void *old, size_t size) noexcept
{
    // The old block's size must be read before the call, which may release it.
    Freeing(old);
    void *pointer = __libc_realloc(old, size);
    // A failed realloc keeps the old block.
    Allocated(pointer ? pointer : (size ? old : nullptr));
    return pointer;
}

void free(void *pointer) noexcept
{
    Freeing(pointer);
    __libc_free(pointer);
}

void *memalign(size_t alignment, size_t size) noexcept
{
    void *pointer = __libc_memalign(alignment, size);
    Allocated(pointer);
    return pointer;
}

void *aligned_alloc(size_t alignment, size_t size) noexcept
{
    return memalign(alignment, size);
}

int posix_memalign(void **result, size_t alignment, size_t size) noexcept
{
    void *pointer = memalign(alignment, size);
    if (!pointer)
        return ENOMEM;
    *result = pointer;
    return 0;
}

} // extern "C"
