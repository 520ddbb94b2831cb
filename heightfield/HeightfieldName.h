#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// Which file names may hold a heightfield, and which GDAL drivers read them.

// True for the extensions .tif .tiff .png .hgt .asc .bt .dem .bil .flt, in any letter case.
bool IsHeightfieldCandidateName(const QString &name);
bool IsHeightfieldCandidateName(const char *name, size_t length);

// The raster drivers that read a candidate (a null-terminated list for GDALOpenEx), or null for
// a name that is no candidate. Restricting the drivers keeps GDAL from probing dozens of formats
// per file.
const char *const *HeightfieldDrivers(const QByteArray &path);
// Every driver that reads a candidate of any name, each once.
std::vector<const char *> AllHeightfieldDrivers();

// True where the format itself says the file holds elevations (.hgt .asc .bt .dem), so that any
// sample type counts; other formats count only with 16- or 32-bit integers or floats.
bool IsElevationFormat(const QByteArray &path);

// The format a candidate's extension names, as a user knows it ("GeoTIFF", "SRTM"); empty for
// a name that is no candidate.
QString HeightfieldFormatName(const QString &path);

// The extension of the candidate's format as the name spells it, which may be more than its last
// (".hgt.zip", ".TIF"); empty for a name that is no candidate.
QString HeightfieldExtension(const QString &name);

// True for a name that ends in .png, in any letter case.
bool HasPngExtension(const QByteArray &name);
