#include "dialogs/NumberText.h"

#include <QLocale>

#include <charconv>

namespace {

// Digits, sign and exponent stay as C writes them; only the decimal separator is the user's.
QString WithUserDecimalPoint(QString text)
{
    return text.replace(u'.', QLocale().decimalPoint());
}

} // namespace

QString AltitudeText(float value)
{
    return WithUserDecimalPoint(QString::number(double(value), 'f', 3));
}

QString FloatText(float value)
{
    char buffer[64];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return WithUserDecimalPoint(QString::fromLatin1(buffer, result.ptr - buffer));
}
