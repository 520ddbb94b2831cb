#pragma once

#include <QString>

// "%.3f" with the user's decimal separator: three decimals, a plain minus sign, no digit grouping.
QString AltitudeText(float value);
// The same for an elevation held as a double, rounded from its own digits: -99999.999 stays
// "-99999.999", where a float holds only -100000.
QString ElevationText(double value);

// The shortest text that reads back as the same 32-bit float ("30", "19.53125", "6370"), with the
// user's decimal separator.
QString FloatText(float value);

// Numbers of a heightfield's georeferencing and band, as they read best: with the user's decimal
// separator, no digit grouping, no trailing zeros, and no exponent below 10^15.

// At most `significant` significant digits, but every digit before the decimal point
// ("0.000833333", "92.7", "1852").
QString SignificantText(double value, int significant);

// At most `decimals` decimals ("5.999583", "4100000").
QString DecimalsText(double value, int decimals);

// The shortest text that reads back as the same value; as a float's when the value is one, so a
// float's 0.1 is "0.1" and not "0.100000001490116". Beyond 10^15, and for the tiniest values, in
// exponent form ("-3.4028235e+38").
QString ShortestText(double value);
