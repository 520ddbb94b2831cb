#pragma once

#include <Qt>

// The event sound for a change of the main window's state: minimising and restoring from the
// minimised state each have one; any other change has none (nullptr).
const char *SoundForStateChange(Qt::WindowStates before, Qt::WindowStates after);
