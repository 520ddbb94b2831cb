/*
 * Draws a height grid into a pixel frame in software. prepare() turns heights and levels into
 * drawn heights, colours and a bounding box, and keeps them until the water settings or the
 * exaggeration change. render() builds the camera from that box, clears the depth buffer, paints
 * sky over the whole frame and picks a grid step. drawGround() then projects the chosen points and
 * passes two triangles per cell to FillTriangle, which overwrites a pixel only where the ground is
 * nearer than what it already holds.
 */
#include "LandscapeRenderer.h"

#include "terrain/WaterTint.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// Frame positions are kept in sixteenths of a pixel, so that neighbouring triangles meet exactly.
constexpr int SubPixels = 16;
// Points further out of the frame than this many pixels are not drawn (their triangles reach
// the camera).
constexpr double GuardPixels = 1 << 20;
// The pixel area a grid cell should cover at least.
constexpr double FullCellArea = 1.0;
// Four times the area doubles the step before rounding: at a quarter pixel per cell, a full
// picture takes step 2 and a draft step 4.
constexpr double DraftCellArea = 4.0;

// The sun stands in the north-east, 45° high, as the viewer's relief lights its slopes.
constexpr double SunX = 0.5, SunY = 0.5, SunZ = 0.70710678118654752;
// A slope turned away from the sun keeps 35% of its grey.
constexpr double Ambient = 0.35;

// Each part must lie in 0 to 255, or it spills into its neighbour's bits. The top byte is always
// opaque.
std::uint32_t Rgb(int red, int green, int blue)
{
    return 0xff000000u | std::uint32_t(red) << 16 | std::uint32_t(green) << 8 | std::uint32_t(blue);
}

std::uint32_t WaterRgb(int tint)
{
    const TintRgb rgb = WaterTint(tint);
    return Rgb(rgb.red, rgb.green, rgb.blue);
}

// The sky from the horizon's haze to a deeper blue overhead; below the horizon the haze.
std::uint32_t SkyColour(double elevation)
{
    // From 1.2 radians, about 69°, the blue no longer deepens. The square root makes the haze fade
    // fastest near the horizon: at 0.3 radians up is 0.25 and haze already down to 0.5, giving
    // 140, 172, 222.
    const double up = std::clamp(elevation / 1.2, 0.0, 1.0);
    const double haze = 1 - std::sqrt(up);
    return Rgb(int(70 + 140 * haze), int(120 + 105 * haze), int(200 + 45 * haze));
}

// Rounds down for negative a as well, where C++ division rounds towards zero: -1 by 16 gives -1,
// not 0. Needs b above 0. Without it a triangle just left of the frame would seem to reach column
// 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// One edge of a triangle, v0 to v1: e(p) = a·(p.x − v0.x) + b·(p.y − v0.y), positive inside.
// Where a pixel centre falls on an edge that two triangles share, exactly one of them takes it.
struct Edge
{
    // Declared before bias because members are initialised in this order and bias is worked out
    // from both.
    std::int64_t a, b;
    std::int64_t bias; // 0 where this triangle takes the pixels on the edge, -1 otherwise

