#include "FolderScan.h"

#include "browser/FolderListing.h"

#include <QCollator>
#include <QDir>

#include <algorithm>
#include <vector>

namespace {

// The user's locale, letter case ignored.
QCollator TerrainCollator()
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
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
    if (folder.isEmpty())
        return {};
    QStringList names = ListTerrainNames(folder, showRaw);
    SortByLocale(names);

    // Paths as the system writes them; on Windows C:\hill.ter and D:\Maps\hill.ter.
    const QChar separator = QDir::separator();
    const QString prefix
        = folder.endsWith(separator) || folder.endsWith(u'/') ? folder : folder + separator;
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
