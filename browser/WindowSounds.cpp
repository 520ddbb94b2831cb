/*
 * Compares only the minimised flag of the two states, so going from maximised to full screen gives
 * nullptr.
 */
#include "browser/WindowSounds.h"

const char *SoundForStateChange(Qt::WindowStates before, Qt::WindowStates after)
{
    const bool wasMinimized = before.testFlag(Qt::WindowMinimized);
    const bool isMinimized = after.testFlag(Qt::WindowMinimized);
    if (!wasMinimized && isMinimized)
        return "window-minimized";
    if (wasMinimized && !isMinimized)
        return "window-unminimized";
    return nullptr;
}
