#include "dialogs/NumberText.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Digits, sign and exponent stay as C writes them; only the decimal separator is the user's.
QString WithUserDecimalPoint(QString text)
{
    return text.replace(u'.', QLocale().decimalPoint());
}

// "NaN", "∞" and "-∞" for what is not a finite number; empty for a number.
QString NotFiniteText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-∞") : QStringLiteral("∞");
    return {};
}

// Drops the zeros at the end of the decimals, and the point with them; "-0" becomes "0".
QString WithoutTrailingZeros(QString text)
{
    if (text.contains(u'.') && !text.contains(u'e')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

// Where fixed notation stops reading well.
constexpr double ExponentFrom = 1e15;
constexpr double ExponentBelow = 1e-6;

} // namespace

QString AltitudeText(float value)
{
    return ElevationText(double(value));
}

QString ElevationText(double value)
{
    return WithUserDecimalPoint(QString::number(value, 'f', 3));
}

QString FloatText(float value)
{
    char buffer[64];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return WithUserDecimalPoint(QString::fromLatin1(buffer, result.ptr - buffer));
}

QString SignificantText(double value, int significant)
{
    if (const QString special = NotFiniteText(value); !special.isEmpty())
        return special;
    if (std::abs(value) >= ExponentFrom)
        return WithUserDecimalPoint(QString::number(value, 'g', significant));
    const int beforePoint = value == 0 ? 1 : int(std::floor(std::log10(std::abs(value)))) + 1;
    // Fifteen decimals reach any digit a double holds of a value that is not tiny.
    const int decimals = std::clamp(significant - beforePoint, 0, 15);
    return WithUserDecimalPoint(WithoutTrailingZeros(QString::number(value, 'f', decimals)));
}

QString DecimalsText(double value, int decimals)
{
    if (const QString special = NotFiniteText(value); !special.isEmpty())
        return special;
    return WithUserDecimalPoint(WithoutTrailingZeros(QString::number(value, 'f', decimals)));
}

QString ShortestText(double value)
{
    if (const QString special = NotFiniteText(value); !special.isEmpty())
        return special;
    const double size = std::abs(value);
    const std::chars_format format = size >= ExponentFrom || (size > 0 && size < ExponentBelow)
        ? std::chars_format::general
        : std::chars_format::fixed;
    char buffer[512];
    // A value beyond a float's range has no float to convert to.
    const float single = size <= std::numeric_limits<float>::max() ? float(value) : 0.0f;
    const std::to_chars_result result = double(single) == value
        ? std::to_chars(buffer, buffer + sizeof buffer, single, format)
        : std::to_chars(buffer, buffer + sizeof buffer, value, format);
    return WithUserDecimalPoint(
        WithoutTrailingZeros(QString::fromLatin1(buffer, result.ptr - buffer)));
}
