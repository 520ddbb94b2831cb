/*
 * Keeps one libcanberra context for the object's life; without a context the pointer stays null
 * and Play does nothing.
 */
#include "platform/EventSounds.h"

#include <canberra.h>

EventSounds::EventSounds()
{
    if (ca_context_create(&m_context) != CA_SUCCESS)
        m_context = nullptr;
    else
        ca_context_change_props(m_context, CA_PROP_APPLICATION_NAME, "Orvanel", nullptr);
}

EventSounds::~EventSounds()
{
    if (m_context)
        ca_context_destroy(m_context);
}

void EventSounds::Play(const char *eventId)
{
    // The final nullptr ends the property list.
    if (m_context)
        ca_context_play(m_context, 0, CA_PROP_EVENT_ID, eventId, nullptr);
}
