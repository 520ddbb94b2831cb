#include "GdalFileGate.h"

#include "FileSystem.h"
#include "HeightfieldName.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_http.h>
#include <cpl_string.h>
#include <cpl_vsi_virtual.h>
#include <gdal.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

using Reason = RefusedFile::Reason;

thread_local GdalRefusalLog *CurrentLog = nullptr;

void Refuse(const char *name, Reason reason, bool setError)
{
    if (CurrentLog)
        CurrentLog->add({ FromGdalFileName(QByteArray(name)), reason });
    if (setError)
        CPLError(
            CE_Failure, CPLE_FileIO, "%s: not followed, Orvanel reads local files alone", name);
    errno = EACCES;
}

// Hands every call on to the file system GDAL installed for its prefix, unless the name is one
// GDAL may not touch.
class GatedFileSystem : public VSIFilesystemHandler
{
public:
    explicit GatedFileSystem(VSIFilesystemHandler *inner)
        : m_inner(inner)
    {
    }

    VSIVirtualHandle *Open(
        const char *name, const char *access, bool setError, CSLConstList options) override
    {
        if (const std::optional<Reason> reason = openRefusal(name, access)) {
            Refuse(name, *reason, setError);
            return nullptr;
        }
        return m_inner->Open(name, access, setError, options);
    }
    int Stat(const char *name, VSIStatBufL *status, int flags) override
    {
        return allowed(name) ? m_inner->Stat(name, status, flags) : -1;
    }
    int Unlink(const char *name) override { return allowed(name) ? m_inner->Unlink(name) : -1; }
    int Mkdir(const char *name, long mode) override
    {
        return allowed(name) ? m_inner->Mkdir(name, mode) : -1;
    }
    int Rmdir(const char *name) override { return allowed(name) ? m_inner->Rmdir(name) : -1; }
    char **ReadDirEx(const char *name, int most) override
    {
        return allowed(name) ? m_inner->ReadDirEx(name, most) : nullptr;
    }
    char **SiblingFiles(const char *name) override
    {
        return allowed(name) ? m_inner->SiblingFiles(name) : nullptr;
    }
    VSIDIR *OpenDir(const char *name, int depth, const char *const *options) override
    {
        return allowed(name) ? m_inner->OpenDir(name, depth, options) : nullptr;
    }
    int Rename(const char *from, const char *to) override
    {
        return allowed(from) && allowed(to) ? m_inner->Rename(from, to) : -1;
    }
    char **GetFileMetadata(const char *name, const char *domain, CSLConstList options) override
    {
        return allowed(name) ? m_inner->GetFileMetadata(name, domain, options) : nullptr;
    }
    int IsCaseSensitive(const char *name) override { return m_inner->IsCaseSensitive(name); }
    GIntBig GetDiskFreeSpace(const char *name) override
    {
        return allowed(name) ? m_inner->GetDiskFreeSpace(name) : -1;
    }
    int SupportsSparseFiles(const char *name) override
    {
        return m_inner->SupportsSparseFiles(name);
    }
    const char *GetOptions() override { return m_inner->GetOptions(); }
    bool IsLocal(const char *name) override { return m_inner->IsLocal(name); }
    bool SupportsSequentialWrite(const char *name, bool localTemporary) override
    {
        return m_inner->SupportsSequentialWrite(name, localTemporary);
    }
    bool SupportsRandomWrite(const char *name, bool localTemporary) override
    {
        return m_inner->SupportsRandomWrite(name, localTemporary);
    }

protected:
    // Why GDAL may not touch the name at all, or nothing.
    virtual std::optional<Reason> refusal(const char *name) const = 0;
    // Why it may not open it.
    virtual std::optional<Reason> openRefusal(const char *name, const char *) const
    {
        return refusal(name);
    }

private:
    bool allowed(const char *name) const
    {
        const std::optional<Reason> reason = refusal(name);
        if (reason)
            Refuse(name, *reason, false);
        return !reason;
    }

    VSIFilesystemHandler *m_inner;
};

