#pragma once

#include "converter/ConvertCommand.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdio>

// orvanel-convert run in the test's own process, its output and messages caught as a console
// would show them.
namespace convertrun {

struct Run
{
    int exit = -1;
    QString out;
    QString err;
};

// Every byte the file holds, from its start.
inline QByteArray Bytes(std::FILE *file)
{
    std::rewind(file);
    QByteArray bytes;
    char buffer[4096];
    while (const size_t read = std::fread(buffer, 1, sizeof buffer, file))
        bytes.append(buffer, qsizetype(read));
    return bytes;
}

// What the file holds, as UTF-8 text without the line's end; the file is closed.
inline QString Contents(std::FILE *file)
{
    const QByteArray bytes = Bytes(file);
    std::fclose(file);
    return QString::fromUtf8(bytes).trimmed();
}

inline Run Convert(QStringList arguments)
{
    arguments.prepend(QStringLiteral("orvanel-convert"));
    std::FILE *out = std::tmpfile();
    std::FILE *err = std::tmpfile();
    Run run;
    run.exit = RunConvertCommand(arguments, out, err);
    run.out = Contents(out);
    run.err = Contents(err);
    return run;
}

} // namespace convertrun
