// The viewer's shadings: relief from a drawn terrain, and water over it. Both read the red byte of
// their sources, which in a grey image equals blue and green.
#include "TerrainData.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The tint's lightest value: the shade level 255 × 256.
constexpr int LightestTint = 65280;

const QRgb *Row(const QImage &image, int y)
{
    return reinterpret_cast<const QRgb *>(image.constScanLine(y));
}
QRgb *Row(QImage &image, int y)
{
    return reinterpret_cast<QRgb *>(image.scanLine(y));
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

} // namespace

void ApplyRelief(const QImage &base, QImage &relief, float strength)
{
    const int width = relief.width();
    const int height = relief.height();
    if (width <= 0 || height <= 0 || base.width() < width || base.height() < height)
        return;

    // A shift of 256 or more takes any level out of 0..255, so larger strengths shade the same.
    const double bounded = std::isnan(strength) ? 0.0 : std::clamp(double(strength), -256.0, 256.0);
    // At r pixels a logical pixel, a smooth slope rises 1/r as much from pixel to pixel. A rise d
    // shifts the level by s·d, a fall by (s − 1)·d from the pixel's own level, so the strengths
    // r·s and r·(s − 1) + 1 shade the slope as s does at one pixel; at r = 1 both are s exactly.
    const double ratio = relief.devicePixelRatio();
    const double rise = std::clamp(bounded * ratio, -256.0, 256.0);
    const double fall = std::clamp((bounded - 1) * ratio + 1, -256.0, 256.0);
    std::memcpy(Row(relief, 0), Row(base, 0), size_t(width) * sizeof(QRgb));
    for (int i = 0; i + 1 < height; ++i) {
        const QRgb *above = Row(base, i);
        const QRgb *here = Row(base, i + 1);
        QRgb *out = Row(relief, i + 1);
        out[width - 1] = above[width - 1];
        // Each pixel is compared with its neighbour one row up and one column right: a rise
        // towards it darkens the pixel, a fall lightens it from the neighbour's level.
        for (int j = 0; j + 1 < width; ++j) {
            const int a = qRed(above[j + 1]);
            const int c = qRed(here[j]);
            const int level = a > c ? c - RoundedShift(rise, a - c) : a + RoundedShift(fall, c - a);
            out[j] = GreyOver(out[j], level);
        }
    }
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
    if (scaledWater && level == 0)
        level = 1;
    // Scaled water spreads the tint's whole range over the depths from 0 to the level.
    const int scale = scaledWater ? LightestTint / level : 256;
    for (int y = 0; y < side; ++y) {
        const QRgb *ground = Row(base, y);
        const QRgb *shaded = Row(shade, y);
        QRgb *out = Row(display, y);
        for (int x = 0; x < side; ++x) {
            if (qRed(ground[x]) > level) {
                out[x] = shaded[x];
                continue;
            }
            const int t = std::min(qRed(shaded[x]) * scale, LightestTint);
            out[x] = (out[x] & 0xff000000u) | (qRgb(t / 656, t / 711 + 40, t / 568 + 99) & 0xffffffu);
        }
    }
}
