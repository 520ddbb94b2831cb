#pragma once

#include <gdal.h>

#include <QString>

#include <memory>

// GDAL as the heightfield code uses it: set up once per process, quiet, with a bounded block
// cache, reading local, ordinary files alone (GdalFileGate.h). Every entry point of this library
// opens a GdalSession first.

// For the lifetime of one call: GDAL is set up (drivers registered once, block cache 64 MiB, the
// file gate closed) and its messages on this thread go nowhere instead of to the terminal.
class GdalSession
{
public:
    GdalSession();
    ~GdalSession();
    GdalSession(const GdalSession &) = delete;
    GdalSession &operator=(const GdalSession &) = delete;
};

struct GdalDatasetCloser
{
    void operator()(GDALDatasetH dataset) const { GDALClose(dataset); }
};
using GdalDataset = std::unique_ptr<void, GdalDatasetCloser>;

// GDAL's last error message on this thread, or `otherwise` when it left none.
QString LastGdalMessage(const QString &otherwise);

// Opens a candidate read-only with the raster drivers of its extension alone. Only a regular
// file reaches GDAL, and only when no sidecar name of it is a FIFO or device that would block
// GDAL's reads. Null when the name is no candidate or GDAL cannot open it. options are GDAL's
// open options (OVERVIEW_LEVEL=NONE), a null-terminated list.
GdalDataset OpenCandidate(const QString &path, const char *const *options = nullptr);

// Opens any file read-only with whichever of GDAL's raster or vector drivers reads it (a
// shapefile, a photo with its world file, a VRT), to learn which files it reads with it; the same
// guards as OpenCandidate. Null when no driver reads it.
GdalDataset OpenAnyDataset(const QString &path);

// The open of a heightfield whose elevations are to be read, as OpenCandidate. An ASCII grid of
// whole numbers is read as the integers GDAL makes of it: GDAL reads the text to its end at open
// to tell (a quick scan), and integers then parse in two thirds of the time doubles take. One with
// decimals is opened again as doubles, which hold its values exactly where GDAL's floats would
// round them. gdalType receives GDAL's own choice of sample type for an ASCII grid, as gdalinfo
// names it, and stays empty for other files.
GdalDataset OpenElevations(
    const QString &path, QString &gdalType, const char *const *options = nullptr);

// The same open for a path whose file and sidecars the caller has checked already (the folder
// scan knows them from the listing). siblings names the files of its folder that GDAL may look
// for beside it (a null-terminated list of names, not paths); GDAL then takes any other name as
// absent instead of asking the file system for each sidecar it knows of. Null siblings: GDAL asks.
GdalDataset OpenCheckedCandidate(const QByteArray &path, const char *const *siblings = nullptr,
    const char *const *options = nullptr);
