// The landscape view's frames and its opening, each beside the least that its work costs: a
// frame beside filling the frame with sky alone, the opening of a large terrain beside reading
// its whole grid, which the view never does.
#include "Fixtures.h"
#include "RunBenchmarks.h"

#include "landscape/LandscapeRenderer.h"
#include "landscape/TerrainSampling.h"
#include "terrain/TerrainPath.h"

#include <benchmark/benchmark.h>

#include <QFile>

#include <vector>

namespace {

// A view that is not the first, so that no figure rests on a lucky angle.
LandscapeView Turning()
{
    LandscapeView view;
    view.turn = 35;
    view.tilt = 40;
    return view;
}

void Frame(benchmark::State &state, int width, int height, FrameQuality quality, bool sky)
{
    LandscapeRenderer renderer(
        sky ? HeightGrid() : SampleTerTerrain(TerrainPath(benchfixtures::Terrain(1025))));
    renderer.setWaterLevel(100);
    std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height));
    const RgbFrame frame { pixels.data(), width, height, width };
    renderer.render(Turning(), frame, quality); // the colours are made once per terrain
    for (auto _ : state) {
        renderer.render(Turning(), frame, quality);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    // The grid step a frame took (a counter that is 0 throughout would spoil the JSON with NaN).
    if (!sky)
        state.counters["grid_step"] = renderer.lastStep();
}

void RegisterFrames()
{
    for (const auto &[width, height] : { std::pair { 640, 480 }, std::pair { 1280, 960 } }) {
        const QString size = QStringLiteral("%1x%2").arg(width).arg(height);
        const auto add = [&](const QString &name, FrameQuality quality, bool sky) {
            benchmark::RegisterBenchmark(name.toUtf8().constData(), [=](benchmark::State &state) {
                Frame(state, width, height, quality, sky);
            })->Unit(benchmark::kMillisecond);
        };
        add(QStringLiteral("landscape/frame %1 ter1025").arg(size), FrameQuality::Full, false);
        add(QStringLiteral("landscape/draft %1 ter1025").arg(size), FrameQuality::Draft, false);
        add(QStringLiteral("landscape/sky %1").arg(size), FrameQuality::Full, true);
    }
}

// From the file's name to the first frame: the sampled read, the colours and one frame.
void Opening(benchmark::State &state)
{
    const auto path = TerrainPath(benchfixtures::Terrain(8193));
    std::vector<std::uint32_t> pixels(640 * 480);
    for (auto _ : state) {
        LandscapeRenderer renderer(SampleTerTerrain(path));
        renderer.render({}, { pixels.data(), 640, 480, 640 });
        benchmark::DoNotOptimize(pixels.data());
    }
}

void WholeGridRead(benchmark::State &state)
{
    QFile file(benchfixtures::Terrain(8193));
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("the terrain cannot be read");
        return;
    }
    std::vector<char> bytes(std::size_t(file.size()));
    for (auto _ : state) {
        file.seek(0);
        benchmark::DoNotOptimize(file.read(bytes.data(), qint64(bytes.size())));
    }
}

} // namespace

int main(int argc, char **argv)
{
    RegisterFrames();
    benchmark::RegisterBenchmark("landscape/first frame ter8193", Opening)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("landscape/whole grid read ter8193", WholeGridRead)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    return RunBenchmarks(argc, argv);
}
