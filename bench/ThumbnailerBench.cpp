// orvanel-thumbnailer beside gdal_translate: the whole process, per file.
#include "Fixtures.h"
#include "RunBenchmarks.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace {

// Runs the command to its end, its output thrown away; false unless it succeeds.
bool RunQuietly(const std::vector<QByteArray> &command)
{
    std::vector<char *> argv;
    for (const QByteArray &argument : command)
        argv.push_back(const_cast<char *>(argument.constData()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return !failed && waitpid(pid, &status, 0) == pid && WIFEXITED(status)
        && WEXITSTATUS(status) == 0;
}

void MeasureCommand(benchmark::State &state, const std::vector<QByteArray> &command)
{
    if (!RunQuietly(command)) {
        state.SkipWithError(("cannot run " + command.front()).constData());
        return;
    }
    for (auto _ : state)
        RunQuietly(command);
}

void Register(int points)
{
    const QByteArray input = QFile::encodeName(benchfixtures::Terrain(points));
    const QByteArray output = input + ".png";
    const QByteArray name = "thumbnailer/ter" + QByteArray::number(points);
    benchmark::RegisterBenchmark(name.constData(),
        [=](benchmark::State &state) {
            MeasureCommand(state, { THUMBNAILER_PATH, "-s", "64", input, output });
        })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((name + "/gdal_translate").constData(),
        [=](benchmark::State &state) {
            MeasureCommand(state,
                { "gdal_translate", "-q", "-of", "PNG", "-outsize", "64", "64", "-r", "nearest",
                    input, output });
        })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char **argv)
{
    Register(1025);
    Register(4097);
    return RunBenchmarks(argc, argv);
}
