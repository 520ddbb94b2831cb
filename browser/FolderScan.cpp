#include "FolderScan.h"

#include "terrain/TerrainData.h"

#include <QCollator>
#include <QDirIterator>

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

void SortByLocale(QStringList &paths)
{
    const QCollator collator = TerrainCollator();
    // One sort key per path instead of a full collation at every comparison.
    std::vector<std::pair<QCollatorSortKey, QString>> keyed;
    keyed.reserve(size_t(paths.size()));
    // Folded first: in the C locale Qt makes the keys from the text as it is, whatever the case
    // setting, while compare() ignores case there too.
    for (const QString &path : std::as_const(paths))
        keyed.emplace_back(collator.sortKey(path.toCaseFolded()), path);
    std::sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) {
        const int order = a.first.compare(b.first);
        return order != 0 ? order < 0 : a.second < b.second;
    });
    for (qsizetype i = 0; i < paths.size(); ++i)
        paths[i] = std::move(keyed[size_t(i)].second);
}

} // namespace

QStringList ScanTerrainFolder(const QString &folder, bool showRaw)
{
    QStringList paths;
    if (folder.isEmpty())
        return paths;
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');

    QDirIterator entries(
        folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        entries.next();
        const QString name = entries.fileName();
        if (name.endsWith(QLatin1String(".ter"), Qt::CaseInsensitive))
            paths.append(prefix + name);
        else if (showRaw && name.endsWith(QLatin1String(".raw"), Qt::CaseInsensitive)
            && IsRawTerrain(prefix + name))
            paths.append(prefix + name);
    }
    SortByLocale(paths);
    return paths;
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