    // Two triangles sharing an edge run along it in opposite directions, so a and b change sign
    // between them and just one gets bias 0. For corners in clockwise order on the screen, that
    // one has the edge on its left or as its level top.
    Edge(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
        : a(std::int64_t(y0) - y1)
        , b(std::int64_t(x1) - x0)
        , bias(a > 0 || (a == 0 && b > 0) ? 0 : -1)
    {
    }
};

// The points come as a template parameter because ScreenPoint is private to LandscapeRenderer and
// can't be named here.
template <typename Point>
void FillTriangle(
    const Point &p0, const Point &p1, const Point &p2, const RgbFrame &frame, float *inverseDepths)
{
    // Twice the triangle's area, positive when the corners run clockwise on the screen.
    // Coordinates stay below 2^24 through GuardPixels, so products reach up to 2^50 and need 64
    // bits.
    const std::int64_t area = (std::int64_t(p1.x) - p0.x) * (std::int64_t(p2.y) - p0.y)
        - (std::int64_t(p1.y) - p0.y) * (std::int64_t(p2.x) - p0.x);
    // Seen from behind, or edge on.
    if (area <= 0)
        return;
    const auto [minX, maxX] = std::minmax({ p0.x, p1.x, p2.x });
    const auto [minY, maxY] = std::minmax({ p0.y, p1.y, p2.y });
    // The pixels whose centres (x + ½, y + ½) the bounds hold.
    const int left
        = int(std::max<std::int64_t>(0, FloorDiv(minX - SubPixels / 2 + SubPixels - 1, SubPixels)));
    // Pixel x has its centre at 16x + 8, so left is rounded up and right down. Bounds of 20 and 50
    // give columns 1 and 2, with centres at 24 and 40; column 3 at 56 is out.
    const int right
        = int(std::min<std::int64_t>(frame.width - 1, FloorDiv(maxX - SubPixels / 2, SubPixels)));
    const int top
        = int(std::max<std::int64_t>(0, FloorDiv(minY - SubPixels / 2 + SubPixels - 1, SubPixels)));
    const int bottom
        = int(std::min<std::int64_t>(frame.height - 1, FloorDiv(maxY - SubPixels / 2, SubPixels)));
    // Outside the frame, or so small that it falls between pixel centres.
    if (left > right || top > bottom)
        return;

    // Each point's weight is the edge opposite it.
    const Edge e0(p1.x, p1.y, p2.x, p2.y);
    const Edge e1(p2.x, p2.y, p0.x, p0.y);
    const Edge e2(p0.x, p0.y, p1.x, p1.y);
    // The three edge values at any position add up to area, so after this scaling the weights add
    // up to 1.
    const float perArea = 1.0f / float(area);
    const std::int64_t startX = std::int64_t(left) * SubPixels + SubPixels / 2;
    const std::int64_t startY = std::int64_t(top) * SubPixels + SubPixels / 2;
    // The edges are evaluated once, at the first pixel centre, and from there only added to. Being
    // whole numbers, they gather no rounding error on the way.
    std::int64_t row0 = e0.a * (startX - p1.x) + e0.b * (startY - p1.y);
    std::int64_t row1 = e1.a * (startX - p2.x) + e1.b * (startY - p2.y);
    std::int64_t row2 = e2.a * (startX - p0.x) + e2.b * (startY - p0.y);
    for (int y = top; y <= bottom; ++y) {
        std::int64_t w0 = row0, w1 = row1, w2 = row2;
        std::uint32_t *line = frame.pixels + y * frame.pixelsPerLine;
        float *depths = inverseDepths + std::ptrdiff_t(y) * frame.width;
        for (int x = left; x <= right; ++x) {
            // The OR is negative as soon as one of the three is, so one comparison tests all
            // edges. The bias decides only who takes the pixel; the weights below use the plain
            // values.
            if (((w0 + e0.bias) | (w1 + e1.bias) | (w2 + e2.bias)) >= 0) {
                const float f0 = float(w0) * perArea;
                const float f1 = float(w1) * perArea;
                const float f2 = float(w2) * perArea;
                // One over the depth changes linearly across the screen, which depth itself does
                // not, so plain screen weights give it correctly.
                const float inverse
                    = f0 * p0.inverseDepth + f1 * p1.inverseDepth + f2 * p2.inverseDepth;
                // Larger means nearer. The buffer's starting 0 stands for infinitely far, so the
                // first ground always wins over sky; at equal depth the earlier triangle stays.
                if (inverse > depths[x]) {
                    depths[x] = inverse;
                    line[x] = Rgb(int(f0 * p0.red + f1 * p1.red + f2 * p2.red),
                        int(f0 * p0.green + f1 * p1.green + f2 * p2.green),
                        int(f0 * p0.blue + f1 * p1.blue + f2 * p2.blue));
                }
            }
            w0 += e0.a * SubPixels;
            w1 += e1.a * SubPixels;
            w2 += e2.a * SubPixels;
        }
        row0 += e0.b * SubPixels;
        row1 += e1.b * SubPixels;
        row2 += e2.b * SubPixels;
    }
}

// The indices 0, step, 2·step, ... and the last one.
std::vector<int> EveryStep(int count, int step)
{
    // The step must be at least 1, or the loop would not end.
    std::vector<int> indices;
    for (int i = 0; i < count; i += step)
        indices.push_back(i);
    // Keeps the terrain's far edge in place at coarse steps: 10 points with step 4 give 0, 4, 8,
    // 9, the last cell being narrower.
    if (!indices.empty() && indices.back() != count - 1)
        indices.push_back(count - 1);
    return indices;
}

} // namespace

