#pragma once

#include <QStringList>

#include <cstdio>

// orvanel-convert INPUT OUTPUT [--size N] [--nodata keep|fill|lowest] [--force]: any heightfield
// Orvanel lists, written as a Terragen terrain, or as the 16-bit PNG, float GeoTIFF or 16-bit raw
// heightmap OUTPUT's extension names. OUTPUT may be a folder, which then receives the
// heightfield's dataset name with ".ter" (N45E006.ter for N45E006.hgt.zip). A name that starts
// with '-' is a file unless it is one of the options, and "--" ends them. What it wrote goes to
// out, what went wrong to err, every path in the system's own separators.

// The exit codes: done, a file that could not be read or written, a command line it does not
// take.
enum ConvertExit { Converted = 0, ConversionFailed = 1, UsageRefused = 2 };

// Runs the command on its arguments (the program's name first).
int RunConvertCommand(const QStringList &arguments, std::FILE *out, std::FILE *err);
