// orvanel-thumbnailer as a file manager runs it, the whole process per file, beside the least a
// process costs (a C program that does nothing), beside the least a program that makes the same
// PNG through libpng can do (bench-least-thumbnailer), and beside gdal_translate making it.
#include "Fixtures.h"
#include "RunBenchmarks.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <numeric>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace {

// Runs the command to its end, its output thrown away; false unless it succeeds. (A spawned
// child's peak memory as wait4 reports it includes this process's own, so it is not measured
// here: /usr/bin/time -f %M gives it.)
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

// Removes the file a command made, if it makes one.
void RemoveOutput(const QByteArray &output)
{
    if (!output.isEmpty())
        QFile::remove(QFile::decodeName(output));
}

// Runs the command over and over. A command that makes a file gets a name that does not exist
// yet, as a file manager gives it: replacing a file by renaming over it makes some file systems
// (ext4) write the new file out at once, which no thumbnail that a file manager asks for pays.
void MeasureCommand(
    benchmark::State &state, const std::vector<QByteArray> &command, const QByteArray &output)
{
    RemoveOutput(output);
    if (!RunQuietly(command)) {
        state.SkipWithError(("cannot run " + command.front()).constData());
        return;
    }
    for (auto _ : state) {
        RunQuietly(command);
        if (!output.isEmpty()) {
            state.PauseTiming();
            QFile::remove(QFile::decodeName(output));
            state.ResumeTiming();
        }
    }
}

struct Command
{
    QByteArray name;
    std::vector<QByteArray> argv;
    QByteArray output;
};

std::vector<Command> &Commands()
{
    static std::vector<Command> commands;
    return commands;
}

// output names the file the command makes, if any.
void RegisterCommand(
    const QByteArray &name, const std::vector<QByteArray> &command, const QByteArray &output = {})
{
    Commands().push_back({ name, command, output });
    benchmark::RegisterBenchmark(
        name.constData(), [=](benchmark::State &state) { MeasureCommand(state, command, output); })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
}

void Register(const QByteArray &name, const QByteArray &input)
{
    const QByteArray output = input + ".png";
    RegisterCommand(
        "thumbnailer/" + name, { THUMBNAILER_PATH, "-s", "256", input, output }, output);
    RegisterCommand(
        "thumbnailer/" + name + "/least work", { LEAST_THUMBNAILER_PATH, input, output }, output);
    RegisterCommand("thumbnailer/" + name + "/gdal_translate",
        { "gdal_translate", "-q", "-of", "PNG", "-outsize", "256", "256", "-r", "nearest", input,
            output },
        output);
}

double Quantile(const std::vector<double> &sorted, double q)
{
    return sorted[size_t(q * double(sorted.size() - 1))];
}

// Runs every command once per round, the commands of each round in a shuffled order, and prints
// the quartiles of each command's runs. The benchmarks run one command many times over before
// the next, and on a virtual machine whose speed drifts by a quarter within seconds, which
// stretch of time a command falls in can weigh more than the command itself; here every command
// meets every state of the machine alike.
int RunRounds(int rounds)
{
    std::vector<Command> commands;
    for (const Command &command : Commands()) {
        RemoveOutput(command.output);
        if (RunQuietly(command.argv))
            commands.push_back(command);
        else
            std::printf(
                "%s: cannot run %s\n", command.name.constData(), command.argv[0].constData());
    }
    std::vector<std::vector<double>> milliseconds(commands.size());
    std::vector<size_t> order(commands.size());
    std::iota(order.begin(), order.end(), 0);
    std::mt19937 random(1);
    for (int round = 0; round < rounds; ++round) {
        std::shuffle(order.begin(), order.end(), random);
        for (const size_t i : order) {
            const auto start = std::chrono::steady_clock::now();
            RunQuietly(commands[i].argv);
            const std::chrono::duration<double, std::milli> took
                = std::chrono::steady_clock::now() - start;
            milliseconds[i].push_back(took.count());
            RemoveOutput(commands[i].output);
        }
    }
    for (std::vector<double> &times : milliseconds)
        std::sort(times.begin(), times.end());
    // The first command registered is the minimal process, which every figure is set against.
    const double minimal = milliseconds.empty() ? 0 : Quantile(milliseconds.front(), 0.5);
    std::printf("%-40s %9s %9s %9s %9s %10s   (ms, %d rounds)\n", "command", "p25", "median", "p75",
        "mean", "/ minimal", rounds);
    for (size_t i = 0; i < commands.size(); ++i) {
        const std::vector<double> &times = milliseconds[i];
        const double mean = std::accumulate(times.begin(), times.end(), 0.0) / double(times.size());
        std::printf("%-40s %9.3f %9.3f %9.3f %9.3f %9.2f×\n", commands[i].name.constData(),
            Quantile(times, 0.25), Quantile(times, 0.5), Quantile(times, 0.75), mean,
            Quantile(times, 0.5) / minimal);
    }
    return 0;
}

} // namespace

// With --rounds=N the commands are timed in shuffled rounds (RunRounds) instead of as benchmarks.
int main(int argc, char **argv)
{
    RegisterCommand("thumbnailer/minimal process", { MINIMAL_PROCESS_PATH });
    // The thumbnailer loaded and ended without drawing: what its libraries cost at every start.
    RegisterCommand("thumbnailer/start only", { THUMBNAILER_PATH, "--help" });
    for (const int points : { 257, 1025, 4097 })
        Register(
            "ter" + QByteArray::number(points), QFile::encodeName(benchfixtures::Terrain(points)));
    // gdal_translate reads a raw heightmap as a headerless 8-bit grid through a VRT-like
    // description: its own ENVI header beside a copy of the file.
    const QString raw = benchfixtures::RawTerrain();
    const QString rawWithHeader = raw + QStringLiteral(".bil");
    QFile::copy(raw, rawWithHeader);
    QFile header(raw + QStringLiteral(".hdr"));
    if (header.open(QIODevice::WriteOnly))
        header.write("BYTEORDER I\nLAYOUT BIL\nNROWS 257\nNCOLS 257\nNBANDS 1\nNBITS 8\n");
    header.close();
    const QByteArray rawOutput = QFile::encodeName(raw) + ".png";
    RegisterCommand("thumbnailer/raw257",
        { THUMBNAILER_PATH, "-s", "256", QFile::encodeName(raw), rawOutput }, rawOutput);
    RegisterCommand("thumbnailer/raw257/least work",
        { LEAST_THUMBNAILER_PATH, QFile::encodeName(raw), rawOutput }, rawOutput);
    RegisterCommand("thumbnailer/raw257/gdal_translate",
        { "gdal_translate", "-q", "-of", "PNG", "-outsize", "256", "256", "-r", "nearest",
            QFile::encodeName(rawWithHeader), rawOutput },
        rawOutput);
    const char *const roundsOption = "--rounds=";
    if (argc == 2 && std::strncmp(argv[1], roundsOption, std::strlen(roundsOption)) == 0)
        return RunRounds(std::max(1, std::atoi(argv[1] + std::strlen(roundsOption))));
    return RunBenchmarks(argc, argv);
}
