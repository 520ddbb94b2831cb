#pragma once

#include <QtGlobal>

// Counts the heap bytes in use while a piece of code runs. The benchmark executables that link
// PeakMemory.cpp route every malloc, realloc and free of the process (Qt's and the standard
// library's included) through a counter, so the peak covers all that the measured code
// allocates, the QImage pixels as much as a std::vector.
class PeakMemory
{
public:
    PeakMemory(); // starts counting from the bytes in use now
    ~PeakMemory();
    PeakMemory(const PeakMemory &) = delete;
    PeakMemory &operator=(const PeakMemory &) = delete;

    // The most bytes in use at any moment since the start, beyond those in use at the start.
    qint64 peakExtraBytes() const;
};

// The peak extra heap bytes of one call of f.
template <typename F> qint64 PeakExtraBytesOf(F &&f)
{
    const PeakMemory peak;
    f();
    return peak.peakExtraBytes();
}
