// orvanel-thumbnailer [-s SIZE] INPUT OUTPUT.png: the grey PNG thumbnail of a terrain file, for
// file managers. Exit status 0 when written, 1 when the input cannot be read or the output
// cannot be written, 2 for wrong arguments; every failure says why in one line on stderr.
#include "FileThumbnail.h"
#include "PngFile.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int DefaultSize = 128;
const char *const Usage = "usage: orvanel-thumbnailer [-s SIZE] INPUT OUTPUT.png";

enum ExitStatus { Written = 0, Unreadable = 1, WrongArguments = 2 };

int Fail(int status, const std::string &message)
{
    std::fprintf(stderr, "orvanel-thumbnailer: %s\n", message.c_str());
    return status;
}

int WrongUsage(const std::string &problem)
{
    return Fail(WrongArguments, problem + "; " + Usage);
}

// A whole number from the first to the last character, or nothing.
bool ParseSize(const char *text, int &size)
{
    const char *end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text, end, size);
    return error == std::errc() && stop == end && end != text;
}

} // namespace

int main(int argc, char **argv)
{
    int size = DefaultSize;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string argument(argv[i]);
        if (argument == "-h" || argument == "--help") {
            std::printf(
                "%s\nWrites a grey PNG thumbnail of a Terragen terrain (.ter) or a 257 × 257 "
                "raw heightmap,\nSIZE pixels on its longer side (default %d).\n",
                Usage, DefaultSize);
            return Written;
        }
        if (argument == "-s") {
            if (++i == argc)
                return WrongUsage("-s needs a size");
            if (!ParseSize(argv[i], size) || size < 1 || size > LargestThumbnail)
                return WrongUsage("SIZE must be a whole number from 1 to "
                    + std::to_string(LargestThumbnail) + ", not '" + argv[i] + "'");
        } else if (argument.size() > 1 && argument.front() == '-') {
            return WrongUsage("unknown option '" + argument + "'");
        } else {
            paths.push_back(argument);
        }
    }
    if (paths.size() != 2)
        return WrongUsage(
            "it takes an input and an output file, not " + std::to_string(paths.size()) + " names");

    std::string error;
    const GreyPicture thumbnail = FileThumbnail(paths[0], size, error);
    if (thumbnail.isNull())
        return Fail(Unreadable, paths[0] + ": " + error);
    if (!WriteGreyPng(thumbnail, paths[1], error))
        return Fail(Unreadable, "cannot write " + paths[1] + ": " + error);
    return Written;
}
