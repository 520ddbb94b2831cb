// Compiles the shared precompiled header; the window libraries reuse it.
#include "WidgetHeaders.h"
