#pragma once

#include "heightfield/HeightfieldInfo.h"

#include <QString>
#include <QStringList>

// What the information dialog writes in each row for a heightfield of another format.
struct HeightfieldTexts
{
    QString format; // "GeoTIFF (GTiff)"
    QString dataType; // "Int16"
    QString size; // "1201 × 1201 points"
    QString pixelSize; // "0.000833333° × 0.000833333° (64.9 m × 92.7 m)", "30 × 30"
    QString westEast; // "5.999583° to 7.000417°", "500000 to 590000"
    QString southNorth;
    QString reference; // "WGS 84 (EPSG:4326)", "none"
    QString verticalUnit; // "metre", "not given"
    QString verticalDatum; // "North American Vertical Datum 1988", "not given"
    QString noData; // "-9999", "alpha band", "none"
    QString scale;
    QString offset;
    QString minimum; // "-352.250", "-352.250 (estimated)"
    QString maximum;
    QStringList files; // the dataset's file names, without their folders
    // What its side files name that was not followed, and what is not used for it:
    // "/vsicurl/http://example.com/x.tif: not followed, on the network", "Overviews: not used"
    QStringList notFollowed;
};

HeightfieldTexts HeightfieldInfoTexts(const HeightfieldInfo &info);

// Where the centre of a file's point (its column and line) lies on the map: "46.500417° N,
// 6.499583° E" in degrees, "E 500250 m, N 5099987.5 m" in a projection, "x 375, y -135" without
// a reference system, with the decimals of Information's extent; empty for a file without a
// geotransform.
QString MapPositionText(int column, int line, const HeightfieldInfo &info);
