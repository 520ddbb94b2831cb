#pragma once

struct ca_context;

// Plays the desktop's event sounds (the freedesktop sound theme's names, such as
// "window-minimized"). Where there is no sound system nothing is heard and nothing fails.
class EventSounds
{
public:
    EventSounds();
    ~EventSounds();
    EventSounds(const EventSounds &) = delete;
    EventSounds &operator=(const EventSounds &) = delete;

    // Starts the sound and returns at once.
    void Play(const char *eventId);

private:
    ca_context *m_context = nullptr;
};
