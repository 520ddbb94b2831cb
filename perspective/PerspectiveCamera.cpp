/*
 * Places a camera that looks at the middle of a terrain's box and maps points to frame pixels. The
 * free functions return a changed copy of a view within its limits; the constructor turns such a
 * view into an eye position, three perpendicular directions and a focal length in pixels. project
 * and elevationOfRow then only read those, so a changed view or frame size needs a new camera.
 */
#include "PerspectiveCamera.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

namespace {

// The frame's height spans 40°.
constexpr double VerticalFieldOfView = 40;

double Radians(double degrees)
{
    return degrees * std::numbers::pi / 180;
}

double Dot(const Vec3 &a, const Vec3 &b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

} // namespace

PerspectiveView Turned(PerspectiveView view, double byTurn, double byTilt)
{
    // fmod keeps the sign, so 10 - 15 gives -5 and the next step makes it 355.
    view.turn = std::fmod(view.turn + byTurn, 360.0);
    if (view.turn < 0)
        view.turn += 360;
    view.tilt = std::clamp(view.tilt + byTilt, MinTilt, MaxTilt);
    return view;
}

PerspectiveView Closer(PerspectiveView view, double steps)
{
    // Each step scales the distance by 0.9: two steps give 0.81 of it, and a negative step moves
    // away.
    view.distance
        = std::clamp(view.distance * std::pow(0.9, steps), NearestDistance, FarthestDistance);
    return view;
}

PerspectiveView Exaggerated(PerspectiveView view, int step)
{
    // Starts from the table entry nearest the current value, the earlier one on a tie, so a value
    // outside the table also works. Steps past either end stay at that end.
    const int count = int(std::size(Exaggerations));
    int nearest = 0;
    for (int i = 1; i < count; ++i) {
        if (std::abs(Exaggerations[i] - view.exaggeration)
            < std::abs(Exaggerations[nearest] - view.exaggeration))
            nearest = i;
    }
    view.exaggeration = Exaggerations[std::clamp(nearest + step, 0, count - 1)];
    return view;
}

PerspectiveCamera::PerspectiveCamera(
    const Box &terrain, const PerspectiveView &view, int width, int height)
{
    const Vec3 target { (terrain.west + terrain.east) / 2, (terrain.south + terrain.north) / 2,
        (terrain.bottom + terrain.top) / 2 };
    // Half the box's diagonal. The lower bound keeps a terrain of one point from giving a zero
    // distance and near limit.
    const double radius = std::max(1e-6,
        std::hypot(terrain.east - terrain.west, terrain.north - terrain.south,
            terrain.top - terrain.bottom)
            / 2);
    const double halfHeight = Radians(VerticalFieldOfView) / 2;
    const double aspect = height > 0 ? double(width) / height : 1;
    // The narrower half angle decides the distance: a wide frame uses 20°, so the eye stands
    // radius / sin 20°, about 2.92 radii, away at distance 1.
    const double halfWidth = std::atan(std::tan(halfHeight) * aspect);
    // The sphere around the terrain fits the frame, so no turn takes any of it out of view.
    const double fitting = radius / std::sin(std::min(halfHeight, halfWidth));

    const double turn = Radians(view.turn);
    const double tilt = Radians(std::clamp(view.tilt, MinTilt, MaxTilt));
    // Turn 0 looks along +y and turn 90 along +x; a positive tilt looks down.
    m_forward
        = { std::sin(turn) * std::cos(tilt), std::cos(turn) * std::cos(tilt), -std::sin(tilt) };
    // Has no z part, so the horizon stays level at any tilt.
    m_right = { std::cos(turn), -std::sin(turn), 0 };
    // right × forward: up in the frame, towards the sky.
    m_up = { m_right.y * m_forward.z - m_right.z * m_forward.y,
        m_right.z * m_forward.x - m_right.x * m_forward.z,
        m_right.x * m_forward.y - m_right.y * m_forward.x };
    const double distance = fitting * view.distance;
    m_eye = { target.x - distance * m_forward.x, target.y - distance * m_forward.y,
        target.z - distance * m_forward.z };
    // Pixels per unit of sideways offset at depth 1: a frame 800 high gives 400 / tan 20°, about
    // 1099.
    m_focal = (height / 2.0) / std::tan(halfHeight);
    m_centreX = width / 2.0;
    m_centreY = height / 2.0;
    m_near = radius * 1e-3;
}

bool PerspectiveCamera::project(const Vec3 &point, double &x, double &y, double &depth) const
{
    const Vec3 relative { point.x - m_eye.x, point.y - m_eye.y, point.z - m_eye.z };
    depth = Dot(relative, m_forward);
    // Written as a negation so that a NaN depth is refused too. On false, x and y are left unset,
    // but depth has been written.
    if (!(depth >= m_near))
        return false;
    x = m_centreX + m_focal * Dot(relative, m_right) / depth;
    // Frame rows count downwards, so up is subtracted.
    y = m_centreY - m_focal * Dot(relative, m_up) / depth;
    return true;
}

// Gives the angle above the horizontal in radians, negative when looking down: at tilt 30 the
// middle row gives -30°. It undoes the vertical part of project, with the focal length as the
// depth.
double PerspectiveCamera::elevationOfRow(double y) const
{
    // The direction through the frame's centre column at that row.
    const double along = m_focal;
    const double above = m_centreY - y;
    const Vec3 direction { along * m_forward.x + above * m_up.x,
        along * m_forward.y + above * m_up.y, along * m_forward.z + above * m_up.z };
    return std::atan2(direction.z, std::hypot(direction.x, direction.y));
}
