/*
 * Plays a system sound for the two window events it knows and stays silent for other names; no
 * state is kept between calls.
 */
#include "platform/EventSounds.h"

#include <windows.h>

#include <mmsystem.h>

#include <cstring>

EventSounds::EventSounds() = default;
EventSounds::~EventSounds() = default;

// The desktop's names map onto the system's own sound events.
void EventSounds::Play(const char *eventId)
{
    const wchar_t *alias = std::strcmp(eventId, "window-minimized") == 0 ? L"Minimize"
        : std::strcmp(eventId, "window-unminimized") == 0                ? L"RestoreUp"
                                                                         : nullptr;
    // SND_NODEFAULT prevents a default beep, and SND_ASYNC returns at once.
    if (alias)
        ::PlaySoundW(alias, nullptr, SND_ALIAS | SND_ASYNC | SND_NODEFAULT);
}
