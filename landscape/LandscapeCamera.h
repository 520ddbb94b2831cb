#pragma once

// Where the landscape view looks from. The camera circles the terrain's centre and looks at it;
// at the first view it stands to the south, 30° above the horizon, as close as leaves the whole
// terrain in view whichever way it turns.

struct LandscapeView
{
    // The camera's direction of view in degrees clockwise from north: 0 looks north from the
    // south, 90 looks east from the west.
    double turn = 0;
    // Degrees above the horizon, from MinTilt to MaxTilt.
    double tilt = 30;
    // The camera's distance as a share of the first view's: smaller is closer.
    double distance = 1;
    // Heights are drawn this many times their true scale.
    double exaggeration = 1;

    bool operator==(const LandscapeView &) const = default;
};

constexpr double MinTilt = 5;
constexpr double MaxTilt = 85;
constexpr double NearestDistance = 0.2;
constexpr double FarthestDistance = 1.5;
// The exaggerations that + and - step through.
constexpr double Exaggerations[] = { 1, 1.5, 2, 3, 4, 6, 8, 12, 16 };

// The view turned by a drag or a key: turn wraps around, tilt and distance stay in their ranges.
LandscapeView Turned(LandscapeView view, double byTurn, double byTilt);
// Closer by `steps` steps of the wheel (farther for negative steps).
LandscapeView Closer(LandscapeView view, double steps);
// The next larger (step 1) or smaller (step -1) exaggeration.
LandscapeView Exaggerated(LandscapeView view, int step);

// A box around the terrain as it is drawn.
struct Box
{
    double west = 0, east = 0, south = 0, north = 0, bottom = 0, top = 0;
};

struct Vec3
{
    double x = 0, y = 0, z = 0;
};

// A pinhole camera for a frame of width × height pixels: x to the east, y to the north, z up.
class LandscapeCamera
{
public:
    LandscapeCamera(const Box &terrain, const LandscapeView &view, int width, int height);

    // The frame position of a point (pixel centres at whole numbers + 0.5) and its depth along the
    // direction of view; false for a point behind the camera.
    bool project(const Vec3 &point, double &x, double &y, double &depth) const;
    // How far above the horizon the direction through frame row y points, in radians.
    double elevationOfRow(double y) const;

    const Vec3 &eye() const { return m_eye; }
    double nearDepth() const { return m_near; }

private:
    void Orient(double turn, double tilt, double distance);
    // Whether every corner of the box is in the frame from this distance, from every side.
    bool BoxInView(const Box &box, double tilt, double distance, int width, int height);

    Vec3 m_target, m_eye, m_right, m_up, m_forward;
    double m_focal = 1;
    double m_centreX = 0, m_centreY = 0;
    double m_near = 0;
};
