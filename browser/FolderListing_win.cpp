/*
 * Walks the folder with the Windows find functions and keeps the names whose extension matches,
 * testing a .raw file by its full path and only when showRaw is set.
 */
#include "browser/FolderListing.h"

#include "terrain/LongPath_win.h"
#include "terrain/TerrainFile.h"

#include <QDir>

#include <windows.h>

namespace {

bool HasExtension(const QString &name, QLatin1StringView extension)
{
    return name.endsWith(extension, Qt::CaseInsensitive);
}

// Ends the search on every return. A failed search is INVALID_HANDLE_VALUE, not null, hence the
// test before closing.
struct FindHandle
{
    HANDLE handle;
    ~FindHandle()
    {
        if (handle != INVALID_HANDLE_VALUE)
            ::FindClose(handle);
    }
};

} // namespace

QStringList ListTerrainNames(const QString &folder, bool showRaw)
{
    QStringList names;
    std::wstring pattern = LongPath(folder.toStdWString());
    pattern += pattern.ends_with(L'\\') ? L"*" : L"\\*";
    WIN32_FIND_DATAW entry {};
    // Every entry, whatever its attributes; the extensions are matched here, as on Linux, so that a
    // short 8.3 name such as HILL~1.TER does not bring in hill.terrain.
    const FindHandle search { ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry,
        FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH) };
    if (search.handle == INVALID_HANDLE_VALUE)
        return names;
    // The first entry was filled in by FindFirstFileExW, so it is handled before FindNextFileW
    // overwrites it.
    do {
        const QString name = QString::fromWCharArray(entry.cFileName);
        if (name == u"." || name == u"..")
            continue;
        if (HasExtension(name, QLatin1StringView(".ter"))
            || (showRaw && HasExtension(name, QLatin1StringView(".raw"))
                && IsRawTerrainFile(QDir(folder).filePath(name).toStdWString())))
            names.append(name);
    } while (::FindNextFileW(search.handle, &entry));
    return names;
}
