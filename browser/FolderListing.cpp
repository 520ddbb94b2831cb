/*
 * Reads the folder through one open directory stream, filtering by extension first and looking at
 * a file itself only when its name ends in .raw and showRaw is set.
 */
#include "browser/FolderListing.h"

#include "terrain/TerrainFile.h"

#include <QFile>

#include <cstring>
#include <dirent.h>
#include <memory>
#include <strings.h>

namespace {

bool HasExtension(const char *name, size_t length, const char *extension)
{
    const size_t extensionLength = std::strlen(extension);
    // The length test comes first: for a name shorter than the extension the pointer would fall
    // before its start.
    return length >= extensionLength
        && ::strcasecmp(name + length - extensionLength, extension) == 0;
}

} // namespace

QStringList ListTerrainNames(const QString &folder, bool showRaw)
{
    QStringList names;
    // Closes the stream on every return; the deleter is not run when opendir gave null.
    const std::unique_ptr<DIR, int (*)(DIR *)> listing(
        ::opendir(QFile::encodeName(folder).constData()), ::closedir);
    if (!listing)
        return names;
    // Names are matched as the bytes the folder holds; only the ones kept are decoded.
    while (const dirent *entry = ::readdir(listing.get())) {
        const char *name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        const size_t length = std::strlen(name);
        // The raw test takes the bare name relative to the open stream's descriptor, so no path is
        // built.
        if (HasExtension(name, length, ".ter")
            || (showRaw && HasExtension(name, length, ".raw")
                && IsRawTerrainAt(::dirfd(listing.get()), name)))
            names.append(QFile::decodeName(QByteArray(name, qsizetype(length))));
    }
    return names;
}
