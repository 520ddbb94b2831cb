#include "ElevationUnit.h"

#include <QStringList>

#include <array>

namespace {

struct LengthUnit
{
    double metres;
    QStringList names;
};

// Singular and plural, British and American spellings, as normalised by Normalised().
const std::array<LengthUnit, 8> &LengthUnits()
{
    static const std::array<LengthUnit, 8> units { {
        { 1, { "m", "metre", "metres", "meter", "meters" } },
        { 0.001, { "mm", "millimetre", "millimetres", "millimeter", "millimeters" } },
        { 0.01, { "cm", "centimetre", "centimetres", "centimeter", "centimeters" } },
        { 0.1, { "dm", "decimetre", "decimetres", "decimeter", "decimeters" } },
        { 1000, { "km", "kilometre", "kilometres", "kilometer", "kilometers" } },
        { 0.3048, { "ft", "foot", "feet", "international foot", "international feet" } },
        // The US survey foot, 1200/3937 m: PROJ's us-ft, ESRI's Foot_US.
        { 1200.0 / 3937.0,
            { "us ft", "ftus", "us foot", "us feet", "foot us", "feet us", "us survey foot",
                "us survey feet", "survey foot", "survey feet" } },
        { 0.9144, { "yd", "yard", "yards" } },
    } };
    return units;
}

// Lower case, with underscores and hyphens as spaces and runs of spaces as one.
QString Normalised(const QString &unit)
{
    QString name = unit.toLower();
    name.replace(u'_', u' ').replace(u'-', u' ');
    return name.simplified();
}

} // namespace

std::optional<double> ElevationUnitMetres(const QString &unit)
{
    const QString name = Normalised(unit);
    if (name.isEmpty())
        return 1;
    for (const LengthUnit &length : LengthUnits()) {
        if (length.names.contains(name))
            return length.metres;
    }
    return std::nullopt;
}
