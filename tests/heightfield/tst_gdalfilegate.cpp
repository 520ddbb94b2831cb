#include "GdalFixtures.h"

#include "heightfield/OtherHeightfields.h"

#include <cpl_conv.h>
#include <cpl_vsi.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <cmath>
#include <memory>
#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

using gdalfixtures::Raster;
using Reason = RefusedFile::Reason;

Q_DECLARE_METATYPE(Reason)

namespace {

// The heightfield's own data: every point tells where it lies, so a picture or a row made from
// anything else (an overview of zeros, a VRT's other file) differs.
Raster Hills()
{
    Raster hills;
    hills.width = 96;
    hills.height = 80;
    hills.elevation = [](int row, int column) { return 100 + row * 7 + column * 3; };
    return hills;
}

// What a side file names as the heightfield's overview: %1 stands for the folder, %2 for the
// port of the test's own HTTP server.
struct HostileSideFile
{
    QString auxOverview; // an .aux.xml's OVERVIEW_FILE
    QString vrtOverview; // the source of a VRT saved as the heightfield's .ovr
};

QString AuxXml(const QString &overview)
{
    return QStringLiteral("<PAMDataset>\n  <Metadata domain=\"OVERVIEWS\">\n"
                          "    <MDI key=\"OVERVIEW_FILE\">%1</MDI>\n  </Metadata>\n"
                          "</PAMDataset>\n")
        .arg(overview.toHtmlEscaped());
}

QString SimpleSource(const QString &file, int x = 0)
{
    return QStringLiteral("    <SimpleSource><SourceFilename>%1</SourceFilename>"
                          "<SourceBand>1</SourceBand><DstRect xOff=\"%2\" yOff=\"0\" xSize=\"1\" "
                          "ySize=\"1\"/></SimpleSource>\n")
        .arg(file.toHtmlEscaped(), QString::number(x));
}

// A VRT of the heightfield's halved size whose band is made of the sources given.
QString Vrt(const QString &sources, int width = 48, int height = 40)
{
    return QStringLiteral("<VRTDataset rasterXSize=\"%1\" rasterYSize=\"%2\">\n"
                          "  <VRTRasterBand dataType=\"Int16\" band=\"1\">\n%3"
                          "  </VRTRasterBand>\n</VRTDataset>\n")
        .arg(width)
        .arg(height)
        .arg(sources);
}

bool WriteText(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

// Moves the file into a new zip archive, under its own name.
bool IntoZip(const QString &file, const QString &zip)
{
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = source.readAll();
    source.close();
    const QByteArray member = "/vsizip/" + gdalfixtures::GdalName(zip) + '/'
        + gdalfixtures::GdalName(QFileInfo(file).fileName());
    VSILFILE *written = VSIFOpenL(member.constData(), "wb");
    if (!written)
        return false;
    const bool whole
        = VSIFWriteL(bytes.constData(), 1, size_t(bytes.size()), written) == size_t(bytes.size());
    return VSIFCloseL(written) == 0 && whole && QFile::remove(file);
}

// An HTTP server on this machine that counts the connections made to it and answers each at
// once with a 404, so that a request that does go out ends instead of waiting.
class CountingServer : public QTcpServer
{
public:
    CountingServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                ++connections;
                socket->write("HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n");
                socket->disconnectFromHost();
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    int connections = 0;
};

// Runs the reads on a thread of their own while this thread answers the server: returns once
// they have, which it must for the test to end.
void RunAside(const std::function<void()> &reads)
{
    std::unique_ptr<QThread> thread(QThread::create(reads));
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec();
    thread->wait();
}

} // namespace

// Side files that name what GDAL must not read for Orvanel: the network, FIFOs, devices, the
// kernel's files, VRTs that never end, archives in archives. No request reaches a server, no read
// blocks, the heightfield is drawn and read from its own grid, and Information says what was
// not followed.
class tst_GdalFileGate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void hostileSideFiles_data();
    void hostileSideFiles();
    void deleteOffersOnlyTheDatasetsOwnFiles();
    void ownOverviewsAreStillUsed();

private:
    QString path(const QString &name) const { return m_folder->filePath(name); }

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<CountingServer> m_server;
};

void tst_GdalFileGate::initTestCase()
{
    gdalfixtures::SetUp();
    m_server = std::make_unique<CountingServer>();
    QVERIFY(m_server->listen(QHostAddress::LocalHost));
    // Were /vsis3/ let through, it would ask this server.
    const QByteArray endpoint = "127.0.0.1:" + QByteArray::number(m_server->serverPort());
    CPLSetConfigOption("AWS_S3_ENDPOINT", endpoint.constData());
    CPLSetConfigOption("AWS_HTTPS", "NO");
    CPLSetConfigOption("AWS_NO_SIGN_REQUEST", "YES");
    CPLSetConfigOption("AWS_VIRTUAL_HOSTING", "FALSE");
}

void tst_GdalFileGate::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    QVERIFY(gdalfixtures::Write(path("hills.tif"), "GTiff", Hills()));
    QVERIFY(QDir().mkpath(path("clean")));
    QVERIFY(gdalfixtures::Write(path("clean/hills.tif"), "GTiff", Hills()));
}

