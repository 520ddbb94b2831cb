#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>

// No GDAL here: the windows show these values on every platform.

// A file that a heightfield's side files name (as its overview, its mask or a VRT's source) and
// that GDAL was not let read: Orvanel reads only local, ordinary files.
struct RefusedFile
{
    enum class Reason {
        Remote, // a URL, a cloud store, another machine's share
        NotOrdinary, // a FIFO, a device, a socket, a folder, a file of /proc or /sys
        ArchiveInArchive, // a zip inside a zip
    };
    QString name; // as the side file names it
    Reason reason = Reason::Remote;
    bool operator==(const RefusedFile &) const = default;
};

// What the information dialog and the viewer show of a heightfield. Elevations are in the file's
// vertical unit with the band's scale and offset applied.
struct HeightfieldInfo
{
    // False when GDAL could not read the file; readError then holds GDAL's reason.
    bool readable = false;
    QString readError;

    QString driver; // GDAL's short driver name ("GTiff")
    QString driverName; // and its long name ("GeoTIFF")
    QString dataType; // the band's sample type ("Int16", "Float32")
    int xPoints = 0;
    int yPoints = 0;

    // The pixel size of the geotransform (absolute values); 1 and 1 without one.
    double scaleX = 1;
    double scaleY = 1;
    bool hasGeotransform = false;
    // A geotransform with rotation terms: the grid is drawn as stored, not north up.
    bool rotated = false;
    // The grid's horizontal unit is degrees: a geographic reference system, or none at all with
    // an extent within ±180°/±90° and pixels under 0.01.
    bool degrees = false;
    // For degrees, a pixel's ground size in metres at the grid's centre.
    double groundScaleX = 0;
    double groundScaleY = 0;
    // The extent in the grid's own unit, from the geotransform (pixel corners).
    double west = 0;
    double east = 0;
    double south = 0;
    double north = 0;
    // The geotransform: map x = [0] + column × [1] + line × [2], map y = [3] + column × [4] +
    // line × [5], for a file's column and line (0, 0 the top left corner of its first point).
    std::array<double, 6> geoTransform { 0, 1, 0, 0, 0, 1 };
    QString referenceName; // the reference system's name, empty without one
    QString horizontalUnit; // a projected system's unit ("metre", "US survey foot"), else empty
    int epsgCode = 0; // 0 when it has none
    QString verticalUnit; // the band's unit as the file names it, empty when it says none
    QString
        verticalDatum; // a compound system's vertical datum ("North American Vertical Datum 1988")

    // The distance on the ground between neighbouring points along a row (x) and along a column
    // (y) at the grid's centre, in the elevations' own unit (feet for elevations in feet): a
    // geographic grid's degrees and a projection's units measured on its ellipsoid, the
    // projection's scale there taken out. 0 where the file does not say.
    double pointSpacingX = 0;
    double pointSpacingY = 0;

    bool hasNoData = false;
    double noData = 0; // the band's NoData value, as stored (before scale and offset)
    bool alphaMask = false; // an alpha band marks the points without data
    double scale = 1;
    double offset = 0;

    // The true range of the elevations, NoData left out: from statistics the file stores only
    // when they are exact, else read from every point. rangeExact is false only for a grid too
    // large to read whole, whose range is then taken from a decimated read. A band without a
    // single elevation has minimum = maximum = 0.
    double minimum = 0;
    double maximum = 0;
    bool rangeExact = true;
    // The range the file's own statistics state, where it is not the one read from its points.
    bool statedRangeDiffers = false;
    double statedMinimum = 0;
    double statedMaximum = 0;

    // The dataset's files: the file itself first, then its side files.
    QStringList files;

    // What its side files name that GDAL was not let read, each once.
    QList<RefusedFile> refusedFiles;
    // Its overviews, or its mask, are not used: one of them names a file GDAL was not let read,
    // or cannot be read. The points come from the grid itself.
    bool overviewsIgnored = false;
    bool maskIgnored = false;

    // The .ter size value: one less than the larger point count.
    int size() const { return std::max(xPoints, yPoints) - 1; }
};