LandscapeRenderer::LandscapeRenderer(HeightGrid grid)
    : m_grid(std::move(grid))
{
}

void LandscapeRenderer::setWaterLevel(int level)
{
    // The level later indexes waterHeights, so it is held to 0 to 255 before it is stored.
    level = std::clamp(level, 0, 255);
    if (level != m_waterLevel)
        m_prepared = false;
    m_waterLevel = level;
}

void LandscapeRenderer::setScaledWater(bool scaled)
{
    if (scaled != m_scaledWater)
        m_prepared = false;
    m_scaledWater = scaled;
}

// Turning, tilting or moving closer changes neither heights nor colours, so those views return at
// once. Everything here is for the whole grid, whatever step is drawn later.
void LandscapeRenderer::prepare(double exaggeration)
{
    if (m_prepared && exaggeration == m_exaggeration)
        return;
    m_prepared = true;
    m_exaggeration = exaggeration;
    const int columns = m_grid.columns;
    const int rows = m_grid.rows;
    const std::size_t count = m_grid.heights.size();
    m_surface.assign(count, std::numeric_limits<float>::quiet_NaN());
    m_colours.assign(count, 0);
    // A row of n points spans n - 1 gaps. The box is set before the empty check, so the camera
    // gets a valid, flat box even without a grid.
    m_box = Box { 0, std::max(0, columns - 1) * m_grid.spacingX, 0,
        std::max(0, rows - 1) * m_grid.spacingY, 0, 0 };
    if (m_grid.empty())
        return;

    // Heights grow from the lowest point, so that the terrain stays on its ground.
    float lowest = std::numeric_limits<float>::infinity();
    // The order of the arguments matters: a NaN height compares as not smaller, so std::min
    // returns lowest and points without data drop out.
    for (const float height : m_grid.heights)
        lowest = std::min(lowest, height);
    const float water = m_grid.waterHeights[std::size_t(m_waterLevel)];
    if (std::isinf(lowest))
        lowest = water; // no point has data
    // With the lowest point at 100 and exaggeration 2, a height of 150 is drawn at 200 while 100
    // stays at 100.
    const auto drawn
        = [&](float height) { return float(lowest + (height - lowest) * exaggeration); };
    // Past the grid's edge the clamped index returns the edge point itself, and the divisors below
    // then count one gap instead of two. A neighbour without data is taken as level with the
    // point.
    const auto height = [&](int c, int r, float fallback) {
        const float h
            = m_grid
                  .heights[m_grid.index(std::clamp(c, 0, columns - 1), std::clamp(r, 0, rows - 1))];
        return std::isnan(h) ? fallback : h;
    };
    // Starts the wrong way round, so the first point with data sets both; if there is none, top
    // stays below bottom and the box keeps its zero heights.
    double bottom = std::numeric_limits<double>::infinity();
    double top = -bottom;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const std::size_t i = m_grid.index(c, r);
            const float own = m_grid.heights[i];
            if (std::isnan(own))
                continue;
            const int level = m_grid.levels[i];
            // Grey levels decide what is under water, not heights. All such points share one drawn
            // height, but each is tinted by its own level.
            if (level <= m_waterLevel) {
                m_surface[i] = drawn(water);
                m_colours[i] = WaterRgb(TintOfLevel(level, m_scaledWater, m_waterLevel));
            } else {
                m_surface[i] = drawn(own);
                // The slope from the neighbours on either side, in the drawn heights.
                const double eastward = exaggeration
                    * (height(c + 1, r, own) - height(c - 1, r, own))
                    / ((c > 0 && c + 1 < columns ? 2 : 1) * m_grid.spacingX);
                // Rows count from north to south, so the northern neighbour is r - 1.
                const double northward = exaggeration
                    * (height(c, r - 1, own) - height(c, r + 1, own))
                    / ((r > 0 && r + 1 < rows ? 2 : 1) * m_grid.spacingY);
                // The cosine between the sun's unit vector and the surface normal (-eastward,
                // -northward, 1). Level ground gives 0.707 and a light of about 0.81, so level 200
                // is drawn as grey 162.
                const double facing = (-eastward * SunX - northward * SunY + SunZ)
                    / std::sqrt(eastward * eastward + northward * northward + 1);
                const double light = Ambient + (1 - Ambient) * std::max(0.0, facing);
                const int grey = std::clamp(int(level * light + 0.5), 0, 255);
                m_colours[i] = Rgb(grey, grey, grey);
            }
            bottom = std::min(bottom, double(m_surface[i]));
            top = std::max(top, double(m_surface[i]));
        }
    }
    if (top >= bottom) {
        m_box.bottom = bottom;
        m_box.top = top;
    }
}

