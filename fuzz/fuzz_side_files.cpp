// The gate GDAL reads through for Orvanel, on arbitrary side files of a well-formed GeoTIFF: its
// .aux.xml, its .ovr or its .msk, naming whatever they like (URLs, a FIFO beside it, devices,
// VRTs). No connection reaches the server listening here, no read blocks (libFuzzer's timeout),
// the GeoTIFF reads and draws, and the dataset's files are ordinary files of its folder.
//
// The input: byte 0 picks the side file, the rest is its text, where $DIR stands for the folder
// and $PORT for the server's port.

#include "heightfield/GdalSession.h"
#include "heightfield/OtherHeightfields.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char *const SideFiles[] = { "hills.tif.aux.xml", "hills.tif.ovr", "hills.tif.msk" };

// A server that is never answered: a connection made to it waits in its backlog.
struct Listener
{
    int socket = -1;
    int port = 0;
    Listener()
    {
        socket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (socket < 0 || ::bind(socket, reinterpret_cast<sockaddr *>(&address), length) != 0
            || ::listen(socket, 16) != 0
            || ::getsockname(socket, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            std::abort();
        port = ntohs(address.sin_port);
    }
    bool reached() const
    {
        const int connection = ::accept(socket, nullptr, nullptr);
        if (connection >= 0)
            ::close(connection);
        return connection >= 0;
    }
};

void Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
}

// The heightfield itself, written once by GDAL's own GeoTIFF driver.
void WriteHills(const QString &path)
{
    const GdalSession session;
    GDALDatasetH memory = GDALCreate(GDALGetDriverByName("MEM"), "", 96, 80, 1, GDT_Int16, nullptr);
    std::vector<qint16> points(96 * 80);
    for (size_t i = 0; i < points.size(); ++i)
        points[i] = qint16(100 + int(i / 96) * 7 + int(i % 96) * 3);
    if (!memory
        || GDALRasterIO(GDALGetRasterBand(memory, 1), GF_Write, 0, 0, 96, 80, points.data(), 96, 80,
               GDT_Int16, 0, 0)
            != CE_None)
        std::abort();
    GDALDatasetH file = GDALCreateCopy(GDALGetDriverByName("GTiff"),
        QFile::encodeName(path).constData(), memory, FALSE, nullptr, nullptr, nullptr);
    if (!file)
        std::abort();
    GDALClose(file);
    GDALClose(memory);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_side_files";
    static char *argv[] = { name, nullptr };
    static QCoreApplication app(argc, argv);
    static QTemporaryDir folder(
        QFileInfo::exists("/dev/shm") ? "/dev/shm/fuzz-side-files-XXXXXX" : QString());
    static const Listener server;
    static const bool setUp = [] {
        if (!folder.isValid())
            std::abort();
        WriteHills(folder.filePath("hills.tif"));
        return ::mkfifo(QFile::encodeName(folder.filePath("pipe")).constData(), 0600) == 0;
    }();
    if (!setUp)
        std::abort();
    if (size < 1)
        return 0;

    QDir dir(folder.path());
    for (const char *side : SideFiles)
        dir.remove(side);
    QByteArray text(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    text.replace("$DIR", QFile::encodeName(folder.path()));
    text.replace("$PORT", QByteArray::number(server.port));
    Write(dir.filePath(SideFiles[data[0] % std::size(SideFiles)]), text);

    const QString hills = dir.filePath("hills.tif");
    HeightfieldInfo info;
    const bool readable = ReadOtherHeightfieldInfo(hills, info);
    QImage thumbnail(16, 16, QImage::Format_BGR888);
    const bool drawn = DrawOtherHeightfield(hills, thumbnail, PointSource::OverviewsAllowed);
    const QStringList files = OtherHeightfieldFiles(hills);
    if (server.reached() || !readable || !drawn)
        std::abort();
    for (const QString &file : files) {
        const QFileInfo found(file);
        if (!found.isFile() || found.absolutePath() != dir.absolutePath())
            std::abort();
    }
    return 0;
}
