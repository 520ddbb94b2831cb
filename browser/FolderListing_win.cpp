#include "browser/FolderListing.h"

#include "terrain/TerrainFile.h"

#include <QDir>

#include <windows.h>

namespace {

bool HasExtension(const QString &name, QLatin1StringView extension)
{
    return name.endsWith(extension, Qt::CaseInsensitive);
}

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
    const QString native = QDir::toNativeSeparators(folder);
    const QString pattern
        = native + (native.endsWith(u'\\') ? QString() : QStringLiteral("\\")) + u'*';
    WIN32_FIND_DATAW entry {};
    // Every entry, whatever its attributes; the extensions are matched here, as on Linux, so that a
    // short 8.3 name such as HILL~1.TER does not bring in hill.terrain.
    const FindHandle search { ::FindFirstFileExW(reinterpret_cast<const wchar_t *>(pattern.utf16()),
        FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH) };
    if (search.handle == INVALID_HANDLE_VALUE)
        return names;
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
