#pragma once

#include <QString>

// The system's own reason a write failed, as the C library's errno holds it. Qt's file devices
// lose it after a short write (a full disk): they say "Unknown error". libtiff puts its own
// function's name before it ("_tiffWriteProc:"), and GDAL's PNG writer says "Write Error".

// Clears errno before the writes whose failure is to be told.
void ClearSystemWriteError();

// The system's words for errno (in the user's language where Qt has them, "No space left on
// device"), when it names what stops a write of data: a full disk, a quota, a file too large, an
// input or output error. Empty otherwise: another errno may be left from a harmless failed look
// (a side file not found) and is no reason for this one.
QString SystemWriteError();
