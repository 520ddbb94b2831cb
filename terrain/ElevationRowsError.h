#pragma once

#include "terrain/ElevationRows.h"

#include <QString>

// Why the rows cannot be read, in the user's language, for a message box or a console; empty
// when they can. The terrain core has no Qt to translate with: its English messages are
// translated here, where they become a QString. Other rows' messages come translated.
QString ElevationRowsError(const ElevationRows &rows);
