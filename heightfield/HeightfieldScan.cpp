#include "HeightfieldScan.h"

#include "FileSystem.h"
#include "GdalSession.h"
#include "HeightfieldFile.h"
#include "HeightfieldName.h"
#include "platform/SourceStamp.h"
#include "pngchunks/PngHeader.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Whether a name that GDAL might open beside the candidate (x.hdr for x.bil, x.tif.aux.xml
// for x.tif) is no regular file: these names start with the candidate's base name.
bool SharesStemWithDevice(const QByteArray &name, const std::vector<QByteArray> &devices)
{
    const qsizetype dot = name.lastIndexOf('.');
    const QByteArray stem = name.left(dot + 1); // "x."
    for (const QByteArray &device : devices) {
        if (device.size() >= stem.size()
            && device.left(stem.size()).compare(stem, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The folder's regular files, by name in lower case, to find a candidate's sidecars in.
class FolderFiles
{
public:
    void add(const char *name, size_t length)
    {
        m_files.push_back(
            { QByteArray(name, qsizetype(length)).toLower(), QByteArray(name, qsizetype(length)) });
    }
    void sort() { std::sort(m_files.begin(), m_files.end()); }

    // The names that start with the candidate's name up to its extension and a full stop (x.hdr
    // and x.bil.aux.xml beside x.bil) in any letter case, and the candidate's own name.
    std::vector<const char *> siblingsOf(const QByteArray &candidate) const
    {
        const QByteArray stem = candidate.left(candidate.lastIndexOf('.') + 1).toLower(); // "x."
        std::vector<const char *> siblings;
        auto file = std::lower_bound(m_files.begin(), m_files.end(), Entry { stem, {} });
        for (; file != m_files.end() && file->lowerName.startsWith(stem); ++file)
            siblings.push_back(file->name.constData());
        if (std::none_of(siblings.begin(), siblings.end(),
                [&](const char *name) { return candidate == name; }))
            siblings.push_back(candidate.constData());
        siblings.push_back(nullptr);
        return siblings;
    }

private:
    struct Entry
    {
        QByteArray lowerName, name;
        bool operator<(const Entry &other) const { return lowerName < other.lowerName; }
    };
    std::vector<Entry> m_files;
};

// What the candidate and the files beside it that share its stem (those GDAL is told of) look
// like now: their names, sizes and times of change. The rules' own version comes first, so that
// verdicts of rules that have changed since are not trusted.
QByteArray CandidateStamp(const QByteArray &folder, const std::vector<const char *> &siblings)
{
    QByteArray stamp = "scan 2\n";
    for (const char *sibling : siblings) {
        if (!sibling)
            break;
        const SourceStamp file = StampOfFile(FromGdalFileName(folder + sibling));
        stamp += QByteArray(sibling) + '\t' + QByteArray::number(file.size) + '\t'
            + QByteArray::number(file.modified) + '\n';
    }
    return stamp;
}

// siblings: the files beside it that share its stem, null-terminated (FolderFiles::siblingsOf).
bool IsHeightfieldEntry(
    const QByteArray &folder, const QByteArray &name, const std::vector<const char *> &siblings)
{
    const QByteArray path = folder + name;
    // A PNG's first chunk says all that decides; its header is cheaper to read than GDAL's
    // PNG driver is to set up.
    if (HasPngExtension(name))
        return ClassifyPngHeader(HeadOf(path, 33)) == PngKind::Elevations;
    const GdalDataset dataset = OpenCheckedCandidate(path, siblings.data());
    return IsHeightfieldDataset(dataset.get(), path);
}

} // namespace

bool IsHeightfield(const QString &path)
{
    const GdalSession session;
    return HeightfieldFile(path).isHeightfield();
}

QStringList ScanHeightfieldFolder(const QString &folder, ScanVerdicts *verdicts)
{
    QStringList names;
    if (folder.isEmpty())
        return names;
    const QByteArray folderName = GdalFileName(folder);

    std::vector<QByteArray> candidates;
    std::vector<QByteArray> devices; // FIFOs, devices, sockets: GDAL must not open them
    // Told the files beside each candidate, GDAL need not ask the file system for every
    // sidecar name it knows of (some twenty per file).
    FolderFiles files;
    const bool listed
        = ListFolder(folderName, [&](const char *name, size_t length, EntryKind kind) {
              if (kind == EntryKind::Folder)
                  return;
              if (kind != EntryKind::Regular) {
                  devices.emplace_back(name, qsizetype(length));
                  return;
              }
              files.add(name, length);
              if (IsHeightfieldCandidateName(name, length))
                  candidates.emplace_back(name, qsizetype(length));
          });
    if (!listed || candidates.empty())
        return names;
    files.sort();
    const QByteArray prefix = FolderPrefix(folderName);
    // Set up only when a candidate must be opened.
    std::optional<GdalSession> session;
    for (const QByteArray &name : candidates) {
        if (!devices.empty() && SharesStemWithDevice(name, devices))
            continue;
        const QString path = FromGdalFileName(prefix + name);
        const std::vector<const char *> siblings = files.siblingsOf(name);
        QByteArray stamp;
        if (verdicts) {
            stamp = CandidateStamp(prefix, siblings);
            if (const std::optional<bool> known = verdicts->recall(path, stamp)) {
                if (*known)
                    names.append(FromGdalFileName(name));
                continue;
            }
        }
        if (!session)
            session.emplace();
        const bool heightfield = IsHeightfieldEntry(prefix, name, siblings);
        if (verdicts)
            verdicts->remember(path, stamp, heightfield);
        if (heightfield)
            names.append(FromGdalFileName(name));
    }
    return names;
}