LandscapeCamera LandscapeRenderer::camera(const LandscapeView &view, int width, int height)
{
    // The box depends on water level and exaggeration, so it has to be brought up to date before
    // the camera is placed by it.
    prepare(view.exaggeration);
    return LandscapeCamera(m_box, view, width, height);
}

int LandscapeRenderer::stepFor(const LandscapeCamera &camera, FrameQuality quality) const
{
    const int cells = (m_grid.columns - 1) * (m_grid.rows - 1);
    // A single row or column has no cells to fill, and dividing by the count below would fail.
    if (cells <= 0)
        return 1;
    // The terrain's frame area, as its four corners at mid-height show it.
    const double middle = (m_box.bottom + m_box.top) / 2;
    const Vec3 corners[]
        = { { m_box.west, m_box.south, middle }, { m_box.east, m_box.south, middle },
              { m_box.east, m_box.north, middle }, { m_box.west, m_box.north, middle } };
    double xs[4], ys[4];
    for (int i = 0; i < 4; ++i) {
        double depth = 0;
        // With a corner behind the camera the area can't be measured, so every grid point is
        // drawn.
        if (!camera.project(corners[i], xs[i], ys[i], depth))
            return 1;
    }
    double area = 0;
    for (int i = 0; i < 4; ++i)
        area += xs[i] * ys[(i + 1) % 4] - xs[(i + 1) % 4] * ys[i];
    // The loop sums twice the quadrilateral's signed area; the sign only tells which way round the
    // corners run. 262144 pixels over 1024 × 1024 cells come to 0.25 each.
    const double perCell = std::abs(area) / 2 / cells;
    const double wanted = quality == FrameQuality::Full ? FullCellArea : DraftCellArea;
    // Seen exactly edge on, the terrain covers no area: the largest step is taken and a division
    // by zero avoided.
    if (perCell <= 0)
        return std::max(m_grid.columns, m_grid.rows);
    return std::clamp(
        int(std::ceil(std::sqrt(wanted / perCell))), 1, std::max(m_grid.columns, m_grid.rows));
}

void LandscapeRenderer::render(
    const LandscapeView &view, const RgbFrame &frame, FrameQuality quality)
{
    if (frame.width <= 0 || frame.height <= 0)
        return;
    // this-> is needed because the new variable already hides the method of the same name.
    const LandscapeCamera camera = this->camera(view, frame.width, frame.height);
    m_inverseDepths.assign(std::size_t(frame.width) * std::size_t(frame.height), 0.0f);
    drawSky(camera, frame);
    // Stays 0 when there is no grid, telling that no ground was drawn.
    m_lastStep = 0;
    if (m_grid.empty())
        return;
    m_lastStep = stepFor(camera, quality);
    drawGround(camera, view, frame, m_lastStep);
}