// The local file system (GDAL's default, for every name without a prefix of its own) opens only
// ordinary files: a FIFO would block GDAL's read until a writer comes, for good; a device such as
// /dev/zero never ends. Checked without blocking before GDAL's own open, which would wait.
class OrdinaryFilesOnly final : public GatedFileSystem
{
public:
    using GatedFileSystem::GatedFileSystem;

    // A FIFO or device is shown to GDAL as missing: told one exists, a driver may try to read it
    // some other way.
    int Stat(const char *name, VSIStatBufL *status, int flags) override
    {
        const int stated = GatedFileSystem::Stat(name, status, flags);
        if (stated == 0 && !VSI_ISREG(status->st_mode) && !VSI_ISDIR(status->st_mode)) {
            Refuse(name, Reason::NotOrdinary, false);
            return -1;
        }
        return stated;
    }

protected:
    std::optional<Reason> refusal(const char *name) const override
    {
        // Even a stat of \\server\share opens a connection to the server; a URL is no local
        // name, and GDAL's drivers for web services would take it to the network.
        if (NamesAnotherMachine(name) || std::strstr(name, "://"))
            return Reason::Remote;
        return std::nullopt;
    }
    std::optional<Reason> openRefusal(const char *name, const char *) const override
    {
        // A name that is missing may be created (an export), or fails to open by itself.
        switch (AccessOf(name)) {
        case FileAccess::Remote:
            return Reason::Remote;
        case FileAccess::NotOrdinary:
            return Reason::NotOrdinary;
        default:
            return std::nullopt;
        }
    }
};

// An archive's member is read through the archive's file system; an archive in an archive is
// refused: nested without end, each level inflates the one inside it.
class NoArchiveInArchive final : public GatedFileSystem
{
public:
    NoArchiveInArchive(VSIFilesystemHandler *inner, std::string prefix)
        : GatedFileSystem(inner)
        , m_prefix(std::move(prefix))
    {
    }

protected:
    std::optional<Reason> refusal(const char *name) const override
    {
        // /vsizip//vsizip/a.zip/b.zip/c.hgt, or the braced /vsizip/{/vsizip/a.zip/b.zip}/c.hgt.
        const char *archive = name + std::min(std::strlen(name), m_prefix.size());
        if (*archive == '{')
            ++archive;
        if (std::strncmp(archive, "/vsi", 4) == 0 || std::strncmp(archive, "\\vsi", 4) == 0)
            return Reason::ArchiveInArchive;
        return std::nullopt;
    }

private:
    std::string m_prefix;
};

// A file system Orvanel does not let GDAL use: every name is missing.
class ClosedFileSystem final : public VSIFilesystemHandler
{
public:
    explicit ClosedFileSystem(Reason reason)
        : m_reason(reason)
    {
    }

    VSIVirtualHandle *Open(const char *name, const char *, bool setError, CSLConstList) override
    {
        Refuse(name, m_reason, setError);
        return nullptr;
    }
    int Stat(const char *name, VSIStatBufL *, int) override
    {
        Refuse(name, m_reason, false);
        return -1;
    }
    bool IsLocal(const char *) override { return m_reason != Reason::Remote; }

private:
    Reason m_reason;
};

// GDAL's memory files, and a part of a file (/vsisubfile/), which is read through the gate again.
constexpr const char *OpenFileSystems[] = { "/vsimem/", "/vsisubfile/" };
constexpr const char *Archives[] = { "/vsizip/", "/vsigzip/", "/vsitar/" };
// The closed file systems that are not the network's: the rest (/vsicurl/, /vsis3/, /vsiaz/, ...)
// reach servers.
constexpr const char *LocalButClosed[]
    = { "/vsistdin/", "/vsistdout/", "/vsistdout_redirect/", "/vsicrypt/", "/vsisparse/" };

bool IsAnyOf(const std::string &prefix, const auto &prefixes)
{
    return std::any_of(std::begin(prefixes), std::end(prefixes),
        [&](const char *known) { return prefix == known; });
}

// Replaces the file system GDAL installed for the prefix. GDAL deletes only the one installed at
// its end; those replaced stay reachable here, where a leak checker sees them kept.
void Install(const std::string &prefix, VSIFilesystemHandler *handler)
{
    static auto *const replaced = new std::vector<VSIFilesystemHandler *>;
    replaced->push_back(VSIFileManager::GetHandler(prefix.c_str()));
    VSIFileManager::InstallHandler(prefix, handler);
}

