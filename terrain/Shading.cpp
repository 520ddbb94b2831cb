// The viewer's shadings: relief from a drawn terrain, and water over it. Both run for every
// 257 × 257 image the viewer shows (water on every move of its slider), so their pixel loops are
// written without tables or branches for the compiler to vectorise, and built for the widest
// vector units common x86-64 processors have.

#include "TerrainData.h"
#include "VectorClones.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

quint32 Red(quint32 pixel)
{
    return (pixel >> 16) & 0xffu;
}

// A relief pixel over the old one's fourth byte: the lower of the two levels a and c, moved by
// shift (strength × (c - a), rounded) and limited to 0..255.
quint32 ReliefPixel(quint32 old, int a, int c, int shift)
{
    const auto level = quint32(std::clamp(std::min(a, c) + shift, 0, 255));
    return (old & 0xff000000u) | level * 0x010101u;
}

// One row of relief: out[j] shades here[j] by its difference with above[j + 1], up and to the
// right. The shift is strength × difference rounded to nearest, ties to even; the product of a
// float and a difference of at most 255 is exact in a double, and adding and taking away 1.5 × 2^52
// rounds it in the default rounding mode.
VECTOR_CLONES void ReliefRow(
    const quint32 *above, const quint32 *here, quint32 *out, int width, double strength)
{
    constexpr double Rounder = 6755399441055744.0;
    for (int j = 0; j < width; ++j) {
        const int a = int(Red(above[j + 1]));
        const int c = int(Red(here[j]));
        const int shift = int((double(c - a) * strength + Rounder) - Rounder);
        out[j] = ReliefPixel(out[j], a, c, shift);
    }
}

// A strength of exactly numerator / 2^exponent, with numerator × 255 well inside 32 bits. The
// viewer's strengths are all of this kind (a height scale × 255 / 4096).
struct BinaryFraction
{
    int numerator;
    int exponent;
};

std::optional<BinaryFraction> AsBinaryFraction(double strength)
{
    for (int exponent = 1; exponent <= 24; ++exponent) {
        const double numerator = std::ldexp(strength, exponent);
        if (numerator == std::trunc(numerator) && std::abs(numerator) * 255 < double(1 << 30))
            return BinaryFraction { int(numerator), exponent };
    }
    return std::nullopt;
}

// ReliefRow in integers alone, for a strength that is a binary fraction: the shift is the
// product numerator × difference divided by 2^exponent, rounded half to even.
VECTOR_CLONES void ReliefRowExact(
    const quint32 *above, const quint32 *here, quint32 *out, int width, BinaryFraction strength)
{
    const int belowHalf = (1 << (strength.exponent - 1)) - 1;
    for (int j = 0; j < width; ++j) {
        const int a = int(Red(above[j + 1]));
        const int c = int(Red(here[j]));
        const int product = (c - a) * strength.numerator;
        const int oddQuotient = (product >> strength.exponent) & 1;
        const int shift = (product + belowHalf + oddQuotient) >> strength.exponent;
        out[j] = ReliefPixel(out[j], a, c, shift);
    }
}

// One row of water: the shade above the level, a blue tint of the shade at or below it. The tint
// of shade level b is t / 656, t / 711 + 40 and t / 568 + 99 with t = min(b × scale, 65280); the
// divisions are done as multiplications and shifts that are exact for every t up to 65280.
VECTOR_CLONES void WaterRow(const quint32 *ground, const quint32 *shade, quint32 *out, int width,
    quint32 scale, quint32 level)
{
    for (int x = 0; x < width; ++x) {
        const quint32 t = std::min(Red(shade[x]) * scale, 65280u);
        const quint32 tint = ((t >> 4) * 3197u >> 17) << 16 | ((t * 23597u >> 24) + 40) << 8
            | ((t * 59075u >> 25) + 99);
        out[x] = Red(ground[x]) > level ? shade[x] : (out[x] & 0xff000000u) | tint;
    }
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
    const std::optional<BinaryFraction> exact = AsBinaryFraction(bounded);
    std::memcpy(relief.scanLine(0), base.constScanLine(0), size_t(width) * 4);
    for (int i = 0; i + 1 < height; ++i) {
        const auto *above = reinterpret_cast<const quint32 *>(base.constScanLine(i));
        const auto *here = reinterpret_cast<const quint32 *>(base.constScanLine(i + 1));
        auto *out = reinterpret_cast<quint32 *>(relief.scanLine(i + 1));
        out[width - 1] = above[width - 1];
        if (exact)
            ReliefRowExact(above, here, out, width - 1, *exact);
        else
            ReliefRow(above, here, out, width - 1, bounded);
    }
}

void ApplyWater(
    const QImage &base, const QImage &shade, QImage &display, bool scaledWater, int waterLevel)
{
    constexpr int Side = 257;
    constexpr int LightestTint = 65280;
    for (const QImage *image : { &base, &shade, static_cast<const QImage *>(&display) }) {
        if (image->width() < Side || image->height() < Side)
            return;
    }

    int level = std::clamp(waterLevel, 0, 255);
    if (scaledWater && level == 0)
        level = 1;
    // Scaled water spreads the tint's whole range over the depths from 0 to the level.
    const auto scale = quint32(scaledWater ? LightestTint / level : 256);
    for (int y = 0; y < Side; ++y) {
        WaterRow(reinterpret_cast<const quint32 *>(base.constScanLine(y)),
            reinterpret_cast<const quint32 *>(shade.constScanLine(y)),
            reinterpret_cast<quint32 *>(display.scanLine(y)), Side, scale, quint32(level));
    }
}
