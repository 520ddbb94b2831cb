#include "PngFile.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// libpng reports an error by calling this, which must not return: it keeps the message and jumps
// back to the setjmp in WritePng.
[[noreturn]] void PngError(png_structp png, png_const_charp message)
{
    *static_cast<std::string *>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) { }

// Writes the whole PNG to file; false with error set when libpng or the file fails.
bool WritePng(const GreyPicture &picture, std::FILE *file, std::string &error)
{
    png_structp png
        = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, PngError, IgnoreWarning);
    if (!png) {
        error = "the PNG library could not start";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // Nothing with a destructor may live between here and png_longjmp.
    if (!info || setjmp(png_jmpbuf(png))) {
        if (error.empty())
            error = "the PNG library could not start";
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height), 8,
        PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
        PNG_FILTER_TYPE_DEFAULT);
    // The pixels are stored, not compressed: a file manager waits for every thumbnail, and
    // deflating 256 × 256 pixels took about 1 ms more than storing them, as long as all the
    // thumbnailer's other work, for a file about half the size (35 KiB against 65 KiB). Stored
    // data needs neither a filter nor zlib's large window and tables, which would be pages of
    // fresh memory to touch.
    png_set_compression_level(png, 0);
    png_set_compression_window_bits(png, 9);
    png_set_compression_mem_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    for (int y = 0; y < picture.height; ++y)
        png_write_row(png, picture.levels.data() + size_t(y) * size_t(picture.width));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// The permissions a newly created file gets: all read and write bits the umask leaves.
mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

bool WriteGreyPng(const GreyPicture &picture, const std::filesystem::path &path, std::string &error)
{
    std::string temporary = path.native() + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    std::FILE *file = ::fdopen(fd, "wb");
    if (!file) {
        error = std::strerror(errno);
        ::close(fd);
        ::unlink(temporary.c_str());
        return false;
    }
    bool written = WritePng(picture, file, error);
    if (written && (::fchmod(fd, NewFileMode()) != 0 || std::fflush(file) != 0)) {
        error = std::strerror(errno);
        written = false;
    }
    if (std::fclose(file) != 0 && written) {
        error = std::strerror(errno);
        written = false;
    }
    if (written && ::rename(temporary.c_str(), path.c_str()) != 0) {
        error = std::strerror(errno);
        written = false;
    }
    if (!written)
        ::unlink(temporary.c_str());
    return written;
}
