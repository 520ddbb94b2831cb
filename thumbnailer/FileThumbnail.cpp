#include "FileThumbnail.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

GreyPicture FileThumbnail(const std::filesystem::path &path, int longer, std::string &error)
{
    struct stat status
    {
    };
    if (::stat(path.c_str(), &status) != 0) {
        error = "no such file";
        return {};
    }
    // A pipe or a device could block the read or never end.
    if (!S_ISREG(status.st_mode)) {
        error = "not a regular file";
        return {};
    }
    errno = 0;
    const TerrainFileReader file(path);
    if (!file.isOpen()) {
        // Without an error of its own the open found no regular file: it was replaced after
        // the check above.
        error = std::string("cannot be opened: ")
            + (errno ? std::strerror(errno) : "not a regular file");
        return {};
    }
    return TerrainThumbnail(file, status.st_size, longer, error);
}
