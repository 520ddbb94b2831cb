#pragma once

#include "HeightGrid.h"
#include "LandscapeCamera.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// 32-bit pixels 0xffRRGGBB (QImage's RGB32), rows pixelsPerLine pixels apart.
struct RgbFrame
{
    std::uint32_t *pixels = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t pixelsPerLine = 0;
};

// A still picture takes about one grid cell per pixel; a draft, drawn while the view moves,
// a quarter as many.
enum class FrameQuality { Full, Draft };

// Draws a terrain in 3D on the CPU: the grid as a mesh of triangles, lit from the
// north-east and coloured from the viewer's grey, filled through a depth buffer. Points under the
// water level are drawn flat at the water's height in the viewer's water tint; cells with a point
// without data are left out. Above the skyline, and wherever no ground is, the sky shows.
class LandscapeRenderer
{
public:
    explicit LandscapeRenderer(HeightGrid grid = {});

    const HeightGrid &grid() const { return m_grid; }
    // The viewer's water level, 0 to 255.
    void setWaterLevel(int level);
    int waterLevel() const { return m_waterLevel; }
    // The water tinted as the viewer's Scaled Water option has it.
    void setScaledWater(bool scaled);

    // The camera of a view for a frame of this size: the one that render() draws with.
    LandscapeCamera camera(const LandscapeView &view, int width, int height);
    void render(const LandscapeView &view, const RgbFrame &frame,
        FrameQuality quality = FrameQuality::Full);

    // For each pixel of the last frame, one over the depth of the ground it shows; 0 for sky.
    const std::vector<float> &inverseDepths() const { return m_inverseDepths; }
    // The grid step of the last frame: 1 draws every point of the grid, 2 every other one.
    int lastStep() const { return m_lastStep; }

private:
    // The heights as drawn and the colours of the points, for the water level and exaggeration.
    void prepare(double exaggeration);
    int stepFor(const LandscapeCamera &camera, FrameQuality quality) const;
    void drawSky(const LandscapeCamera &camera, const RgbFrame &frame) const;
    void drawGround(
        const LandscapeCamera &camera, const LandscapeView &view, const RgbFrame &frame, int step);

    HeightGrid m_grid;
    int m_waterLevel = 0;
    bool m_scaledWater = true;
    double m_exaggeration = 0; // of the prepared surface; 0 until one is prepared
    bool m_prepared = false;
    std::vector<float> m_surface; // the height each point is drawn at; NaN without data
    std::vector<std::uint32_t> m_colours;
    Box m_box;
    std::vector<float> m_inverseDepths;
    int m_lastStep = 0;

    struct ScreenPoint
    {
        std::int32_t x, y; // in sixteenths of a pixel
        float inverseDepth;
        float red, green, blue;
        bool shown;
    };
    std::vector<ScreenPoint> m_points;
};