void GateFileSystems()
{
    Install("", new OrdinaryFilesOnly(VSIFileManager::GetHandler("")));
    // GDAL lists every prefix but the query form of /vsicurl/ ("/vsicurl?url=...").
    CPLStringList prefixes(VSIFileManager::GetPrefixes());
    prefixes.AddString("/vsicurl?");
    for (int i = 0; i < prefixes.size(); ++i) {
        const char *name = prefixes[i];
        const std::string prefix(name);
        if (IsAnyOf(prefix, OpenFileSystems))
            continue;
        if (IsAnyOf(prefix, Archives)) {
            Install(prefix, new NoArchiveInArchive(VSIFileManager::GetHandler(name), prefix));
            continue;
        }
        Install(prefix,
            new ClosedFileSystem(
                IsAnyOf(prefix, LocalButClosed) ? Reason::NotOrdinary : Reason::Remote));
    }
}

// GDAL's drivers for web services (WMS, WCS, HTTP, ...) ask through CPLHTTPFetch.
CPLHTTPResult *RefuseRequest(
    const char *url, CSLConstList, GDALProgressFunc, void *, CPLHTTPFetchWriteFunc, void *, void *)
{
    Refuse(url, Reason::Remote, false);
    auto *result = static_cast<CPLHTTPResult *>(CPLCalloc(1, sizeof(CPLHTTPResult)));
    result->nStatus = -1;
    result->pszErrBuf = CPLStrdup("Orvanel sends no requests");
    return result;
}

// Besides the heightfields' own drivers: GTiff and HFA read overviews and masks (.ovr, .msk,
// .aux), VRT side files that name other files, JPEG a JPEG-compressed TIFF's overviews; MEM and
// PNG serve the exports, Terragen reads back the terrains Orvanel writes.
constexpr const char *SideDrivers[] = { "GTiff", "HFA", "VRT", "JPEG", "MEM", "PNG", "Terragen" };

// GDAL_SKIP leaves the others out at every GDALAllRegister, also one that comes after this; it
// parts names at spaces, so a name with one (vector drivers alone) is deregistered here.
void KeepOnlyNeededDrivers()
{
    std::vector<const char *> needed = AllHeightfieldDrivers();
    needed.insert(needed.end(), std::begin(SideDrivers), std::end(SideDrivers));
    std::string skipped = CPLGetConfigOption("GDAL_SKIP", "");
    std::vector<GDALDriverH> spaced;
    for (int i = 0; i < GDALGetDriverCount(); ++i) {
        GDALDriverH driver = GDALGetDriver(i);
        const char *name = GDALGetDriverShortName(driver);
        if (std::any_of(needed.begin(), needed.end(),
                [&](const char *kept) { return std::strcmp(kept, name) == 0; }))
            continue;
        if (std::strchr(name, ' '))
            spaced.push_back(driver);
        else
            skipped += std::string(skipped.empty() ? "" : " ") + name;
    }
    for (GDALDriverH driver : spaced) {
        GDALDeregisterDriver(driver);
        GDALDestroyDriver(driver);
    }
    CPLSetConfigOption("GDAL_SKIP", skipped.c_str());
    GDALAllRegister();
}

} // namespace

void CloseGdalToTheOutside()
{
    KeepOnlyNeededDrivers();
    GateFileSystems();
    CPLHTTPSetFetchCallback(RefuseRequest, nullptr);
}

GdalRefusalLog::GdalRefusalLog()
    : m_outer(CurrentLog)
{
    CurrentLog = this;
}

GdalRefusalLog::~GdalRefusalLog()
{
    CurrentLog = m_outer;
}

void GdalRefusalLog::add(RefusedFile file)
{
    // A VRT may name a million sources; a few tell the story.
    constexpr size_t MostKept = 32;
    if (m_refused.size() < MostKept
        && std::find(m_refused.begin(), m_refused.end(), file) == m_refused.end())
        m_refused.push_back(std::move(file));
}
