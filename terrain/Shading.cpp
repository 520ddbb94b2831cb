// The viewer's shadings: relief from a drawn terrain, and water over it. Both read the red byte of
// their sources, which in a grey image equals blue and green. A pixel that is not grey marks a
// point without data (a heightfield's NoData): it keeps its colour, no water covers it, and the
// pixel beside it sees no slope towards it, so that no cliff runs along its edge.
#include "TerrainData.h"
#include "WaterTint.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

const QRgb *Row(const QImage &image, int y)
{
    return reinterpret_cast<const QRgb *>(image.constScanLine(y));
}
QRgb *Row(QImage &image, int y)
{
    return reinterpret_cast<QRgb *>(image.scanLine(y));
}

bool IsGrey(QRgb pixel)
{
    return ((pixel ^ (pixel >> 8)) & 0xffffu) == 0;
}

// A grey level limited to 0..255 over the old pixel's fourth byte.
QRgb GreyOver(QRgb old, int level)
{
    return (old & 0xff000000u) | QRgb(std::clamp(level, 0, 255)) * 0x010101u;
}

// Strength × difference rounded to the nearest integer, an exact half to the even one. The
// product of a float and a difference of at most 255 is exact in a double, and nearbyint rounds
// in the default mode, to even.
int RoundedShift(double strength, int difference)
{
    return int(std::nearbyint(strength * difference));
}

// Shades relief from base with the neighbour k pixels up and k right. Level(above, here, x) gives
// the shaded level of pixel x, whose own and neighbour's pixels both hold data.
template <typename Level> void ShadeRelief(const QImage &base, QImage &relief, int k, Level level)
{
    const int width = relief.width();
    const int height = relief.height();
    for (int y = 0; y < std::min(k, height); ++y)
        std::memcpy(Row(relief, y), Row(base, y), size_t(width) * sizeof(QRgb));
    for (int y = k; y < height; ++y) {
        const QRgb *above = Row(base, y - k);
        const QRgb *here = Row(base, y);
        QRgb *out = Row(relief, y);
        // The last columns take the pixel above, or their own where that one has no data.
        for (int x = std::max(0, width - k); x < width; ++x)
            out[x] = IsGrey(above[x]) ? above[x] : here[x];
        for (int x = 0; x + k < width; ++x) {
            out[x] = IsGrey(here[x]) && IsGrey(above[x + k])
                ? GreyOver(out[x], level(above, here, x))
                : here[x];
        }
    }
}

bool ShadesNothing(const QImage &base, const QImage &relief)
{
    return relief.width() <= 0 || relief.height() <= 0 || base.width() < relief.width()
        || base.height() < relief.height();
}

// A shift of 256 or more takes any level out of 0..255, so larger strengths shade the same.
double Bounded(float strength)
{
    return std::isnan(strength) ? 0.0 : std::clamp(double(strength), -256.0, 256.0);
}

} // namespace

void ApplyRelief(const QImage &base, QImage &relief, float strength)
{
    if (ShadesNothing(base, relief))
        return;
    const double bounded = Bounded(strength);
    // At ratio r the neighbour is k = round(r) pixels away, about one logical pixel: a terrain
    // drawn at fewer points than pixels then repeats its pixels in whole blocks that all see the
    // same neighbour, rather than shading every other pixel flat. Over k pixels a smooth slope
    // changes k/r times as much as over one logical pixel. A rise d shifts the level by s·d, a fall
    // by (s − 1)·d from the pixel's own level, so the strengths s·r/k and (s − 1)·r/k + 1 shade
    // the slope as s does at ratio 1; at whole ratios both are s exactly.
    const double ratio = relief.devicePixelRatio();
    const int k = std::max(1, int(std::lround(ratio)));
    const double rise = std::clamp(bounded * ratio / k, -256.0, 256.0);
    const double fall = std::clamp((bounded - 1) * ratio / k + 1, -256.0, 256.0);
    // A rise towards the neighbour darkens the pixel, a fall lightens it from the neighbour's
    // level.
    ShadeRelief(base, relief, k, [=](const QRgb *above, const QRgb *here, int x) {
        const int a = qRed(above[x + k]);
        const int c = qRed(here[x]);
        return a > c ? c - RoundedShift(rise, a - c) : a + RoundedShift(fall, c - a);
    });
}

void ApplyRelief(const QImage &base, QImage &relief, ReliefStrengths strengths)
{
    if (strengths.x == strengths.y || std::isnan(strengths.x) || std::isnan(strengths.y)) {
        ApplyRelief(base, relief, std::isnan(strengths.x) ? strengths.y : strengths.x);
        return;
    }
    if (ShadesNothing(base, relief))
        return;
    const double ratio = relief.devicePixelRatio();
    const int k = std::max(1, int(std::lround(ratio)));
    const double scale = ratio / k;
    const double sx = Bounded(strengths.x);
    const double sy = Bounded(strengths.y);
    // With one strength s the level is c − s·d for a rise d = a − c and c − (s − 1)·d for a fall:
    // c − (s·d − min(d, 0)). Here s·d is the step along the row (above, from x to x + k) times
    // its strength plus the step along the column (from here up to above) times its own.
    ShadeRelief(base, relief, k, [=](const QRgb *above, const QRgb *here, int x) {
        const int a = qRed(above[x + k]);
        const int c = qRed(here[x]);
        // Without the point above, the diagonal's step is weighed by both strengths alike.
        const double b = IsGrey(above[x]) ? qRed(above[x]) : (a + c) / 2.0;
        const double shift = sx * (a - b) + sy * (b - c) - std::min(a - c, 0);
        return c - int(std::nearbyint(std::clamp(shift * scale, -512.0, 512.0)));
    });
}

void ApplyWater(
    const QImage &base, const QImage &shade, QImage &display, bool scaledWater, int waterLevel)
{
    const int side = DevicePixels(PreviewSide, display.devicePixelRatio());
    for (const QImage *image : { &base, &shade, static_cast<const QImage *>(&display) }) {
        if (image->width() < side || image->height() < side)
            return;
    }

    int level = std::clamp(waterLevel, 0, 255);
    // Scaled water at level 0 stands at level 1.
    if (scaledWater && level == 0)
        level = 1;
    for (int y = 0; y < side; ++y) {
        const QRgb *ground = Row(base, y);
        const QRgb *shaded = Row(shade, y);
        QRgb *out = Row(display, y);
        for (int x = 0; x < side; ++x) {
            if (!IsGrey(ground[x])) {
                out[x] = ground[x];
                continue;
            }
            if (qRed(ground[x]) > level) {
                out[x] = shaded[x];
                continue;
            }
            const TintRgb tint = WaterTint(TintOfLevel(qRed(shaded[x]), scaledWater, level));
            out[x] = (out[x] & 0xff000000u) | (qRgb(tint.red, tint.green, tint.blue) & 0xffffffu);
        }
    }
}
