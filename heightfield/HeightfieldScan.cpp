#include "HeightfieldScan.h"

#include "GdalSession.h"
#include "HeightfieldFile.h"
#include "HeightfieldName.h"
#include "PngHeader.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

bool HasPngExtension(const QByteArray &name)
{
    return name.size() >= 4 && ::strcasecmp(name.constData() + name.size() - 4, ".png") == 0;
}

// The first bytes of a file, read without blocking.
QByteArray Head(int folder, const QByteArray &name, int bytes)
{
    const int file = ::openat(folder, name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0)
        return {};
    QByteArray head(bytes, 0);
    const ssize_t got = ::pread(file, head.data(), size_t(bytes), 0);
    ::close(file);
    head.truncate(got > 0 ? qsizetype(got) : 0);
    return head;
}

bool IsRegular(int folder, const dirent &entry)
{
    if (entry.d_type == DT_REG)
        return true;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN)
        return false;
    struct stat status;
    return ::fstatat(folder, entry.d_name, &status, 0) == 0 && S_ISREG(status.st_mode);
}

// Whether a name that GDAL might open beside the candidate (x.hdr for x.bil, x.tif.aux.xml
// for x.tif) is no regular file: these names start with the candidate's base name.
bool SharesStemWithDevice(const QByteArray &name, const std::vector<QByteArray> &devices)
{
    const qsizetype dot = name.lastIndexOf('.');
    const QByteArray stem = name.left(dot + 1); // "x."
    for (const QByteArray &device : devices) {
        if (device.size() >= stem.size()
            && ::strncasecmp(device.constData(), stem.constData(), size_t(stem.size())) == 0)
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

bool IsHeightfieldEntry(
    int folderFd, const QByteArray &folder, const QByteArray &name, const FolderFiles &files)
{
    // A PNG's first chunk says all that decides; its header is cheaper to read than GDAL's
    // PNG driver is to set up.
    if (HasPngExtension(name))
        return ClassifyPngHeader(Head(folderFd, name, 33)) == PngKind::Elevations;
    const QByteArray path = folder + name;
    const GdalDataset dataset = OpenCheckedCandidate(path, files.siblingsOf(name).data());
    return IsHeightfieldDataset(dataset.get(), path);
}

} // namespace

bool IsHeightfield(const QString &path)
{
    const GdalSession session;
    return HeightfieldFile(path).isHeightfield();
}

QStringList ScanHeightfieldFolder(const QString &folder)
{
    QStringList names;
    if (folder.isEmpty())
        return names;
    const QByteArray folderName = QFile::encodeName(folder);
    const std::unique_ptr<DIR, int (*)(DIR *)> listing(
        ::opendir(folderName.constData()), ::closedir);
    if (!listing)
        return names;
    const int folderFd = ::dirfd(listing.get());

    std::vector<QByteArray> candidates;
    std::vector<QByteArray> devices; // FIFOs, devices, sockets: GDAL must not open them
    // Told the files beside each candidate, GDAL need not ask the file system for every
    // sidecar name it knows of (some twenty per file).
    FolderFiles files;
    while (const dirent *entry = ::readdir(listing.get())) {
        const size_t length = std::strlen(entry->d_name);
        const bool candidate = IsHeightfieldCandidateName(entry->d_name, length);
        if (entry->d_type == DT_REG)
            files.add(entry->d_name, length);
        if (!candidate && (entry->d_type == DT_REG || entry->d_type == DT_DIR))
            continue;
        const bool regular = IsRegular(folderFd, *entry);
        if (regular && entry->d_type != DT_REG)
            files.add(entry->d_name, length);
        if (!regular && entry->d_type != DT_DIR) {
            struct stat status;
            if (::fstatat(folderFd, entry->d_name, &status, 0) != 0 || !S_ISDIR(status.st_mode))
                devices.emplace_back(entry->d_name, qsizetype(length));
        }
        if (candidate && regular)
            candidates.emplace_back(entry->d_name, qsizetype(length));
    }

    if (candidates.empty())
        return names;
    files.sort();
    const QByteArray prefix = folderName.endsWith('/') ? folderName : folderName + '/';
    const GdalSession session;
    for (const QByteArray &name : candidates) {
        if (!devices.empty() && SharesStemWithDevice(name, devices))
            continue;
        if (IsHeightfieldEntry(folderFd, prefix, name, files))
            names.append(QFile::decodeName(name));
    }
    return names;
}
