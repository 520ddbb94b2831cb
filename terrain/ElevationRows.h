#pragma once

#include <array>
#include <functional>
#include <string>

// What becomes of the points of a heightfield that hold no data when it is written: filled in
// from the nearest points that hold data, set to its lowest elevation, or kept as NoData where the
// format written marks points so (a float GeoTIFF, a 16-bit PNG; never a Terragen terrain, where
// every point holds one). Kept and lowest read the same rows, NaN where a point holds no data.
enum class NoDataPoints { FillFromNearest, Lowest, Keep };

// A heightfield's elevations in metres, row by row, whatever its format: row 0 is the northern
// edge and each row runs from west to east. What writes a terrain or another format reads
// through this, one row at a time, so that no grid need be held whole.
class ElevationRows
{
public:
    virtual ~ElevationRows() = default;

    // Known once the rows are open: the point counts, the range of the elevations (metres, the
    // points without data left out; 0..0 when there are none) and the ground distance in metres
    // between neighbouring points along a row (x) and down a column (y), 0 where the file does
    // not say.
    int columns() const { return m_columns; }
    int rows() const { return m_rows; }
    double lowest() const { return m_lowest; }
    double highest() const { return m_highest; }
    double spacingX() const { return m_spacingX; }
    double spacingY() const { return m_spacingY; }
    // The elevations' unit where the file names one that is no known length: its elevations are
    // then taken as metres. Empty otherwise.
    const std::string &unknownUnit() const { return m_unknownUnit; }
    // Whether some points may hold no data (they read as NaN).
    bool mayLackData() const { return m_mayLackData; }
    // Where the rows lie on a map, for a heightfield that says: the geotransform of the north-up
    // grid (map x = [0] + column × [1] + row × [2], map y = [3] + column × [4] + row × [5], from
    // the outer corner of the first point) and its reference system as WKT, empty for none.
    bool placed() const { return m_placed; }
    const std::array<double, 6> &geoTransform() const { return m_geoTransform; }
    const std::string &referenceWkt() const { return m_referenceWkt; }

    // Fills metres[0 .. columns() - 1] with the row's elevations, NaN where a point holds no
    // data. Rows are asked for in any order, though fastest from north to south. False when the
    // file cannot be read; error() says why.
    virtual bool readRow(int row, double *metres) = 0;
    const std::string &error() const { return m_error; }
    // Whether readRow may be called from several threads at once (rows held in memory).
    virtual bool readsSideBySide() const { return false; }

protected:
    int m_columns = 0;
    int m_rows = 0;
    double m_lowest = 0;
    double m_highest = 0;
    double m_spacingX = 0;
    double m_spacingY = 0;
    bool m_mayLackData = false;
    bool m_placed = false;
    std::array<double, 6> m_geoTransform { 0, 1, 0, 0, 0, 1 };
    std::string m_referenceWkt;
    std::string m_unknownUnit;
    std::string m_error;

    // Places rows that lie nowhere on a map on their own ground, in metres at their spacing, the
    // south-western point at 0, 0, as Terragen lays out its terrains and GDAL reads them: so
    // that what they are written as keeps how far apart their points lie.
    void placeOnOwnGround()
    {
        m_placed = true;
        m_geoTransform
            = { -m_spacingX / 2, m_spacingX, 0, (m_rows - 0.5) * m_spacingY, 0, -m_spacingY };
    }

    // Takes the shape, range, spacing and place of other rows.
    void takeShapeOf(const ElevationRows &other)
    {
        m_columns = other.m_columns;
        m_rows = other.m_rows;
        m_lowest = other.m_lowest;
        m_highest = other.m_highest;
        m_spacingX = other.m_spacingX;
        m_spacingY = other.m_spacingY;
        m_mayLackData = other.m_mayLackData;
        m_placed = other.m_placed;
        m_geoTransform = other.m_geoTransform;
        m_referenceWkt = other.m_referenceWkt;
        m_unknownUnit = other.m_unknownUnit;
        m_error = other.m_error;
    }
};

// Told how many rows are written, of how many; answers false to stop.
using RowProgress = std::function<bool(int rowsWritten, int rows)>;
