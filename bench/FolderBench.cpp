// The folder scan of a listing beside a plain listing of the same folder.
#include "Fixtures.h"

#include "browser/FolderScan.h"

#include <QDirIterator>

#include <benchmark/benchmark.h>

namespace {

constexpr int Entries = 10000;

void ScanBench(benchmark::State &state)
{
    const QString folder = benchfixtures::MixedFolder(Entries);
    for (auto _ : state)
        benchmark::DoNotOptimize(ScanTerrainFolder(folder, true));
}

// What any program pays to list the folder: its names, nothing opened, nothing sorted.
void ListingBench(benchmark::State &state)
{
    const QString folder = benchfixtures::MixedFolder(Entries);
    for (auto _ : state) {
        QStringList names;
        QDirIterator entries(
            folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        while (entries.hasNext()) {
            entries.next();
            names.append(entries.fileName());
        }
        benchmark::DoNotOptimize(names);
    }
}

} // namespace

BENCHMARK(ScanBench)->Name("scan/10000 entries")->Unit(benchmark::kMillisecond);
BENCHMARK(ListingBench)->Name("scan/10000 entries/plain listing")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
