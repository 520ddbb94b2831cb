/*
 * Hands the titles of the desktop's top-level windows to a callback, which reaches EachWindow
 * through the LPARAM of EnumWindows.
 */
#include "platform/WindowList.h"

#include <windows.h>

#include <vector>

namespace {

struct Enumeration
{
    const std::function<bool(const QString &title)> &callback;
};

BOOL CALLBACK EachWindow(HWND window, LPARAM data)
{
    const int length = ::GetWindowTextLengthW(window);
    if (length <= 0)
        return TRUE;
    // One character more than the length, for the terminating null, which the count in copied
    // leaves out.
    std::vector<wchar_t> title(size_t(length) + 1, L'\0');
    const int copied = ::GetWindowTextW(window, title.data(), length + 1);
    if (copied <= 0)
        return TRUE;
    const auto &enumeration = *reinterpret_cast<const Enumeration *>(data);
    return enumeration.callback(QString::fromWCharArray(title.data(), copied)) ? TRUE : FALSE;
}

} // namespace

// The desktop's top-level windows in the order EnumWindows gives them, from the top of the stack.
void EnumWindowTitles(const std::function<bool(const QString &title)> &callback)
{
    // May live on the stack, as EnumWindows returns only after its last call of EachWindow.
    const Enumeration enumeration { callback };
    ::EnumWindows(EachWindow, reinterpret_cast<LPARAM>(&enumeration));
}
