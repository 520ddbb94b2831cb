#include "HeightfieldName.h"

#include "FileSystem.h"

#include <QCoreApplication>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

namespace {

struct Candidate
{
    const char *extension;
    const char *const *drivers;
    bool elevationFormat;
    const char *format; // as a user knows it: a name, or words marked for translation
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
    { ".tif", TiffDrivers, false, "GeoTIFF" },
    { ".tiff", TiffDrivers, false, "GeoTIFF" },
    //: A format's name, as in "16-bit PNG heightfield"
    { ".png", PngDrivers, false, QT_TRANSLATE_NOOP("HeightfieldName", "16-bit PNG") },
    { ".hgt", HgtDrivers, true, "SRTM" },
    { ".asc", AscDrivers, true, QT_TRANSLATE_NOOP("HeightfieldName", "ASCII grid") },
    { ".bt", BtDrivers, true, "VTP BT" },
    { ".dem", DemDrivers, true, "USGS DEM" },
    { ".bil", BilDrivers, false, "BIL" },
    //: ESRI's grid of floating-point numbers (.flt)
    { ".flt", FltDrivers, false, QT_TRANSLATE_NOOP("HeightfieldName", "float grid") },
};

// SRTM tiles as they are distributed: the tile alone in a zip of its name, which GDAL reads as it
// is (N45E006.hgt.zip).
const Candidate ZippedHgt { ".hgt.zip", HgtDrivers, true, "SRTM" };

bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x))
            == std::tolower(static_cast<unsigned char>(y));
    });
}

const Candidate *Find(const char *name, size_t length)
{
    // Everything after the last dot; a dot in a folder's name leaves a separator in it, and no
    // extension of the table holds one.
    const std::string_view whole(name, length);
    const size_t dot = whole.rfind('.');
    if (dot == std::string_view::npos)
        return nullptr;
    const std::string_view extension = whole.substr(dot);
    const std::string_view zipped(ZippedHgt.extension);
    if (whole.size() > zipped.size()
        && EqualIgnoringCase(whole.substr(whole.size() - zipped.size()), zipped))
        return &ZippedHgt;
    for (const Candidate &candidate : Candidates) {
        if (EqualIgnoringCase(extension, candidate.extension))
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
    const QByteArray bytes = GdalFileName(name);
    return IsHeightfieldCandidateName(bytes.constData(), size_t(bytes.size()));
}

const char *const *HeightfieldDrivers(const QByteArray &path)
{
    const Candidate *candidate = Find(path.constData(), size_t(path.size()));
    return candidate ? candidate->drivers : nullptr;
}

std::vector<const char *> AllHeightfieldDrivers()
{
    std::vector<const char *> names;
    const auto add = [&](const Candidate &candidate) {
        for (const char *const *driver = candidate.drivers; *driver; ++driver) {
            if (std::none_of(names.begin(), names.end(),
                    [&](const char *name) { return std::strcmp(name, *driver) == 0; }))
                names.push_back(*driver);
        }
    };
    for (const Candidate &candidate : Candidates)
        add(candidate);
    add(ZippedHgt);
    return names;
}

bool IsElevationFormat(const QByteArray &path)
{
    const Candidate *candidate = Find(path.constData(), size_t(path.size()));
    return candidate && candidate->elevationFormat;
}

QString HeightfieldExtension(const QString &name)
{
    const QByteArray bytes = GdalFileName(name);
    const Candidate *candidate = Find(bytes.constData(), size_t(bytes.size()));
    // The table's extensions are ASCII: as many characters end the name as the bytes they are.
    return candidate ? name.right(qsizetype(std::strlen(candidate->extension))) : QString();
}

bool HasPngExtension(const QByteArray &name)
{
    return name.size() >= 4 && name.right(4).compare(".png", Qt::CaseInsensitive) == 0;
}

QString HeightfieldFormatName(const QString &path)
{
    const QByteArray name = GdalFileName(path);
    const Candidate *candidate = Find(name.constData(), size_t(name.size()));
    // The names of formats have no translation, and come back as they are.
    return candidate ? QCoreApplication::translate("HeightfieldName", candidate->format)
                     : QString();
}
