#pragma once

#include <gdal.h>

#include <QString>

#include <memory>

// GDAL as the heightfield code uses it: set up once per process, quiet, with a bounded block
// cache. Every entry point of this library opens a GdalSession first.

// For the lifetime of one call: GDAL is set up (drivers registered once, block cache 64 MiB) and
// its messages on this thread go nowhere instead of to the terminal.
class GdalSession
{
public:
    GdalSession();
    ~GdalSession();
    GdalSession(const GdalSession &) = delete;
    GdalSession &operator=(const GdalSession &) = delete;
};

// Within a session: for its lifetime, ASCII grids opened on this thread take the sample type
// GDAL chooses for them (Int32 or Float32, from their text), read whole at open, instead of
// doubles.
class GdalChoosesAsciiGridType
{
public:
    GdalChoosesAsciiGridType();
    ~GdalChoosesAsciiGridType();
    GdalChoosesAsciiGridType(const GdalChoosesAsciiGridType &) = delete;
    GdalChoosesAsciiGridType &operator=(const GdalChoosesAsciiGridType &) = delete;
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
// GDAL's reads. Null when the name is no candidate or GDAL cannot open it.
GdalDataset OpenCandidate(const QString &path);

// The same open for a path whose file and sidecars the caller has checked already (the folder
// scan knows them from the listing). siblings names the files of its folder that GDAL may look
// for beside it (a null-terminated list of names, not paths); GDAL then takes any other name as
// absent instead of asking the file system for each sidecar it knows of. Null siblings: GDAL asks.
GdalDataset OpenCheckedCandidate(const QByteArray &path, const char *const *siblings = nullptr);
