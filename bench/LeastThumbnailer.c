/* bench-least-thumbnailer INPUT OUTPUT.png: the least work a 256 × 256 thumbnail of a square
 * terrain can cost, as a yardstick for orvanel-thumbnailer. It does what every thumbnail needs and
 * nothing more: reads the header, reads with one pread per sampled row the bytes from its first to
 * its last sampled point, draws the nearest points, and writes them through libpng, stored, to a
 * temporary file renamed into place. It trusts its input and checks nothing it can skip: only the
 * benchmark's own files are given to it. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <png.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

enum { Side = 256, RawSide = 257, MostPoints = 4097 };

static unsigned char picture[Side * Side];
static unsigned char span[MostPoints * 2];

static int Nearest(int index, int points)
{
    return (int)((2 * (int64_t)index + 1) * points / (2 * Side));
}

/* The 16-bit value that follows the chunk marker in the header, or 0. */
static int ChunkValue(const unsigned char *header, size_t size, const char *marker)
{
    const unsigned char *at = memmem(header, size, marker, 4);
    return at && at + 6 <= header + size ? at[4] | at[5] << 8 : 0;
}

int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    const int input = open(argv[1], O_RDONLY | O_CLOEXEC);
    struct stat status;
    if (input < 0 || fstat(input, &status) != 0)
        return 1;
    unsigned char header[256] = { 0 };
    if (pread(input, header, sizeof header, 0) < 0)
        return 1;
    /* A terrain's first row is the picture's bottom row, of 16-bit points whose high byte, top
     * bit inverted, is the grey level; a raw heightmap's first row is its top row of levels. */
    const int raw = status.st_size == RawSide * RawSide;
    const int points = raw ? RawSide : ChunkValue(header, sizeof header, "XPTS");
    const unsigned char *altw = memmem(header, sizeof header, "ALTW", 4);
    if (points < Side || points > MostPoints || (!raw && !altw))
        return 1;
    const int64_t dataOffset = raw ? 0 : altw - header + 8;
    const int pointBytes = raw ? 1 : 2;
    const int first = Nearest(0, points), last = Nearest(Side - 1, points);
    const size_t spanBytes = (size_t)(last - first + 1) * pointBytes;
    for (int y = 0; y < Side; ++y) {
        const int64_t row = Nearest(y, points);
        if (pread(input, span, spanBytes, dataOffset + (row * points + first) * pointBytes) < 0)
            return 1;
        unsigned char *levels = picture + (raw ? y : Side - 1 - y) * Side;
        for (int x = 0; x < Side; ++x) {
            const unsigned char byte
                = span[(Nearest(x, points) - first) * pointBytes + pointBytes - 1];
            levels[x] = raw ? byte : byte ^ 0x80;
        }
    }
    close(input);

    char temporary[4096];
    snprintf(temporary, sizeof temporary, "%s.XXXXXX", argv[2]);
    const int output = mkostemp(temporary, O_CLOEXEC);
    FILE *file = output < 0 ? NULL : fdopen(output, "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
    png_infop info = png ? png_create_info_struct(png) : NULL;
    if (!file || !info || setjmp(png_jmpbuf(png)))
        return 1;
    png_init_io(png, file);
    png_set_IHDR(png, info, Side, Side, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
        PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 0);
    png_set_compression_window_bits(png, 9);
    png_set_compression_mem_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    for (int y = 0; y < Side; ++y)
        png_write_row(png, picture + y * Side);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    fchmod(output, 0644);
    return fclose(file) == 0 && rename(temporary, argv[2]) == 0 ? 0 : 1;
}
