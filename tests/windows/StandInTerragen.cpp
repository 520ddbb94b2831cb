// Stands in for terragen.exe in the tests: writes the command line it was started with, as
// UTF-16, into "command line.txt" beside itself, and ends.
#include <windows.h>

#include <string>

int main()
{
    wchar_t self[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring record(self, length);
    record.resize(record.find_last_of(L'\\') + 1);
    record += L"command line.txt";
    const HANDLE file = ::CreateFileW(
        record.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    const wchar_t *line = ::GetCommandLineW();
    DWORD written = 0;
    ::WriteFile(file, line, DWORD(::lstrlenW(line) * sizeof(wchar_t)), &written, nullptr);
    ::CloseHandle(file);
    return 0;
}
