// A heightfield read through GDAL as the program reads it, on arbitrary files of every listed
// format with a side file beside them: the listing's decision, Information, the 64-pixel
// thumbnail, the viewer's picture, the dataset's files, and the landscape view's grid and a frame
// drawn from it.
//
// The input: byte 0 picks the format, byte 1 the side file (none, a .hdr, an .aux.xml or a .prj),
// bytes 2 and 3 the side file's length (little-endian), then the side file and the heightfield.

#include "heightfield/OtherHeightfields.h"
#include "landscape/LandscapeTerrain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

const char *const Extensions[] = { "tif", "png", "hgt", "asc", "bt", "dem", "bil", "flt", "tiff" };
constexpr int Formats = int(std::size(Extensions));

void Write(const QString &path, const uint8_t *data, size_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_heightfield";
    static char *argv[] = { name, nullptr };
    static QCoreApplication app(argc, argv);
    // One folder for the process, on tmpfs where there is one: GDAL opens files by their names.
    static QTemporaryDir folder(
        QFileInfo::exists("/dev/shm") ? "/dev/shm/fuzz-heightfield-XXXXXX" : QString());
    if (!folder.isValid())
        std::abort();
    if (size < 4)
        return 0;
    const char *extension = Extensions[data[0] % Formats];
    const int side = data[1] % 4;
    const size_t sideSize = std::min<size_t>(size_t(data[2]) | size_t(data[3]) << 8, size - 4);

    QDir dir(folder.path());
    for (const QString &entry : dir.entryList(QDir::Files | QDir::Hidden))
        dir.remove(entry);
    // Named as an SRTM tile is, which the .hgt reader asks of its files.
    const QString base = dir.filePath(QStringLiteral("N45E006"));
    const QString path = base + QLatin1Char('.') + QLatin1String(extension);
    Write(path, data + 4 + sideSize, size - 4 - sideSize);
    const QString sidePaths[] = { QString(), base + ".hdr", path + ".aux.xml", base + ".prj" };
    if (side != 0)
        Write(sidePaths[side], data + 4, sideSize);

    const bool listed = OtherHeightfieldNames(dir.path()).contains(QFileInfo(path).fileName());
    HeightfieldInfo info;
    const bool readable = ReadOtherHeightfieldInfo(path, info);
    // What the listing does not show, nothing opens.
    if (!listed)
        return 0;
    QImage thumbnail(64, 64, QImage::Format_BGR888);
    const bool drawn = DrawOtherHeightfield(path, thumbnail, PointSource::OverviewsAllowed);
    QImage picture(257, 257, QImage::Format_RGB32);
    HeightfieldInfo pictureInfo;
    DrawOtherHeightfield(path, picture, PointSource::Grid, &pictureInfo);
    // A file the information calls readable draws, and one it cannot read draws nothing.
    if (drawn && !readable)
        std::abort();
    OtherHeightfieldFiles(path);

    LandscapeRenderer renderer(LoadLandscapeGrid(path, true));
    QImage frame(96, 64, QImage::Format_RGB32);
    RenderLandscape(renderer, LandscapeView(), frame, FrameQuality::Draft);
    return 0;
}
