#include "HeightfieldName.h"

#include <QFile>

#include <cstring>
#include <strings.h>

namespace {

struct Candidate
{
    const char *extension;
    const char *const *drivers;
    bool elevationFormat;
};

const char *const TiffDrivers[] = { "GTiff", nullptr };
const char *const PngDrivers[] = { "PNG", nullptr };
const char *const HgtDrivers[] = { "SRTMHGT", nullptr };
const char *const AscDrivers[] = { "AAIGrid", "GRASSASCIIGrid", nullptr };
const char *const BtDrivers[] = { "BT", nullptr };
const char *const DemDrivers[] = { "USGSDEM", nullptr };
// A .bil's header is ESRI's (.hdr beside it) or ENVI's; a .flt is ESRI's float grid.
const char *const BilDrivers[] = { "EHdr", "ENVI", nullptr };
const char *const FltDrivers[] = { "EHdr", nullptr };

const Candidate Candidates[] = {
    { ".tif", TiffDrivers, false },
    { ".tiff", TiffDrivers, false },
    { ".png", PngDrivers, false },
    { ".hgt", HgtDrivers, true },
    { ".asc", AscDrivers, true },
    { ".bt", BtDrivers, true },
    { ".dem", DemDrivers, true },
    { ".bil", BilDrivers, false },
    { ".flt", FltDrivers, false },
};

const Candidate *Find(const char *name, size_t length)
{
    const char *dot = static_cast<const char *>(::memrchr(name, '.', length));
    if (!dot || std::memchr(dot, '/', length - size_t(dot - name)))
        return nullptr;
    const size_t extensionLength = length - size_t(dot - name);
    for (const Candidate &candidate : Candidates) {
        if (std::strlen(candidate.extension) == extensionLength
            && ::strncasecmp(dot, candidate.extension, extensionLength) == 0)
            return &candidate;
    }
    return nullptr;
}

} // namespace

bool IsHeightfieldCandidateName(const char *name, size_t length)
{
    return Find(name, length) != nullptr;
}

bool IsHeightfieldCandidateName(const QString &name)
{
    const QByteArray bytes = QFile::encodeName(name);
    return IsHeightfieldCandidateName(bytes.constData(), size_t(bytes.size()));
}

const char *const *HeightfieldDrivers(const QByteArray &path)
{
    const Candidate *candidate = Find(path.constData(), size_t(path.size()));
    return candidate ? candidate->drivers : nullptr;
}

bool IsElevationFormat(const QByteArray &path)
{
    const Candidate *candidate = Find(path.constData(), size_t(path.size()));
    return candidate && candidate->elevationFormat;
}
