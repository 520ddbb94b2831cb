#include "FileSystem.h"

#include "terrain/LongPath_win.h"

#include <windows.h>

#include <memory>

namespace {

std::wstring WidePath(const QByteArray &path)
{
    return LongPath(QString::fromUtf8(path).toStdWString());
}

struct HandleCloser
{
    void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

Handle Open(const QByteArray &path, DWORD access, DWORD flags)
{
    const HANDLE handle = ::CreateFileW(WidePath(path).c_str(), access,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, flags,
        nullptr);
    // CreateFileW reports failure with a value that is not null. Turning it into null lets callers
    // test the Handle and keeps CloseHandle from being called on it.
    return Handle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

// A link's or a device's kind, from what it opens as: CreateFileW follows links.
EntryKind KindOfOpened(const QByteArray &path)
{
    // Access 0 asks for information only, and without FILE_FLAG_BACKUP_SEMANTICS a folder could
    // not be opened.
    const Handle handle = Open(path, 0, FILE_FLAG_BACKUP_SEMANTICS);
    BY_HANDLE_FILE_INFORMATION information;
    if (!handle)
        return EntryKind::Missing;
    if (::GetFileType(handle.get()) != FILE_TYPE_DISK
        || !::GetFileInformationByHandle(handle.get(), &information))
        return EntryKind::Other;
    return information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? EntryKind::Folder
                                                                   : EntryKind::Regular;
}

EntryKind KindOfAttributes(DWORD attributes, const QByteArray &path)
{
    // A link's attributes describe the link and not its target, so they cannot settle the kind.
    if (attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE))
        return KindOfOpened(path);
    return attributes & FILE_ATTRIBUTE_DIRECTORY ? EntryKind::Folder : EntryKind::Regular;
}

// Search handles must be closed with FindClose; CloseHandle is not for them.
struct FindCloser
{
    void operator()(HANDLE handle) const { ::FindClose(handle); }
};

} // namespace

FileAccess AccessOf(const char *name)
{
    if (NamesAnotherMachine(name))
        return FileAccess::Remote;
    switch (KindOf(QByteArray(name))) {
    case EntryKind::Missing:
        return FileAccess::Missing;
    case EntryKind::Regular:
        return FileAccess::Ordinary;
    default:
        return FileAccess::NotOrdinary;
    }
}

bool NamesAnotherMachine(const char *name)
{
    // \\server\share and //server/share, and the prefixed forms \\?\UNC\... and \\.\pipe\...,
    // which reach the network or a device: Orvanel's own names are drive paths.
    const auto separator = [](char c) { return c == '\\' || c == '/'; };
    return separator(name[0]) && separator(name[1]);
}

QByteArray GdalFileName(const QString &path)
{
    return path.toUtf8();
}

QString FromGdalFileName(const QByteArray &name)
{
    return QString::fromUtf8(name);
}

QByteArray InstalledProjFolder()
{
    std::wstring program(MAX_PATH, L'\0');
    DWORD length;
    // A result equal to the buffer's size means the path was cut, so the buffer doubles, from 260
    // to 520 and on, until the path fits.
    while ((length = ::GetModuleFileNameW(nullptr, program.data(), DWORD(program.size())))
        == program.size())
        program.resize(program.size() * 2);
    program.resize(length);
    const QString folder = QString::fromStdWString(program.substr(0, program.rfind(L'\\') + 1));
    return (folder + QStringLiteral("proj")).toUtf8();
}

QByteArray FolderPrefix(const QByteArray &folder)
{
    return folder.endsWith('\\') || folder.endsWith('/') || folder.endsWith(':') ? folder
                                                                                 : folder + '\\';
}

EntryKind KindOf(const QByteArray &path)
{
    const DWORD attributes = ::GetFileAttributesW(WidePath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return EntryKind::Missing;
    return KindOfAttributes(attributes, path);
}

bool NameIsTaken(const QByteArray &path)
{
    return ::GetFileAttributesW(WidePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

QByteArray HeadOf(const QByteArray &path, int bytes)
{
    const Handle file = Open(path, GENERIC_READ, FILE_ATTRIBUTE_NORMAL);
    if (!file || ::GetFileType(file.get()) != FILE_TYPE_DISK)
        return {};
    QByteArray head(bytes, 0);
    DWORD got = 0;
    if (!::ReadFile(file.get(), head.data(), DWORD(bytes), &got, nullptr))
        got = 0;
    head.truncate(qsizetype(got));
    return head;
}

bool ListFolder(const QByteArray &folder, const FolderEntryCallback &entry)
{
    const QByteArray prefix = FolderPrefix(folder);
    WIN32_FIND_DATAW found;
    const HANDLE first = ::FindFirstFileExW(WidePath(prefix + '*').c_str(), FindExInfoBasic, &found,
        FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (first == INVALID_HANDLE_VALUE)
        return false;
    const std::unique_ptr<void, FindCloser> search(first);
    // FindFirstFileExW has already filled in the first entry, so it is handled before the next one
    // is asked for.
    do {
        const QByteArray name = QString::fromWCharArray(found.cFileName).toUtf8();
        if (name == "." || name == "..")
            continue;
        entry(name.constData(), size_t(name.size()),
            KindOfAttributes(found.dwFileAttributes, prefix + name));
    } while (::FindNextFileW(search.get(), &found));
    return true;
}
