#pragma once

#include "HeightfieldInfo.h"

#include <vector>

// GDAL reads only local, ordinary files for Orvanel. A heightfield's side files may name any
// other file as its overview, its mask or a VRT's source: a URL, a FIFO, a device, a file of the
// kernel's. Opened, a URL sends a request, a FIFO blocks the read for good. Behind this gate GDAL
// takes such a name for a file it cannot open and goes on with the heightfield's own data.

// Closes GDAL's ways out, once per process, before its first use (GdalSession does it):
// - its network file systems (/vsicurl/, /vsis3/, ...) and every other file system but the
//   local one, memory and archives answer every name as missing;
// - the local file system opens only regular files (never a FIFO, device or socket, nor a file
//   of /proc or /sys), and on Windows nothing on another machine (\\server\share);
// - an archive inside an archive is not opened (/vsizip/ of /vsizip/);
// - GDAL's HTTP requests are refused;
// - only the drivers that read through GDAL's file systems and that a heightfield or its side
//   files need stay registered: the others reach servers (WMS, PostGIS) or open files with
//   libraries of their own (HDF5, netCDF, FITS), around the gate.
void CloseGdalToTheOutside();

// The names GDAL was refused on this thread while the log lives, each once, in the order GDAL
// asked for them (the first 32). Logs may nest; the innermost one hears of each refusal.
class GdalRefusalLog
{
public:
    GdalRefusalLog();
    ~GdalRefusalLog();
    GdalRefusalLog(const GdalRefusalLog &) = delete;
    GdalRefusalLog &operator=(const GdalRefusalLog &) = delete;

    const std::vector<RefusedFile> &refused() const { return m_refused; }
    void add(RefusedFile file);

private:
    std::vector<RefusedFile> m_refused;
    GdalRefusalLog *m_outer;
};
