#pragma once

#include <QString>

// "%.3f" with the user's decimal separator: three decimals, a plain minus sign, no digit grouping.
QString AltitudeText(float value);

// The shortest text that reads back as the same 32-bit float ("30", "19.53125", "6370"), with the
// user's decimal separator.
QString FloatText(float value);
