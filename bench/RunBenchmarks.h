#pragma once

#include <benchmark/benchmark.h>

// The usual Google Benchmark main, for the benchmarks that register some of their figures at run
// time before they start.
inline int RunBenchmarks(int &argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
