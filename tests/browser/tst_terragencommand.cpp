#include "browser/TerragenCommand.h"

#include "convert/CachedTerrain.h"
#include "heightfield/OtherHeightfields.h"
#include "terrain/TerrainElevationRows.h"

#include "dialogs/FolderDialog.h"
#include "platform/Registry.h"
#include "tests/browser/MainFormSandbox.h"
#include "tests/common/BrowserDriver.h"
#include "tests/common/TerrainFolders.h"

#include <QBuffer>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace fixtures;

namespace {

// A stand-in Terragen in folder, which records how it was started: on Linux an executable script
// that writes its arguments, one per line, to the file record; on Windows a program that writes
// its command line into "command line.txt" beside it.
struct StandIn
{
    QString folder;
    QString record;

    StandIn(const QString &programFolder, const QString &recordFile)
        : folder(programFolder)
        , record(recordFile)
    {
        QDir().mkpath(folder);
#ifdef Q_OS_WIN
        record = folder + "/command line.txt";
        QFile::copy(QStringLiteral(STANDIN_TERRAGEN_PATH), program());
#else
        WriteFile(program(),
            QString("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1'\n")
                .arg(record)
                .toUtf8());
        QFile::setPermissions(program(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
#endif
    }
    QString program() const
    {
        return folder + "/Terragen.EXE";
    }

    // What it recorded, as text.
    QString recorded() const
    {
        const QByteArray bytes = ReadAll(record);
#ifdef Q_OS_WIN
        return QString::fromUtf16(
            reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2);
#else
        return QString::fromUtf8(bytes);
#endif
    }
    // What it records when started with the terrain.
    QString expected(const QString &terrain) const
    {
#ifdef Q_OS_WIN
        return QStringLiteral("\"%1\" /t \"%2\"")
            .arg(QDir::toNativeSeparators(program()), QDir::toNativeSeparators(terrain));
#else
        return "/t\n" + terrain + "\n";
#endif
    }
};

// A 16-bit greyscale PNG of width × 9 points: a heightfield that GDAL reads, written without it.
QByteArray PngHeightfield(int width)
{
    QImage image(width, 9, QImage::Format_Grayscale16);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < width; ++x)
            reinterpret_cast<quint16 *>(image.scanLine(y))[x] = quint16(1000 * y + 10 * x);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// Open With Terragen from the browser: finding Terragen, remembered or located through the folder
// dialog, and telling its windows among the desktop's.
class TestTerragenCommand : public QObject, private MainFormSandbox
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void terragenWindowTitles_data();
    void terragenWindowTitles();

    void terragenFromRememberedFolder();
    void terragenLocatedThroughDialog();
    void terragenLocateCancelled();
    void otherHeightfieldHandedAsTerrain();

private:
    // What the command asks of the system, as the test answers it.
    TerragenAsks asks;
};

void TestTerragenCommand::init()
{
    answerYes = true;
    startTest();
    // No Terragen is open here, whatever windows the display shows; where Terragen is, these
    // tests say only where a test says so.
    asks = { [](const auto &) {}, [](const QString &, QString &) { return false; } };
}

void TestTerragenCommand::cleanup()
{
    endTest();
}

void TestTerragenCommand::terragenWindowTitles_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("terragen");
    QTest::newRow("Terragen's own") << "Terragen  - hills.tgw" << true;
    QTest::newRow("just the prefix") << "Terragen  -" << true;
    QTest::newRow("one blank") << "Terragen - hills.tgw" << false;
    QTest::newRow("lower case") << "terragen  - hills.tgw" << false;
    QTest::newRow("too short") << "Terragen  " << false;
    QTest::newRow("prefix later on") << "About Terragen  - x" << false;
}

void TestTerragenCommand::terragenWindowTitles()
{
    QFETCH(QString, title);
    QFETCH(bool, terragen);
    TerragenRunning = false;
    QCOMPARE(EnumTerragenWindows(title), !terragen);
    QCOMPARE(TerragenRunning, terragen);
}

void TestTerragenCommand::terragenFromRememberedFolder()
{
#ifdef Q_OS_WIN
    const QString folder = folders->filePath("my 'best' Höhen"); // Windows refuses " in names
#else
    const QString folder = folders->filePath("my \"best\" Höhen");
#endif
    QDir().mkpath(folder);
    WriteFile(folder + "/a b.ter", UniformTerrain(10));
    const StandIn terragen(
        folders->filePath("Program Files/Terragen"), folders->filePath("arguments"));
    auto browser = OpenBrowser(folder, 1);
    {
        TRegistry registry;
        registry.OpenKey(OrvanelKey, false);
        registry.WriteString(
            "TgLocation", QDir::toNativeSeparators(folders->filePath("Program Files/Terragen")));
    }
    asks.chooseFolder = [](const QString &, QString &) {
        qFatal("no folder dialog was expected");
        return false;
    };
    browser->main.SetTerragenAsks(asks);
    browser->trigger("pmiLoadWithTg");
    QTRY_COMPARE(terragen.recorded(), terragen.expected(folder + "/a b.ter"));
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.value(0).text));
}