void LandscapeRenderer::drawSky(const LandscapeCamera &camera, const RgbFrame &frame) const
{
    for (int y = 0; y < frame.height; ++y) {
        std::uint32_t *line = frame.pixels + y * frame.pixelsPerLine;
        // Elevation depends on the row alone, so one colour fills it. Only width pixels are
        // written, as pixelsPerLine may be larger.
        std::fill(line, line + frame.width, SkyColour(camera.elevationOfRow(y + 0.5)));
    }
}

void LandscapeRenderer::drawGround(
    const LandscapeCamera &camera, const LandscapeView &view, const RgbFrame &frame, int step)
{
    const std::vector<int> columns = EveryStep(m_grid.columns, step);
    const std::vector<int> rows = EveryStep(m_grid.rows, step);
    const int width = int(columns.size());
    const int height = int(rows.size());
    // Entries keep values from the last frame, so the other fields of a point count only while
    // shown is true.
    m_points.resize(std::size_t(width) * std::size_t(height));
    const double northEdge = (m_grid.rows - 1) * m_grid.spacingY;
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) {
            ScreenPoint &point = m_points[std::size_t(j) * std::size_t(width) + std::size_t(i)];
            const std::size_t at = m_grid.index(columns[std::size_t(i)], rows[std::size_t(j)]);
            double x = 0, y = 0, depth = 0;
            // The order of the tests matters: x and y are meaningful only once project has
            // returned true, and points without data never get that far.
            point.shown = !std::isnan(m_surface[at])
                && camera.project(
                    { columns[std::size_t(i)] * m_grid.spacingX,
                        northEdge - rows[std::size_t(j)] * m_grid.spacingY, m_surface[at] },
                    x, y, depth)
                && std::abs(x) < GuardPixels && std::abs(y) < GuardPixels;
            if (!point.shown)
                continue;
            point.x = std::int32_t(std::lround(x * SubPixels));
            point.y = std::int32_t(std::lround(y * SubPixels));
            point.inverseDepth = float(1 / depth);
            const std::uint32_t colour = m_colours[at];
            // The added half survives the weighting, since the weights add up to 1, and makes the
            // int() in FillTriangle round to the nearest value.
            point.red = float((colour >> 16) & 0xff) + 0.5f;
            point.green = float((colour >> 8) & 0xff) + 0.5f;
            point.blue = float(colour & 0xff) + 0.5f;
        }
    }

    // Nearer cells first, so that fewer pixels are written twice: a camera looking north stands
    // at the southern edge, where the rows end.
    const double turn = view.turn * std::numbers::pi / 180;
    // Looking north, cos is 1 and the rows are taken from the last to the first; looking east, sin
    // is 1 and the columns go from west to east. This order only saves work, as the depth test
    // settles what shows.
    const bool southFirst = std::cos(turn) > 0;
    const bool westFirst = std::sin(turn) > 0;
    float *depths = m_inverseDepths.data();
    for (int n = 0; n + 1 < height; ++n) {
        const int j = southFirst ? height - 2 - n : n;
        for (int m = 0; m + 1 < width; ++m) {
            const int i = westFirst ? m : width - 2 - m;
            const ScreenPoint *northWest
                = &m_points[std::size_t(j) * std::size_t(width) + std::size_t(i)];
            const ScreenPoint *northEast = northWest + 1;
            const ScreenPoint *southWest = northWest + width;
            const ScreenPoint *southEast = southWest + 1;
            // The cell is split from north-east to south-west, and each half needs just its own
            // three corners. Both halves list them clockwise as seen from above, so FillTriangle
            // drops slopes that face away from the camera.
            if (northWest->shown && northEast->shown && southWest->shown)
                FillTriangle(*northWest, *northEast, *southWest, frame, depths);
            if (northEast->shown && southEast->shown && southWest->shown)
                FillTriangle(*northEast, *southEast, *southWest, frame, depths);
        }
    }
}
