#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QStringList>

// A command line taken apart into its options and its files before QCommandLineParser reads
// the options, so that a file whose name starts with '-' ("-dem.tif") stays a file: the parser
// would read it as the short options d, e, m, ... The command has no short options but help's.
struct SplitArguments
{
    // The program's name, then every option with its value, for QCommandLineParser::parse.
    QStringList options;
    // The rest, in order.
    QStringList files;
};

// An argument is an option when it starts with "--" (a name the command does not know is kept
// for the parser to refuse), or when it is '-' and a one-letter name of one of the options
// ("-h"); one that takes a value takes the argument after it, unless it says "name=value".
// Everything after "--" is a file, and so is every other argument. On Windows "/?" asks for
// help as "--help" does, as Windows' own commands take it.
SplitArguments SplitCommandLine(
    const QStringList &arguments, const QList<QCommandLineOption> &options);
