/*
 * Places a perspective camera around a terrain's box and maps points to pixels. Turned, Closer and
 * Exaggerated return a changed copy of a view, held within its limits; the constructor turns a
 * view into an eye, three axes and a focal length. Target, focal length, centre and near limit
 * must be set before the distance search, because BoxInView projects through them. The search
 * leaves the camera at its last trial position, so Orient has to come last.
 */
#include "LandscapeCamera.h"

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

LandscapeView Turned(LandscapeView view, double byTurn, double byTilt)
{
    // fmod keeps the sign: 10° turned by −30° gives −20°, which becomes 340°.
    view.turn = std::fmod(view.turn + byTurn, 360.0);
    if (view.turn < 0)
        view.turn += 360;
    view.tilt = std::clamp(view.tilt + byTilt, MinTilt, MaxTilt);
    return view;
}

LandscapeView Closer(LandscapeView view, double steps)
{
    // Each step takes a tenth off the distance, so two steps make 1 into 0.81; negative steps move
    // away.
    view.distance
        = std::clamp(view.distance * std::pow(0.9, steps), NearestDistance, FarthestDistance);
    return view;
}

LandscapeView Exaggerated(LandscapeView view, int step)
{
    const int count = int(std::size(Exaggerations));
    // The present value need not be in the table: the step counts from the nearest entry, the
    // earlier one on a tie, and stops at either end.
    int nearest = 0;
    for (int i = 1; i < count; ++i) {
        if (std::abs(Exaggerations[i] - view.exaggeration)
            < std::abs(Exaggerations[nearest] - view.exaggeration))
            nearest = i;
    }
    view.exaggeration = Exaggerations[std::clamp(nearest + step, 0, count - 1)];
    return view;
}

LandscapeCamera::LandscapeCamera(
    const Box &terrain, const LandscapeView &view, int width, int height)
{
    m_target = { (terrain.west + terrain.east) / 2, (terrain.south + terrain.north) / 2,
        (terrain.bottom + terrain.top) / 2 };
    // Half the box's diagonal; the floor keeps the distances above zero for a box without extent.
    const double radius = std::max(1e-6,
        std::hypot(terrain.east - terrain.west, terrain.north - terrain.south,
            terrain.top - terrain.bottom)
            / 2);
    const double halfHeight = Radians(VerticalFieldOfView) / 2;
    // In pixels: a frame 800 high gives 400 / tan 20°, about 1099.
    m_focal = (height / 2.0) / std::tan(halfHeight);
    m_centreX = width / 2.0;
    m_centreY = height / 2.0;
    m_near = radius * 1e-3;

    // The sphere around the terrain fits the frame from any side. The view comes closer, as
    // close as leaves the whole box in view from every side at its tilt, so that turning the
    // terrain neither takes it out of view nor changes its size.
    const double aspect = height > 0 ? double(width) / height : 1;
    const double halfWidth = std::atan(std::tan(halfHeight) * aspect);
    // The narrower half angle decides: in a square frame the sphere fits at radius / sin 20°,
    // about 2.9 radii.
    double far = radius / std::sin(std::min(halfHeight, halfWidth));
    double near = 0;
    // Halves the gap between a distance that is too close and one that fits. From 0 and 8, a fit
    // at 4 makes far 4, then a miss at 2 makes near 2. Forty rounds leave far at the closest fit
    // for practical purposes.
    for (int i = 0; i < 40; ++i) {
        const double middle = (near + far) / 2;
        (BoxInView(terrain, view.tilt, middle, width, height) ? far : near) = middle;
    }
    Orient(view.turn, view.tilt, far * view.distance);
}

void LandscapeCamera::Orient(double turnDegrees, double tiltDegrees, double distance)
{
    const double turn = Radians(turnDegrees);
    const double tilt = Radians(std::clamp(tiltDegrees, MinTilt, MaxTilt));
    // x runs east, y north and z up. Without tilt, turn 0 looks north with east on the right, and
    // turn 90 looks east; tilt points the view downwards.
    m_forward
        = { std::sin(turn) * std::cos(tilt), std::cos(turn) * std::cos(tilt), -std::sin(tilt) };
    m_right = { std::cos(turn), -std::sin(turn), 0 };
    // right × forward: up in the frame, towards the sky.
    m_up = { m_right.y * m_forward.z - m_right.z * m_forward.y,
        m_right.z * m_forward.x - m_right.x * m_forward.z,
        m_right.x * m_forward.y - m_right.y * m_forward.x };
    m_eye = { m_target.x - distance * m_forward.x, m_target.y - distance * m_forward.y,
        m_target.z - distance * m_forward.z };
}

bool LandscapeCamera::BoxInView(
    const Box &box, double tilt, double distance, int width, int height)
{
    // A margin of 4 % of the frame all round.
    const double marginX = 0.04 * width;
    const double marginY = 0.04 * height;
    // The box looks the same after half a turn about its centre, so these four turns stand for
    // eight, 45° apart.
    for (const double turn : { 0.0, 45.0, 90.0, 135.0 }) {
        Orient(turn, tilt, distance);
        for (const double x : { box.west, box.east }) {
            for (const double y : { box.south, box.north }) {
                for (const double z : { box.bottom, box.top }) {
                    // Corners are enough: when all eight are in front of the eye and inside the
                    // margins, so is everything between them.
                    double sx = 0, sy = 0, depth = 0;
                    if (!project({ x, y, z }, sx, sy, depth) || sx < marginX || sx > width - marginX
                        || sy < marginY || sy > height - marginY)
                        return false;
                }
            }
        }
    }
    return true;
}

bool LandscapeCamera::project(const Vec3 &point, double &x, double &y, double &depth) const
{
    const Vec3 relative { point.x - m_eye.x, point.y - m_eye.y, point.z - m_eye.z };
    depth = Dot(relative, m_forward);
    // Written as a negation so that a NaN depth fails too. On failure depth is set, but x and y
    // are not.
    if (!(depth >= m_near))
        return false;
    x = m_centreX + m_focal * Dot(relative, m_right) / depth;
    // Subtracted because rows count downwards while m_up points to the sky.
    y = m_centreY - m_focal * Dot(relative, m_up) / depth;
    return true;
}

double LandscapeCamera::elevationOfRow(double y) const
{
    // The direction through the frame's centre column at that row.
    const double along = m_focal;
    const double above = m_centreY - y;
    const Vec3 direction { along * m_forward.x + above * m_up.x,
        along * m_forward.y + above * m_up.y, along * m_forward.z + above * m_up.z };
    // In radians, positive above the horizon; the centre row gives minus the tilt. Only the ratio
    // matters, so the direction needs no scaling to unit length.
    return std::atan2(direction.z, std::hypot(direction.x, direction.y));
}
