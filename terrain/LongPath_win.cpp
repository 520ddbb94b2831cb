#include "LongPath_win.h"

#include <windows.h>

namespace {

constexpr std::wstring_view Verbatim = L"\\\\?\\";
constexpr std::wstring_view Device = L"\\\\.\\";

} // namespace

std::wstring LongPath(const std::wstring &path)
{
    if (path.empty() || path.starts_with(Verbatim) || path.starts_with(Device))
        return path;
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length
            = ::GetFullPathNameW(path.c_str(), DWORD(full.size()), full.data(), nullptr);
        if (length == 0)
            return path;
        if (length < full.size()) {
            full.resize(length);
            break;
        }
        full.resize(length); // the size it needs, its terminating zero included
    }
    // A reserved name such as CON becomes a device path.
    if (full.starts_with(Verbatim) || full.starts_with(Device))
        return full;
    if (full.starts_with(L"\\\\"))
        return std::wstring(Verbatim) + L"UNC\\" + full.substr(2);
    return std::wstring(Verbatim) + full;
}
