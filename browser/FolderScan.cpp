#include "FolderScan.h"

#include "browser/FolderListing.h"
#include "heightfield/OtherHeightfields.h"
#include "platform/SystemPaths.h"

#include <QCollator>
#include <QDir>

#include <algorithm>
#include <vector>

namespace {

// The listing's order: the user's locale with letter case ignored, and names that the locale
// finds equal in code-point order, so that the order is total. Only names are compared: every
// path of a listing shares the folder's prefix, whose collation weights come first at every level
// of every key alike, so the names alone decide.
struct OrderKey
{
    QCollatorSortKey collation;
    QString name;

    bool operator<(const OrderKey &other) const
    {
        const int order = collation.compare(other.collation);
        return order != 0 ? order < 0 : name < other.name;
    }
};

QCollator TerrainCollator()
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

OrderKey OrderKeyOf(const QCollator &collator, const QString &name)
{
    // Folded first: in the C locale Qt makes the keys from the text as it is, whatever the case
    // setting, while compare() ignores case there too.
    return { collator.sortKey(name.toCaseFolded()), name };
}

void SortByLocale(QStringList &names)
{
    const QCollator collator = TerrainCollator();
    // One sort key per name instead of a full collation at every comparison.
    std::vector<OrderKey> keyed;
    keyed.reserve(size_t(names.size()));
    for (const QString &name : std::as_const(names))
        keyed.push_back(OrderKeyOf(collator, name));
    std::sort(keyed.begin(), keyed.end());
    for (qsizetype i = 0; i < names.size(); ++i)
        names[i] = std::move(keyed[size_t(i)].name);
}

} // namespace

QStringList ScanTerrainFolder(
    const QString &folder, bool showRaw, bool showOther, ScanVerdicts *verdicts)
{
    if (folder.isEmpty())
        return {};
    QStringList names = ListTerrainNames(folder, showRaw);
    // No name is in both: the other formats' extensions are neither .ter nor .raw.
    if (showOther)
        names += OtherHeightfieldNames(folder, verdicts);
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
    const OrderKey key = OrderKeyOf(collator, FileNamePart(path));
    const auto after = std::upper_bound(
        sortedPaths.begin(), sortedPaths.end(), key, [&](const OrderKey &k, const QString &entry) {
            return k < OrderKeyOf(collator, FileNamePart(entry));
        });
    return after - sortedPaths.begin();
}
