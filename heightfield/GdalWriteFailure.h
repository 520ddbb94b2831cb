#pragma once

#include <cpl_error.h>

#include <QString>

// Why GDAL failed to write, told as the system tells it: while this lives, GDAL's first failure
// on this thread is noted with errno as the failed file call left it. GDAL's own last words are
// often a later step's ("TIFFRewriteDirectory:Error fetching directory count"), or libtiff's
// with its function's name, where a full disk was the reason. Open it inside a GdalSession.
class GdalWriteFailure
{
public:
    GdalWriteFailure();
    ~GdalWriteFailure();
    GdalWriteFailure(const GdalWriteFailure &) = delete;
    GdalWriteFailure &operator=(const GdalWriteFailure &) = delete;

    // The system's reason when a file call's failure gave one (SystemWriteError), else GDAL's
    // first message, else otherwise.
    QString reason(const QString &otherwise) const;

private:
    static void CPL_STDCALL Note(CPLErr type, CPLErrorNum number, const char *message);

    bool m_failed = false;
    QString m_message;
    QString m_systemReason;
};