void TestTerragenCommand::terragenLocatedThroughDialog()
{
    const QString folder = NumberedFolder("locate", 1);
    const QString programFolder = folders->filePath("tg");
    const StandIn terragen(programFolder, folders->filePath("arguments"));
    QStringList titles;
    QStringList choices { folder, programFolder };
    asks.chooseFolder = [&](const QString &title, QString &chosen) {
        titles << title;
        chosen = choices.takeFirst();
        return true;
    };
    auto browser = OpenBrowser(folder, 1);
    browser->main.SetTerragenAsks(asks);
    browser->trigger("pmiLoadWithTg");
    QCOMPARE(titles, (QStringList { "Locate Terragen", "Locate Terragen" }));
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, QString("Terragen Not Found"));
    QCOMPARE(boxes[0].text,
        QString("Couldn't find Terregen.exe in the selected location.\r\rPlease try again."));
    QTRY_COMPARE(terragen.recorded(), terragen.expected(folder + "/t00.ter"));

    // Stored as the system writes paths: C:\Temp\tg on Windows.
    TRegistry registry;
    registry.OpenKey(OrvanelKey, false);
    QCOMPARE(registry.ReadString("TgLocation"), QDir::toNativeSeparators(programFolder));
}

void TestTerragenCommand::terragenLocateCancelled()
{
    const QString folder = NumberedFolder("cancelled", 1);
    int asked = 0;
    asks.chooseFolder = [&](const QString &, QString &) {
        ++asked;
        return false;
    };
    auto browser = OpenBrowser(folder, 1);
    browser->main.SetTerragenAsks(asks);
    browser->trigger("pmiLoadWithTg");
    QCOMPARE(asked, 1);
    QVERIFY(boxes.isEmpty());
    TRegistry registry;
    registry.OpenKey(OrvanelKey, false);
    QVERIFY(!registry.ValueExists("TgLocation"));
}

// Terragen reads no GeoTIFF: it is handed the heightfield written as a terrain in the user's
// cache, written once, and again only when the heightfield has changed.
void TestTerragenCommand::otherHeightfieldHandedAsTerrain()
{
    if (!OtherHeightfieldsAvailable())
        QSKIP("This build reads no other heightfields.");
    const QString folder = NumberedFolder("png", 0);
    QVERIFY(WriteFile(folder + "/dem.png", PngHeightfield(33)));
    const StandIn terragen(folders->filePath("tg"), folders->filePath("arguments"));
    auto browser = OpenBrowser(folder, 0);
    {
        TRegistry registry;
        registry.OpenKey(OrvanelKey, false);
        registry.WriteString("TgLocation", QDir::toNativeSeparators(terragen.folder));
    }
    browser->trigger("pmiShowOther");
    QVERIFY(browser->list(folder, 1));
    browser->main.SetTerragenAsks(asks);
    browser->select(0);
    browser->trigger("pmiLoadWithTg");

    // The terrain in the cache, named as the heightfield, its points the heightfield's.
    QDirIterator found(
        CachedTerrainFolder(), { "dem.ter" }, QDir::Files, QDirIterator::Subdirectories);
    QVERIFY(found.hasNext());
    const QString terrain = found.next();
    QTRY_COMPARE(terragen.recorded(), terragen.expected(terrain));
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.value(0).text));
    {
        // Closed again before the file's time is set: on Windows a terrain being read is not
        // opened to write.
        const auto rows = OpenTerrainRows(terrain.toStdString());
        QCOMPARE(rows->columns(), 33);
        QCOMPARE(rows->rows(), 9);
        QCOMPARE(rows->lowest(), 0.0);
        QVERIFY(std::abs(rows->highest() - 8320) < 0.1);
    }

    // Handed again as it is: the terrain is not written again.
    const QDateTime written = QFileInfo(terrain).lastModified().addSecs(-60);
    {
        QFile file(terrain);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(written, QFileDevice::FileModificationTime));
    }
    QFile::remove(terragen.record);
    browser->trigger("pmiLoadWithTg");
    QTRY_COMPARE(terragen.recorded(), terragen.expected(terrain));
    QCOMPARE(QFileInfo(terrain).lastModified(), written);

    // The heightfield changed: written again, with its new points.
    QVERIFY(WriteFile(folder + "/dem.png", PngHeightfield(40)));
    QFile::remove(terragen.record);
    browser->trigger("pmiLoadWithTg");
    QTRY_COMPARE(terragen.recorded(), terragen.expected(terrain));
    QCOMPARE(OpenTerrainRows(terrain.toStdString())->columns(), 40);
}

QTEST_MAIN(TestTerragenCommand)
#include "tst_terragencommand.moc"
