// The settings read from a settings file grown large (a megabyte of values, by hand or by another
// program), beside reading the same file's bytes.
#include "platform/Registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr int Values = 20000;

// A settings folder whose registry.reg holds Orvanel's key with Values values more than its own.
const QString &LargeSettings()
{
    static QTemporaryDir folder;
    static const QString file = [] {
        const QString path = folder.filePath(QStringLiteral("Orvanel/registry.reg"));
        QDir().mkpath(folder.filePath(QStringLiteral("Orvanel")));
        QByteArray text = "Windows Registry Editor Version 5.00\n\n"
                          "[HKEY_CURRENT_USER\\Software\\Orvanel]\n\"LastDir\"=\"/home\"\n";
        for (int i = 0; i < Values; ++i)
            text += "\"Value" + QByteArray::number(i) + "\"=\"" + QByteArray(30, 'x') + "\"\n";
        QFile out(path);
        if (out.open(QIODevice::WriteOnly))
            out.write(text);
        ::setenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path()).constData(), 1);
        return path;
    }();
    return file;
}

void ReadSettingBench(benchmark::State &state)
{
    LargeSettings();
    for (auto _ : state) {
        TRegistry registry;
        if (!registry.OpenKey(OrvanelKey, false) || registry.ReadString("LastDir") != "/home")
            state.SkipWithError("the setting was not read");
        registry.CloseKey();
    }
}

// What any program pays to see the file: its bytes read, nothing parsed.
void ReadFileBench(benchmark::State &state)
{
    const QString &path = LargeSettings();
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            state.SkipWithError("the file was not read");
        benchmark::DoNotOptimize(file.readAll());
    }
}

} // namespace

BENCHMARK(ReadSettingBench)
    ->Name("settings/a setting of a 1 MB settings file")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ReadFileBench)
    ->Name("settings/a setting of a 1 MB settings file/bytes read")
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
