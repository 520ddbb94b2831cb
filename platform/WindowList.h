#pragma once

#include <QStringList>

#include <functional>

// The windows of the X display named by $DISPLAY and their titles, as the Windows desktop's
// window enumeration gives them: the whole window tree below each screen's root, so a client
// window is found both directly under the root (no window manager, or not mapped yet) and
// inside its window manager's frame. A window's title is its _NET_WM_NAME (UTF-8), else its
// WM_NAME (Latin-1); windows without a title are passed over. Without an X display (no $DISPLAY,
// Wayland only, the server unreachable) there are no windows.

// Calls `callback` with each title in tree order (a window before its children, siblings from
// the bottom of the stack up) until it returns false.
void EnumWindowTitles(const std::function<bool(const QString &title)> &callback);

// Every title, in the order of EnumWindowTitles.
QStringList TopLevelWindowTitles();
