#include "FolderScan.h"

#include "terrain/TerrainFile.h"

#include <QCollator>
#include <QFile>

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <strings.h>
#include <vector>

namespace {

// The user's locale, letter case ignored.
QCollator TerrainCollator()
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

// Whether a file name ends in the extension (".ter"), in any letter case.
bool HasExtension(const char *name, size_t length, const char *extension)
{
    const size_t extensionLength = std::strlen(extension);
    return length >= extensionLength
        && ::strcasecmp(name + length - extensionLength, extension) == 0;
}

// Sorts the names of one folder in the user's locale. Every path shares the folder's prefix,
// whose collation weights come first at every level of every key alike, so the names alone
// decide the order.
void SortByLocale(QStringList &names)
{
    const QCollator collator = TerrainCollator();
    // One sort key per name instead of a full collation at every comparison.
    std::vector<std::pair<QCollatorSortKey, QString>> keyed;
    keyed.reserve(size_t(names.size()));
    // Folded first: in the C locale Qt makes the keys from the text as it is, whatever the case
    // setting, while compare() ignores case there too.
    for (const QString &name : std::as_const(names))
        keyed.emplace_back(collator.sortKey(name.toCaseFolded()), name);
    std::sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) {
        const int order = a.first.compare(b.first);
        return order != 0 ? order < 0 : a.second < b.second;
    });
    for (qsizetype i = 0; i < names.size(); ++i)
        names[i] = std::move(keyed[size_t(i)].second);
}

} // namespace

QStringList ScanTerrainFolder(const QString &folder, bool showRaw)
{
    QStringList names;
    if (folder.isEmpty())
        return names;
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
        if (HasExtension(name, length, ".ter")
            || (showRaw && HasExtension(name, length, ".raw")
                && IsRawTerrainAt(::dirfd(listing.get()), name)))
            names.append(QFile::decodeName(QByteArray(name, qsizetype(length))));
    }
    SortByLocale(names);

    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    for (QString &name : names)
        name.prepend(prefix);
    return names;
}

qsizetype SortedPosition(const QStringList &sortedPaths, const QString &path)
{
    const QCollator collator = TerrainCollator();
    const auto after = std::upper_bound(
        sortedPaths.begin(), sortedPaths.end(), path, [&](const QString &a, const QString &b) {
            const int order = collator.compare(a, b);
            return order != 0 ? order < 0 : a < b;
        });
    return after - sortedPaths.begin();
}