void tst_GdalFileGate::hostileSideFiles_data()
{
    QTest::addColumn<QString>("auxOverview");
    QTest::addColumn<QString>("vrtOverview");
    QTest::addColumn<QString>("refused"); // the name refused, "" for none
    QTest::addColumn<Reason>("reason");
    QTest::addColumn<bool>("ignored"); // the overviews are not used

    const QString url = QStringLiteral("http://127.0.0.1:%2/overview.tif");
    QTest::newRow("/vsicurl/ overview") << "/vsicurl/" + url << ""
                                        << "/vsicurl/" + url << Reason::Remote << true;
    QTest::newRow("/vsicurl_streaming/ overview")
        << "/vsicurl_streaming/" + url << ""
        << "/vsicurl_streaming/" + url << Reason::Remote << true;
    QTest::newRow("/vsis3/ overview") << "/vsis3/bucket/overview.tif"
                                      << ""
                                      << "/vsis3/bucket/overview.tif" << Reason::Remote << true;
    // GDAL's HTTP driver fetches a plain URL itself.
    QTest::newRow("URL overview") << url << "" << url << Reason::Remote << true;
    QTest::newRow("VRT of a URL") << "" << SimpleSource("/vsicurl/" + url) << "/vsicurl/" + url
                                  << Reason::Remote << true;
    // A WMS service description on disk, which GDAL's WMS driver would fetch tiles for.
    QTest::newRow("WMS overview") << "%1/service.xml"
                                  << ""
                                  << "" << Reason::Remote << false;
#ifndef Q_OS_WIN
    QTest::newRow("FIFO overview") << "%1/pipe"
                                   << ""
                                   << "%1/pipe" << Reason::NotOrdinary << true;
    QTest::newRow("VRT of a FIFO")
        << "" << SimpleSource("%1/pipe") << "%1/pipe" << Reason::NotOrdinary << true;
    QTest::newRow("device overview") << "/dev/zero"
                                     << ""
                                     << "/dev/zero" << Reason::NotOrdinary << true;
    QTest::newRow("VRT of a device")
        << "" << SimpleSource("/dev/zero") << "/dev/zero" << Reason::NotOrdinary << true;
    QTest::newRow("/proc overview") << "/proc/self/environ"
                                    << ""
                                    << "/proc/self/environ" << Reason::NotOrdinary << true;
#endif
    QTest::newRow("VRT of itself")
        << "" << SimpleSource("%1/hills.tif.ovr") << "" << Reason::Remote << true;
    // Many thousands of sources, each naming the server.
    QString many;
    for (int i = 0; i < 20000; ++i)
        many += SimpleSource(QStringLiteral("/vsicurl/http://127.0.0.1:%2/%1.tif").arg(i), i % 48);
    QTest::newRow("VRT of 20000 URLs") << "" << many << "" << Reason::Remote << true;
    QTest::newRow("VRT of a huge size") << "%1/huge.vrt"
                                        << ""
                                        << "" << Reason::Remote << true;
    QTest::newRow("zip in a zip") << "/vsizip//vsizip/%1/outer.zip/inner.zip/overview.tif"
                                  << ""
                                  << "/vsizip//vsizip/%1/outer.zip/inner.zip/overview.tif"
                                  << Reason::ArchiveInArchive << true;
}

