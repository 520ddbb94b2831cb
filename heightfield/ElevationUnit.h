#pragma once

#include <QString>

#include <optional>

// Metres per unit of a band's elevation unit, as files name it: the length units of the EPSG
// registry by their names and PROJ's short names ("metre", "m", "US survey foot", "us-ft"), and
// the spellings that ESRI's and other programs' files use ("Meter", "Foot_US", "feet"), in any
// letter case. A band that names no unit is in metres; none for a unit that is not a known
// length.
std::optional<double> ElevationUnitMetres(const QString &unit);
