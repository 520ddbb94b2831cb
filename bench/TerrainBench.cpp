// Drawing terrains as thumbnails and viewer images, and shading the viewer's images, each beside
// a baseline measured in the same run.
#include "Fixtures.h"
#include "PeakMemory.h"
#include "ReferenceRasteriser.h"
#include "RunBenchmarks.h"

#include "terrain/TerrainData.h"
#include "tests/common/WithoutIoUring.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <QFile>

#include <cstring>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace {

using Draw = std::function<void(QImage &target)>;

constexpr int ThumbnailSide = 64;
constexpr int ViewerSide = 257;

// The browser keeps thumbnails as 8-bit grey images; the viewer draws into a 32-bit one.
QImage Target(int side)
{
    return QImage(
        side, side, side == ThumbnailSide ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
}

// Times draw and records, from one extra call, the peak heap bytes that it takes beyond the
// target. The figure and its reference must draw the same pixels; a benchmark that does not
// fails rather than report a speed.
void MeasureDraw(benchmark::State &state, int side, const Draw &draw, const Draw &reference)
{
    QImage target = Target(side);
    QImage expected = Target(side);
    reference(expected);
    const qint64 peak = PeakExtraBytesOf([&] { draw(target); });
    if (target != expected) {
        state.SkipWithError("the drawing differs from the reference's");
        return;
    }
    for (auto _ : state) {
        draw(target);
        benchmark::DoNotOptimize(target.constBits());
        benchmark::ClobberMemory();
    }
    state.counters["peak_extra_bytes"] = double(peak);
}

// Registers a draw beside its reference, both drawing the same pixels.
void RegisterBesideReference(const QString &name, int side, const Draw &ours, const Draw &reference)
{
    benchmark::RegisterBenchmark(name.toUtf8().constData(), [=](benchmark::State &state) {
        MeasureDraw(state, side, ours, reference);
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((name + QStringLiteral("/reference")).toUtf8().constData(),
        [=](benchmark::State &state) { MeasureDraw(state, side, reference, reference); })
        ->Unit(benchmark::kMicrosecond);
}

void RegisterDraws(int side, const char *what)
{
    for (const int points : { 257, 1025, 4097, 8193 }) {
        RegisterBesideReference(
            QStringLiteral("%1/ter%2").arg(QLatin1String(what)).arg(points), side,
            [points](QImage &target) {
                TerrainHeader header {};
                DrawTerTerrain(benchfixtures::Terrain(points), header, target);
            },
            [points](QImage &target) { ReferenceDrawTer(benchfixtures::Terrain(points), target); });
    }
    RegisterBesideReference(
        QStringLiteral("%1/raw257").arg(QLatin1String(what)), side,
        [](QImage &target) {
            TerrainHeader header {};
            DrawRawTerrain(benchfixtures::RawTerrain(), header, target, true);
        },
        [](QImage &target) { ReferenceDrawRaw(benchfixtures::RawTerrain(), target, true); });
}

// A thumbnail of a terrain that is not in the page cache, as when a folder is opened the first
// time: the file's pages are dropped before each draw. The ring hands the disk all of a drawing's
// reads at once; pread one after another.
void ColdThumbnailBench(benchmark::State &state, int points, bool ring)
{
    const QString terrain = benchfixtures::Terrain(points);
    const int fd = ::open(QFile::encodeName(terrain).constData(), O_RDONLY);
    QImage target = Target(ThumbnailSide);
    const auto draw = [&] {
        for (auto _ : state) {
            ::fdatasync(fd);
            ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
            TerrainHeader header {};
            DrawTerTerrain(terrain, header, target);
            benchmark::DoNotOptimize(target.constBits());
        }
    };
    if (ring)
        draw();
    else if (!RunWithoutIoUring(draw))
        state.SkipWithError("io_uring could not be refused to a thread");
    ::close(fd);
}

void RegisterColdThumbnails()
{
    for (const int points : { 1025, 4097 }) {
        const QByteArray name = "cold thumbnail/ter" + QByteArray::number(points);
        benchmark::RegisterBenchmark(name.constData(), ColdThumbnailBench, points, true)
            ->UseRealTime()
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(
            (name + "/pread").constData(), ColdThumbnailBench, points, false)
            ->UseRealTime()
            ->Unit(benchmark::kMicrosecond);
    }
}

// The viewer's three images for a 1025² terrain, as the viewer makes them at a device pixel ratio.
struct ViewerImages
{
    QImage base, relief, display;
    float strength = 0;

    explicit ViewerImages(qreal ratio = 1)
    {
        const int side = DevicePixels(ViewerSide, ratio);
        for (QImage *image : { &base, &relief, &display }) {
            *image = QImage(side, side, QImage::Format_RGB32);
            image->setDevicePixelRatio(ratio);
            image->fill(Qt::black);
        }
        TerrainHeader header {};
        DrawTerTerrain(benchfixtures::Terrain(1025), header, base);
        strength = (LevelToAltitude(255, header.BaseHeight, header.HeightScale)
                       - LevelToAltitude(0, header.BaseHeight, header.HeightScale))
            / 16;
    }
};

void ApplyWaterAt(benchmark::State &state, qreal ratio)
{
    ViewerImages images(ratio);
    ApplyRelief(images.base, images.relief, images.strength);
    const bool scaled = state.range(0) != 0;
    int level = 0;
    for (auto _ : state) {
        // The water level moves as the slider would, so every level is measured.
        level = (level + 1) & 255;
        ApplyWater(images.base, images.relief, images.display, scaled, level);
        benchmark::DoNotOptimize(images.display.constBits());
        benchmark::ClobberMemory();
    }
}

void ApplyReliefAt(benchmark::State &state, qreal ratio)
{
    ViewerImages images(ratio);
    for (auto _ : state) {
        ApplyRelief(images.base, images.relief, images.strength);
        benchmark::DoNotOptimize(images.relief.constBits());
        benchmark::ClobberMemory();
    }
}

void ApplyWaterBench(benchmark::State &state)
{
    ApplyWaterAt(state, 1);
}

void ApplyReliefBench(benchmark::State &state)
{
    ApplyReliefAt(state, 1);
}

// The 514² pictures of a screen at ratio 2.
void RegisterRatio2Shading()
{
    benchmark::RegisterBenchmark("shading/ApplyWater/ratio 2", ApplyWaterAt, 2.0)
        ->Arg(0)
        ->Arg(1)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("shading/ApplyRelief/ratio 2", ApplyReliefAt, 2.0)
        ->Unit(benchmark::kMicrosecond);
}

// The memory limit of both shadings: copying one image's bytes into another of the same size.
void CopyImageBench(benchmark::State &state)
{
    ViewerImages images;
    const auto bytes = size_t(images.base.sizeInBytes());
    for (auto _ : state) {
        std::memcpy(images.display.bits(), images.base.constBits(), bytes);
        benchmark::DoNotOptimize(images.display.constBits());
        benchmark::ClobberMemory();
    }
}

// The least that water can cost: reading its three images and writing one, the shade where the
// ground is above the level, no tint worked out.
void SelectRow(const quint32 *ground, const quint32 *shade, quint32 *out, int width, quint32 level)
{
    for (int x = 0; x < width; ++x)
        out[x] = (ground[x] & 0xff0000u) > level << 16 ? shade[x] : out[x] & 0xff000000u;
}

void SelectBench(benchmark::State &state)
{
    ViewerImages images;
    quint32 level = 0;
    for (auto _ : state) {
        level = (level + 1) & 255;
        for (int y = 0; y < ViewerSide; ++y) {
            SelectRow(reinterpret_cast<const quint32 *>(images.base.constScanLine(y)),
                reinterpret_cast<const quint32 *>(images.relief.constScanLine(y)),
                reinterpret_cast<quint32 *>(images.display.scanLine(y)), ViewerSide, level);
        }
        benchmark::DoNotOptimize(images.display.constBits());
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(ApplyWaterBench)
    ->Name("shading/ApplyWater")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(ApplyReliefBench)->Name("shading/ApplyRelief")->Unit(benchmark::kMicrosecond);
BENCHMARK(CopyImageBench)->Name("shading/copy")->Unit(benchmark::kMicrosecond);
BENCHMARK(SelectBench)->Name("shading/water's reads and write")->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    RegisterDraws(ThumbnailSide, "thumbnail");
    RegisterDraws(ViewerSide, "viewer");
    RegisterColdThumbnails();
    RegisterRatio2Shading();
    return RunBenchmarks(argc, argv);
}