void tst_GdalFileGate::hostileSideFiles()
{
    QFETCH(QString, auxOverview);
    QFETCH(QString, vrtOverview);
    QFETCH(QString, refused);
    QFETCH(Reason, reason);
    QFETCH(bool, ignored);
    const QString folder = m_folder->path();
    const QString port = QString::number(m_server->serverPort());
    const auto fill = [&](QString text) { return text.replace("%1", folder).replace("%2", port); };

#ifndef Q_OS_WIN
    QCOMPARE(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
#endif
    QVERIFY(WriteText(path("service.xml"),
        fill("<GDAL_WMS><Service name=\"TMS\"><ServerUrl>http://127.0.0.1:%2/${z}/${x}/${y}"
             "</ServerUrl></Service><DataWindow><UpperLeftX>0</UpperLeftX><UpperLeftY>80"
             "</UpperLeftY><LowerRightX>96</LowerRightX><LowerRightY>0</LowerRightY>"
             "<SizeX>48</SizeX><SizeY>40</SizeY></DataWindow><BandsCount>1</BandsCount>"
             "<DataType>Int16</DataType></GDAL_WMS>")));
    QVERIFY(WriteText(
        path("huge.vrt"), Vrt(SimpleSource(path("clean/hills.tif")), 2000000000, 2000000000)));
    // The nested archive exists, so that only the gate keeps GDAL out of it.
    QVERIFY(
        gdalfixtures::Write(path("overview.tif"), "GTiff", Raster { .width = 48, .height = 40 }));
    QVERIFY(IntoZip(path("overview.tif"), path("inner.zip")));
    QVERIFY(IntoZip(path("inner.zip"), path("outer.zip")));
    if (!auxOverview.isEmpty())
        QVERIFY(WriteText(path("hills.tif.aux.xml"), AuxXml(fill(auxOverview))));
    if (!vrtOverview.isEmpty())
        QVERIFY(WriteText(path("hills.tif.ovr"), Vrt(fill(vrtOverview))));

    const QString hills = path("hills.tif");
    HeightfieldInfo info, cleanInfo;
    bool readable = false;
    // Smaller than the overviews, which GDAL would read for it.
    QImage thumbnail(16, 16, QImage::Format_BGR888), cleanThumbnail = thumbnail;
    thumbnail.fill(Qt::red);
    cleanThumbnail.fill(Qt::red);
    bool drawn = false;
    std::vector<double> firstRow;
    QString rowsError;
    QStringList listed, files;
    RunAside([&] {
        listed = OtherHeightfieldNames(folder);
        readable = ReadOtherHeightfieldInfo(hills, info);
        drawn = DrawOtherHeightfield(hills, thumbnail, PointSource::OverviewsAllowed);
        const std::unique_ptr<ElevationRows> rows
            = OpenOtherHeightfieldRows(hills, NoDataPoints::Lowest);
        rowsError = QString::fromStdString(rows->error());
        if (rowsError.isEmpty()) {
            firstRow.resize(size_t(rows->columns()));
            if (!rows->readRow(0, firstRow.data()))
                rowsError = QString::fromStdString(rows->error());
        }
        files = OtherHeightfieldFiles(hills);
        ReadOtherHeightfieldInfo(path("clean/hills.tif"), cleanInfo);
        DrawOtherHeightfield(
            path("clean/hills.tif"), cleanThumbnail, PointSource::OverviewsAllowed);
    });

    QCOMPARE(m_server->connections, 0);
    QVERIFY(listed.contains("hills.tif"));
    QVERIFY2(readable, qPrintable(info.readError));
    QCOMPARE(info.minimum, cleanInfo.minimum);
    QCOMPARE(info.maximum, cleanInfo.maximum);
    QVERIFY(drawn);
    QCOMPARE(thumbnail, cleanThumbnail);
    QVERIFY2(rowsError.isEmpty(), qPrintable(rowsError));
    QCOMPARE(int(firstRow.size()), Hills().width);
    for (int column = 0; column < Hills().width; ++column)
        QCOMPARE(firstRow[size_t(column)], Hills().elevation(0, column));
    // Information says what was not followed; a refused file is never among the dataset's.
    QCOMPARE(info.overviewsIgnored, ignored);
    if (!refused.isEmpty()) {
        QVERIFY2(info.refusedFiles.contains(RefusedFile { fill(refused), reason }),
            qPrintable(info.refusedFiles.isEmpty() ? QString("nothing refused")
                                                   : info.refusedFiles.first().name));
    }
    for (const QString &file : files)
        QVERIFY2(
            QFileInfo(file).isFile() && QFileInfo(file).absolutePath() == folder, qPrintable(file));
}

// What an .aux.xml names as its overview is no file of the dataset's: a picture beside it, of a
// name no heightfield takes, or one elsewhere. Its own side files still are.
void tst_GdalFileGate::deleteOffersOnlyTheDatasetsOwnFiles()
{
    QVERIFY(gdalfixtures::Write(path("photo"), "GTiff", Raster { .width = 48, .height = 40 }));
    QVERIFY(gdalfixtures::Write(
        path("clean/elsewhere.tif"), "GTiff", Raster { .width = 48, .height = 40 }));
    for (const QString &overview : { path("photo"), path("clean/elsewhere.tif") }) {
        QVERIFY(WriteText(path("hills.tif.aux.xml"), AuxXml(overview)));
        const QStringList files = OtherHeightfieldFiles(path("hills.tif"));
        QCOMPARE(files, QStringList({ path("hills.tif"), path("hills.tif.aux.xml") }));
    }
}

// The gate keeps the heightfield's own overviews: a .ovr GDAL wrote is read for the thumbnail,
// and goes with the dataset.
void tst_GdalFileGate::ownOverviewsAreStillUsed()
{
    const QString hills = path("hills.tif");
    {
        const GdalSession session;
        GDALDatasetH dataset = GDALOpen(gdalfixtures::GdalName(hills).constData(), GA_ReadOnly);
        QVERIFY(dataset);
        int levels[] = { 2 };
        QCOMPARE(GDALBuildOverviews(dataset, "NEAREST", 1, levels, 0, nullptr, nullptr, nullptr),
            CE_None);
        GDALClose(dataset);
    }
    QVERIFY(QFileInfo::exists(hills + ".ovr"));
    HeightfieldInfo info;
    QVERIFY(ReadOtherHeightfieldInfo(hills, info));
    QVERIFY(!info.overviewsIgnored);
    QVERIFY(info.refusedFiles.isEmpty());
    QCOMPARE(OtherHeightfieldFiles(hills), QStringList({ hills, hills + ".ovr" }));
}

QTEST_GUILESS_MAIN(tst_GdalFileGate)
#include "tst_gdalfilegate.moc"
