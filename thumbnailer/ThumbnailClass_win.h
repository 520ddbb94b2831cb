#pragma once

#include <windows.h>

// The COM class of Orvanel's .ter thumbnails. The installer registers the same class: its build
// reads the text from here.
inline constexpr wchar_t ThumbnailClassText[] = L"{41b1f747-353e-401d-aa86-a084ec4d8911}";

inline CLSID ThumbnailClass()
{
    CLSID id {};
    ::CLSIDFromString(ThumbnailClassText, &id);
    return id;
}
