/*
 * Tests TRegistry, which keeps registry values in the text file Orvanel/registry.reg below the
 * user's configuration folder. Before each test, init() makes a temporary folder and puts it into
 * XDG_CONFIG_HOME; the tests then prepare the file with writeSettings(), act through TRegistry,
 * and compare the bytes from settings() or the messages from readValue() and writeError(). Several
 * tests change the file behind an open object, since reads and writes must work on its present
 * content. With the writer switch, main() runs writeValues() instead, which
 * twoProcessesKeepEachOthersValues() starts in two processes at once.
 */
#include "platform/Registry.h"
#include "tests/common/AsNobody.h"
#include "tests/common/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString Key = QStringLiteral("Software\\Orvanel");
// Ends inside the section, so a test can append its value lines directly. A file that TRegistry
// has written has one more blank line at its end.
const QByteArray Start = "Windows Registry Editor Version 5.00\n\n"
                         "[HKEY_CURRENT_USER\\Software\\Orvanel]\n";
const char *WriterSwitch = "--write-values";

enum class Access { String, Integer, Bool, Exists };

// Runs one read; an error comes back as its message.
QVariant readValue(TRegistry &registry, Access access, const QString &name, QString &error)
{
    // Without an error the message is left as it was, so a caller can make several reads and check
    // it once. After an error the result is an invalid QVariant, which tells a failed read from
    // one that gave 0, false or an empty string.
    try {
        switch (access) {
        case Access::String:
            return registry.ReadString(name);
        case Access::Integer:
            return registry.ReadInteger(name);
        case Access::Bool:
            return registry.ReadBool(name);
        case Access::Exists:
            return registry.ValueExists(name);
        }
    } catch (const ERegistryException &e) {
        error = QString::fromUtf8(e.what());
    }
    return {};
}

// A write's error message; empty when it succeeded.
template <typename Write> QString writeError(Write write)
{
    try {
        write();
    } catch (const ERegistryException &e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

// Another copy of the program: writes count integers named prefix0, prefix1, ... one at a time.
// It says "ready" and waits for a byte on its input before the first write, so that two copies
// can be started together.
int writeValues(const QString &prefix, int count)
{
    std::fputs("ready\n", stdout);
    // With a pipe as stdout the text is buffered; without the flush the parent would wait for the
    // line while this copy waits for its byte.
    std::fflush(stdout);
    char go = 0;
    // The exit code tells the parent what went wrong: 3 for no start byte, 1 for a key that could
    // not be opened, 2 for a failed write.
    if (std::fread(&go, 1, 1, stdin) != 1)
        return 3;
    try {
        for (int i = 0; i < count; ++i) {
            TRegistry registry;
            if (!registry.OpenKey(Key, true))
                return 1;
            registry.WriteInteger(prefix + QString::number(i), i);
        }
    } catch (const ERegistryException &) {
        return 2;
    }
    return 0;
}

} // namespace

Q_DECLARE_METATYPE(Access)

class TestRegistry : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstStartWritesTheSevenValues();
    void location_data();
    void location();
    void reads_data();
    void reads();
    void keyNotOpen_data();
    void keyNotOpen();
    void writeReplacesValueOfAnyType();
    void writeKeepsEverythingElse();
    void writeToRemovedKeyFails();
    void lineBreakInNameIsRefused();
    void writesKeepWhatOthersWroteMeanwhile();
    void twoProcessesKeepEachOthersValues();
    void failedWriteLeavesFileIntact_data();
    void failedWriteLeavesFileIntact();
    void damagedFileIsKeptAside_data();
    void damagedFileIsKeptAside();
    void readsAndRewritesWindowsExport();

private:
    // Both paths follow m_config, so they can be used only between init() and cleanup().
    QString folder() const { return m_config->path() + QStringLiteral("/Orvanel"); }
    QString filePath() const { return folder() + QStringLiteral("/registry.reg"); }
    void writeSettings(const QByteArray &text);
    QByteArray settings() const;

    std::unique_ptr<QTemporaryDir> m_config;
    QByteArray m_home;
    bool m_hadHome = false;
};

void TestRegistry::initTestCase()
{
    // qgetenv returns an empty array both for an unset and for an empty variable, so m_hadHome
    // keeps the difference for cleanup().
    m_home = qgetenv("HOME");
    m_hadHome = qEnvironmentVariableIsSet("HOME");
}

void TestRegistry::init()
{
    // The variable is replaced before a test touches the registry, so the user's real settings are
    // not used. It is set anew for each test, so cleanup() has to restore only HOME, which
    // location() changes.
    m_config = std::make_unique<QTemporaryDir>();
    QVERIFY(m_config->isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config->path()));
    TakeDamagedSettingsNotice(); // no earlier test's notice
}

void TestRegistry::cleanup()
{
    if (m_hadHome)
        qputenv("HOME", m_home);
    else
        qunsetenv("HOME");
    m_config.reset();
}

void TestRegistry::writeSettings(const QByteArray &text)
{
    QVERIFY(QDir().mkpath(folder()));
    // Opening with WriteOnly empties an existing file, so the text replaces the former content.
    // The destructor closes the file and writes out what is still buffered before the caller goes
    // on.
    QFile file(filePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(text), text.size());
}

QByteArray TestRegistry::settings() const
{
    QFile file(filePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The main window's first start: the key is created and seven values written, nothing else.
void TestRegistry::firstStartWritesTheSevenValues()
{
    TRegistry registry;
    // A mere question must not create anything, so this comes before the OpenKey that creates the
    // key.
    QVERIFY(!registry.KeyExists(Key));
    QVERIFY2(!QFileInfo::exists(folder()), "looking for the key created files");
    QVERIFY(registry.OpenKey(Key, true));
    registry.WriteString("LastDir", "C:\\");
    registry.WriteInteger("GlobalWaterLevel", 0);
    registry.WriteBool("ReliefEffect", true);
    registry.WriteBool("ScaledWater", true);
    registry.WriteBool("RealTimeWater", true);
    registry.WriteBool("ShowRaw", true);
    registry.WriteBool("FlipVert", true);
    registry.CloseKey();

    // Checked byte by byte: the values stand in the order of writing, Booleans are dwords of 0 or
    // 1, and the backslash is doubled.
    QCOMPARE(settings(),
        QByteArray("Windows Registry Editor Version 5.00\n"
                   "\n"
                   "[HKEY_CURRENT_USER\\Software\\Orvanel]\n"
                   "\"LastDir\"=\"C:\\\\\"\n"
                   "\"GlobalWaterLevel\"=dword:00000000\n"
                   "\"ReliefEffect\"=dword:00000001\n"
                   "\"ScaledWater\"=dword:00000001\n"
                   "\"RealTimeWater\"=dword:00000001\n"
                   "\"ShowRaw\"=dword:00000001\n"
                   "\"FlipVert\"=dword:00000001\n"
                   "\n"));
    // The settings are for their owner alone: 0700 for the folder and 0600 for the file. QFileInfo
    // reports the rights of the current user next to those of the owner, hence the second half of
    // each mask.
    QCOMPARE(QFileInfo(folder()).permissions(),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
            | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    QCOMPARE(QFileInfo(filePath()).permissions(),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
            | QFileDevice::WriteUser);

    // A second object has nothing but the file to read from, so the values must have reached it.
    TRegistry next;
    QVERIFY(next.KeyExists(Key));
    QVERIFY(next.OpenKey(Key, false));
    QCOMPARE(next.ReadString("LastDir"), QStringLiteral("C:\\"));
    QCOMPARE(next.ReadInteger("GlobalWaterLevel"), 0);
    QCOMPARE(next.ReadBool("FlipVert"), true);
}

void TestRegistry::location_data()
{
    QTest::addColumn<QByteArray>("xdg"); // "unset" stands for no variable at all
    QTest::addColumn<QString>("expected");

    // location() puts the temporary folder in front of config to make it absolute; relative is
    // passed as it stands.
    QTest::newRow("variable set") << QByteArray("config") << QStringLiteral("config/Orvanel");
    QTest::newRow("variable empty") << QByteArray("") << QStringLiteral("home/.config/Orvanel");
    QTest::newRow("variable unset")
        << QByteArray("unset") << QStringLiteral("home/.config/Orvanel");
    QTest::newRow("relative path, to be ignored")
        << QByteArray("relative") << QStringLiteral("home/.config/Orvanel");
}

void TestRegistry::location()
{
    QFETCH(QByteArray, xdg);
    QFETCH(QString, expected);

    // Neither home nor config exists below base yet, so the write has to create the whole path.
    const QString base = m_config->path() + u'/';
    qputenv("HOME", QFile::encodeName(base + "home"));
    if (xdg == "unset")
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", xdg.isEmpty() || xdg == "relative" ? xdg : base.toUtf8() + xdg);

    TRegistry registry;
    QVERIFY(registry.OpenKey(Key, true));
    registry.WriteInteger("x", 1);
    QVERIFY(QFileInfo(base + expected + "/registry.reg").isFile());
    // Nothing may appear in the other place: section() takes the first part, home from
    // home/.config/Orvanel, and that must be the only visible folder below base.
    QCOMPARE(QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
        QStringList { expected.section(u'/', 0, 0) });
}

void TestRegistry::reads_data()
{
    QTest::addColumn<QByteArray>("stored"); // the value's line in the settings file
    QTest::addColumn<Access>("access");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<QString>("error");

    const QString none;
    // A dword other than 0 counts as true; the 2 tells this from a comparison with 1.
    QTest::newRow("Boolean stored as 2")
        << QByteArray("\"ReliefEffect\"=dword:00000002") << Access::Bool << "ReliefEffect"
        << QVariant(true) << none;
    QTest::newRow("Boolean stored as 0") << QByteArray("\"ShowRaw\"=dword:00000000") << Access::Bool
                                         << "ShowRaw" << QVariant(false) << none;
    QTest::newRow("water level 10 as written")
        << QByteArray("\"GlobalWaterLevel\"=dword:0000000a") << Access::Integer
        << "GlobalWaterLevel" << QVariant(10) << none;
    // The dword is read as a signed number: 4294967296 - 300 is 4294966996, or fffffed4.
    QTest::newRow("water level -300 as written")
        << QByteArray("\"GlobalWaterLevel\"=dword:fffffed4") << Access::Integer
        << "GlobalWaterLevel" << QVariant(-300) << none;
    // A list with type 4 is the same as the dword form. The lowest byte comes first, so this is
    // 0x12c, or 300.
    QTest::newRow("dword given as four hex bytes")
        << QByteArray("\"x\"=hex(4):2c,01,00,00") << Access::Integer << "x" << QVariant(300)
        << none;
    // For integers and Booleans the size decides before the type. Data of up to four bytes gets as
    // far as the type and gives "Invalid data type": yes and its zero are 4 bytes. Longer data
    // gives "Failed to get data": true and its zero are 5.
    QTest::newRow("Boolean as a string of 3 characters")
        << QByteArray("\"ShowRaw\"=\"yes\"") << Access::Bool << "ShowRaw" << QVariant()
        << "Invalid data type for 'ShowRaw'";
    QTest::newRow("Boolean as a string of 4 characters")
        << QByteArray("\"ShowRaw\"=\"true\"") << Access::Bool << "ShowRaw" << QVariant()
        << "Failed to get data for 'ShowRaw'";
    QTest::newRow("Boolean as an empty string")
        << QByteArray("\"ShowRaw\"=\"\"") << Access::Bool << "ShowRaw" << QVariant()
        << "Invalid data type for 'ShowRaw'";
    QTest::newRow("2 characters in 3 UTF-8 bytes") // 4 bytes with the zero
        << QByteArray("\"ShowRaw\"=\"\xC3\xA4z\"") << Access::Bool << "ShowRaw" << QVariant()
        << "Invalid data type for 'ShowRaw'";
    // Bytes count here, not characters: three characters and a zero would be 4 and fit, but the
    // first character takes two bytes, which makes 5.
    QTest::newRow("3 characters in 4 UTF-8 bytes") // 5 bytes with the zero
        << QByteArray("\"ShowRaw\"=\"\xC3\xA4zz\"") << Access::Bool << "ShowRaw" << QVariant()
        << "Failed to get data for 'ShowRaw'";
    QTest::newRow("integer as 4 binary bytes")
        << QByteArray("\"x\"=hex:01,00,00,00") << Access::Integer << "x" << QVariant()
        << "Invalid data type for 'x'";
    QTest::newRow("integer as binary without data")
        << QByteArray("\"x\"=hex:") << Access::Integer << "x" << QVariant()
        << "Invalid data type for 'x'";
    QTest::newRow("integer as big-endian dword")
        << QByteArray("\"x\"=hex(5):00,00,01,2c") << Access::Integer << "x" << QVariant()
        << "Invalid data type for 'x'";
    QTest::newRow("dword type with 8 bytes")
        << QByteArray("\"x\"=hex(4):01,00,00,00,00,00,00,00") << Access::Integer << "x"
        << QVariant() << "Failed to get data for 'x'";
    QTest::newRow("absent integer") << QByteArray("\"y\"=dword:00000001") << Access::Integer << "x"
                                    << QVariant() << "Failed to get data for 'x'";
    QTest::newRow("absent Boolean")
        << QByteArray("\"y\"=dword:00000001") << Access::Bool << "FlipVert" << QVariant()
        << "Failed to get data for 'FlipVert'";
    QTest::newRow("TgLocation as a dword")
        << QByteArray("\"TgLocation\"=dword:00000001") << Access::String << "TgLocation"
        << QVariant() << "Invalid data type for 'TgLocation'";
    QTest::newRow("string as binary with data") << QByteArray("\"a\"=hex:41,00") << Access::String
                                                << "a" << QVariant() << "Invalid data type for 'a'";
    // Binary without data passes as an empty string, whereas the row above, with data, is a type
    // error. For an integer the same empty value is a type error as well.
    QTest::newRow("string as binary without data")
        << QByteArray("\"a\"=hex:") << Access::String << "a" << QVariant(QString()) << none;
    // Strings differ from integers and Booleans here: an absent value reads as an empty string and
    // is no error.
    QTest::newRow("absent string reads empty")
        << QByteArray("\"y\"=dword:00000001") << Access::String << "TgLocation"
        << QVariant(QString()) << none;
    QTest::newRow("LastDir expandable, read literally")
        << QByteArray("\"LastDir\"=hex(2):24,48,4f,4d,45,2f,25,54,4d,50,25,00") << Access::String
        << "LastDir" << QVariant(QStringLiteral("$HOME/%TMP%")) << none;
    QTest::newRow("string ends at its first zero")
        << QByteArray("\"a\"=hex(1):61,00,62,00") << Access::String << "a"
        << QVariant(QStringLiteral("a")) << none;
    QTest::newRow("string without terminating zero")
        << QByteArray("\"a\"=hex(1):61,62") << Access::String << "a"
        << QVariant(QStringLiteral("ab")) << none;
    QTest::newRow("string in UTF-8") << QByteArray("\"a\"=\"\xC3\xA4\"") << Access::String << "a"
                                     << QVariant(QStringLiteral("\u00e4")) << none;
    QTest::newRow("name in other letter case, Boolean")
        << QByteArray("\"SHOWRAW\"=dword:00000001") << Access::Bool << "ShowRaw" << QVariant(true)
        << none;
    QTest::newRow("name in other letter case, string")
        << QByteArray("\"lastdir\"=\"/home\"") << Access::String << "LastDir"
        << QVariant(QStringLiteral("/home")) << none;
    QTest::newRow("value of any type exists")
        << QByteArray("\"a\"=hex(0):") << Access::Exists << "A" << QVariant(true) << none;
    QTest::newRow("absent value does not exist")
        << QByteArray("\"a\"=hex(0):") << Access::Exists << "b" << QVariant(false) << none;
}

void TestRegistry::reads()
{
    QFETCH(QByteArray, stored);
    QFETCH(Access, access);
    QFETCH(QString, name);
    QFETCH(QVariant, expected);
    QFETCH(QString, error);

    writeSettings(Start + stored + '\n');
    TRegistry registry;
    QVERIFY(registry.OpenKey(Key, false));
    QString message;
    const QVariant result = readValue(registry, access, name, message);
    QCOMPARE(message, error);
    QCOMPARE(result, expected);
}

void TestRegistry::keyNotOpen_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("never opened") << 0;
    QTest::newRow("closed again") << 1;
    QTest::newRow("open of an absent key") << 2;
    QTest::newRow("other key open failed") << 3;
}

// A string read gives the empty string and the existence test false; every other access fails.
void TestRegistry::keyNotOpen()
{
    QFETCH(int, how);

    writeSettings(Start + "\"x\"=dword:00000001\n\"LastDir\"=\"/\"\n");
    const QByteArray before = settings();
    TRegistry registry;
    if (how == 1) {
        QVERIFY(registry.OpenKey(Key, false));
        registry.CloseKey();
    } else if (how == 2) {
        QVERIFY(!registry.OpenKey("Software\\Absent", false));
    } else if (how == 3) {
        QVERIFY(registry.OpenKey(Key, false));
        // The failed open must also end the earlier one; if the object stayed on the first key,
        // the reads below would find x and LastDir.
        QVERIFY(!registry.OpenKey("Software\\Absent", false));
    }

    QString error;
    QCOMPARE(readValue(registry, Access::String, "LastDir", error), QVariant(QString()));
    QCOMPARE(readValue(registry, Access::Exists, "x", error), QVariant(false));
    QVERIFY(error.isEmpty());
    readValue(registry, Access::Integer, "x", error);
    QCOMPARE(error, QStringLiteral("Failed to get data for 'x'"));
    readValue(registry, Access::Bool, "x", error);
    QCOMPARE(error, QStringLiteral("Failed to get data for 'x'"));
    QCOMPARE(writeError([&] { registry.WriteString("LastDir", "/tmp"); }),
        QStringLiteral("Failed to set data for 'LastDir'"));
    QCOMPARE(writeError([&] { registry.WriteInteger("x", 2); }),
        QStringLiteral("Failed to set data for 'x'"));
    QCOMPARE(writeError([&] { registry.WriteBool("ShowRaw", true); }),
        QStringLiteral("Failed to set data for 'ShowRaw'"));
    // The failed writes must not even have rewritten the file: the prepared text lacks the final
    // blank line that a rewrite would add.
    QCOMPARE(settings(), before);
    QVERIFY(!TRegistry().KeyExists("Software\\Absent"));
}

void TestRegistry::writeReplacesValueOfAnyType()
{
    writeSettings(
        Start + "\"TgLocation\"=dword:00000001\n\"ShowRaw\"=\"abc\"\n\"lastdir\"=hex(2):41,00\n");
    TRegistry registry;
    QVERIFY(registry.OpenKey(Key, false));
    registry.WriteString("TgLocation", "/opt/terragen");
    registry.WriteBool("ShowRaw", false);
    registry.WriteString("LastDir", "/data");
    QCOMPARE(registry.ReadString("TgLocation"), QStringLiteral("/opt/terragen"));
    QCOMPARE(registry.ReadBool("ShowRaw"), false);
    // Each value keeps its place. The third also keeps its stored spelling, lastdir, and changes
    // from type 2 to a plain quoted string.
    QCOMPARE(settings(),
        Start
            + "\"TgLocation\"=\"/opt/terragen\"\n\"ShowRaw\"=dword:00000000\n"
              "\"lastdir\"=\"/data\"\n\n");
}

void TestRegistry::writeKeepsEverythingElse()
{
    // The text already has the form that a rewrite produces, so all but Width can be compared byte
    // for byte. Types 7 and 11, a default value and a string with an inner zero have to come
    // through unchanged. Width goes from 0x320, which is 800, to 0x400, which is 1024.
    const QByteArray text = "Windows Registry Editor Version 5.00\n\n"
                            "[HKEY_CURRENT_USER\\Software\\Other]\n"
                            "\"List\"=hex(7):61,00,62,00,00\n"
                            "@=\"default\"\n\n"
                            "[HKEY_CURRENT_USER\\Software\\Orvanel]\n"
                            "\"Big\"=hex(b):01,02,03,04,05,06,07,08\n"
                            "\"Odd\"=hex(1):61,00,62,00\n"
                            "\"Width\"=dword:00000320\n\n";
    writeSettings(text);
    TRegistry registry;
    QVERIFY(registry.OpenKey(Key, false));
    registry.WriteInteger("Width", 1024);

    QCOMPARE(settings(),
        QByteArray("Windows Registry Editor Version 5.00\n\n"
                   "[HKEY_CURRENT_USER\\Software\\Other]\n"
                   "\"List\"=hex(7):61,00,62,00,00\n"
                   "@=\"default\"\n\n"
                   "[HKEY_CURRENT_USER\\Software\\Orvanel]\n"
                   "\"Big\"=hex(b):01,02,03,04,05,06,07,08\n"
                   "\"Odd\"=hex(1):61,00,62,00\n"
                   "\"Width\"=dword:00000400\n\n"));
}

// A key removed while it is open takes no values: the write fails and the file stays as it is.
void TestRegistry::writeToRemovedKeyFails()
{
    writeSettings(Start + "\"x\"=dword:00000001\n");
    TRegistry registry;
    QVERIFY(registry.OpenKey(Key, false));
    const QByteArray other
        = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Other]\n";
    // The file is replaced behind the open object. The write has to look at the file again, find
    // its key gone, and neither create it anew nor touch the rest.
    writeSettings(other);
    QCOMPARE(writeError([&] { registry.WriteInteger("x", 2); }),
        QStringLiteral("Failed to set data for 'x'"));
    QCOMPARE(settings(), other);
}

// Neither a name nor a key path can carry a line break in the file; storing one would damage it.
void TestRegistry::lineBreakInNameIsRefused()
{
    TRegistry registry;
    QVERIFY(!registry.OpenKey("Software\\Orvanel\nX", true));
    QVERIFY(registry.OpenKey(Key, true));
    registry.WriteInteger("x", 1);
    QCOMPARE(writeError([&] { registry.WriteInteger("a\nb", 2); }),
        QStringLiteral("Failed to set data for 'a\nb'"));
    // Reads after the refused write: had the broken line been stored, the file would no longer
    // parse, x would be lost and a notice would be waiting.
    QCOMPARE(registry.ReadInteger("x"), 1);
    QCOMPARE(TakeDamagedSettingsNotice(), QString());
}

void TestRegistry::writesKeepWhatOthersWroteMeanwhile()
{
    // Both objects open the key before anything is written, so one that kept its own picture of
    // the file would drop the other's values. Width is written by first after y came from second,
    // and y must survive.
    TRegistry first;
    TRegistry second;
    QVERIFY(first.OpenKey(Key, true));
    QVERIFY(second.OpenKey(Key, true));
    first.WriteInteger("x", 1);
    second.WriteInteger("y", 2);
    first.WriteInteger("Width", 3);
    QCOMPARE(second.ReadInteger("x"), 1);
    QCOMPARE(second.ReadInteger("Width"), 3);
    QCOMPARE(first.ReadInteger("y"), 2);
}

void TestRegistry::twoProcessesKeepEachOthersValues()
{
    const int count = 40;
    QProcess a;
    QProcess b;
    a.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    b.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    a.start(QCoreApplication::applicationFilePath(), { WriterSwitch, "A", QString::number(count) });
    b.start(QCoreApplication::applicationFilePath(), { WriterSwitch, "B", QString::number(count) });
    // Both wait at the start line until both are there: the writes overlap, rather than one
    // copy finishing before the other has begun.
    for (QProcess *writer : { &a, &b }) {
        QVERIFY(writer->waitForStarted(60000));
        // Output may arrive in pieces, so the loop waits for a whole line; readLine() could
        // otherwise return a part of it.
        while (!writer->canReadLine())
            QVERIFY(writer->waitForReadyRead(60000));
        QCOMPARE(writer->readLine(), QByteArray("ready\n"));
    }
    // QProcess sends what it was given only when asked to, or while it waits for its process.
    QCOMPARE(a.write("g"), 1);
    QCOMPARE(b.write("g"), 1);
    QVERIFY(a.waitForBytesWritten(60000));
    QVERIFY(b.waitForBytesWritten(60000));
    QVERIFY(a.waitForFinished(120000));
    QVERIFY(b.waitForFinished(120000));
    QCOMPARE(a.exitCode(), 0);
    QCOMPARE(b.exitCode(), 0);

    TRegistry registry;
    QVERIFY(registry.OpenKey(Key, false));
    // Collects the names instead of stopping at the first, so a failure shows how many values are
    // gone. A name counts as lost when its read fails or gives another number.
    QStringList lost;
    for (const QString prefix : { "A", "B" }) {
        for (int i = 0; i < count; ++i) {
            const QString name = prefix + QString::number(i);
            QString error;
            if (readValue(registry, Access::Integer, name, error) != QVariant(i))
                lost += name;
        }
    }
    QCOMPARE(lost, QStringList());
}

void TestRegistry::failedWriteLeavesFileIntact_data()
{
    QTest::addColumn<bool>("readOnlyFolder"); // else the disk is full
    QTest::newRow("read-only folder") << true;
    QTest::newRow("full disk") << false;
}

void TestRegistry::failedWriteLeavesFileIntact()
{
    QFETCH(bool, readOnlyFolder);

    writeSettings(Start + "\"x\"=dword:00000001\n");
    const QByteArray before = settings();
    const QStringList entries = QDir(folder()).entryList(QDir::Files | QDir::Hidden);
    TRegistry registry;
    QVERIFY(registry.OpenKey(Key, false));

    QString error;
    if (readOnlyFolder) {
        // Open to all and writable by none; root writes as an ordinary user, since the bits do
        // not bind root.
        const auto readAndEnter = QFileDevice::ReadOwner | QFileDevice::ExeOwner
            | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
            | QFileDevice::ExeOther;
        // QTemporaryDir makes its folder for the owner alone. Others must be able to enter it, or
        // the write would fail there and not at the read-only folder.
        QVERIFY(QFile::setPermissions(m_config->path(), readAndEnter | QFileDevice::WriteOwner));
        QVERIFY(QFile::setPermissions(folder(), readAndEnter));
        {
            // The inner block ends this object's life before the permissions are set back, which
            // the folder's owner has to do.
            const AsNobody user;
            error = writeError([&] { registry.WriteInteger("x", 2); });
        }
        // Without write permission on the folder, cleanup() could not delete what is in it.
        QVERIFY(QFile::setPermissions(folder(), readAndEnter | QFileDevice::WriteOwner));
    } else {
        const FileSizeLimit limit;
        error = writeError([&] { registry.WriteInteger("x", 2); });
    }
    QCOMPARE(error, QStringLiteral("Failed to set data for 'x'"));
    QCOMPARE(settings(), before);
    QStringList after = QDir(folder()).entryList(QDir::Files | QDir::Hidden);
    // The lock file may stay beside the settings, so only other new files count as left behind.
    after.removeAll("registry.reg.lock");
    QCOMPARE(after, entries); // no temporary file left behind
    QCOMPARE(registry.ReadInteger("x"), 1);
}

void TestRegistry::damagedFileIsKeptAside_data()
{
    QTest::addColumn<bool>("keyOpen"); // the damage is met by a write to an open key, else a read
    QTest::newRow("met by a read") << false;
    QTest::newRow("met by a write") << true;
}

void TestRegistry::damagedFileIsKeptAside()
{
    QFETCH(bool, keyOpen);

    // The header and the section are valid, but the byte FF is neither a hex digit nor valid
    // UTF-8, so the text cannot be parsed.
    const QByteArray damaged = Start + "\"x\"=dword:0000\xff\n";
    TRegistry registry;
    if (keyOpen) {
        writeSettings(Start);
        QVERIFY(registry.OpenKey(Key, false));
        writeSettings(damaged);
        // The write that meets the damage fails; it does not start a new file that holds just x.
        QCOMPARE(writeError([&] { registry.WriteInteger("x", 2); }),
            QStringLiteral("Failed to set data for 'x'"));
    } else {
        writeSettings(damaged);
        QVERIFY(!registry.KeyExists(Key));
    }

    QVERIFY(!QFileInfo::exists(filePath()));
    const QStringList aside = QDir(folder()).entryList({ "registry.reg.damaged-*" }, QDir::Files);
    QCOMPARE(aside.size(), 1);
    // The name ends in eight digits, a hyphen and six digits. A QRegularExpression also matches
    // inside a text, so the anchors are needed to check the whole name.
    QVERIFY2(QRegularExpression("^registry\\.reg\\.damaged-\\d{8}-\\d{6}$")
                 .match(aside.first())
                 .hasMatch(),
        qPrintable(aside.first()));
    const QString keptAt = folder() + u'/' + aside.first();
    QFile kept(keptAt);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), damaged);
    // Taking the notice also clears it, so the second call gives an empty string and the same
    // damage is reported once.
    QCOMPARE(TakeDamagedSettingsNotice(), keptAt);
    QCOMPARE(TakeDamagedSettingsNotice(), QString());

    // The next start is a first start, and the kept file is left alone.
    QVERIFY(registry.OpenKey(Key, true));
    registry.WriteInteger("x", 3);
    QCOMPARE(registry.ReadInteger("x"), 3);
    QCOMPARE(QDir(folder()).entryList({ "registry.reg.damaged-*" }, QDir::Files), aside);
    QCOMPARE(TakeDamagedSettingsNotice(), QString());
}

// A file that the registry editor exported (UTF-16) is read, and written back as UTF-8.
void TestRegistry::readsAndRewritesWindowsExport()
{
    const QString text
        = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                         "[HKEY_CURRENT_USER\\Software\\Orvanel]\r\n"
                         "\"LastDir\"=hex(2):25,00,55,00,53,00,45,00,52,00,25,00,e4,00,00,00\r\n"
                         "\"TreeWidth\"=dword:000000c8\r\n\r\n");
    writeSettings(QByteArray("\xFF\xFE", 2)
        + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2));

    TRegistry registry;
    QVERIFY(registry.OpenKey(Key, false));
    QCOMPARE(registry.ReadString("LastDir"), QStringLiteral("%USER%\u00e4"));
    QCOMPARE(registry.ReadInteger("TreeWidth"), 200);
    // Writing one value converts the whole file: LastDir, though not written itself, goes from 16
    // bytes to 9, with e4,00 as c3,a4 and a single zero at the end. The new width of 250 is fa.
    registry.WriteInteger("TreeWidth", 250);
    // This read meets the file in its new form: the bytes of hex(2) are UTF-8 now and must not be
    // converted a second time.
    QCOMPARE(registry.ReadString("LastDir"), QStringLiteral("%USER%\u00e4"));
    QCOMPARE(settings(),
        Start + "\"LastDir\"=hex(2):25,55,53,45,52,25,c3,a4,00\n\"TreeWidth\"=dword:000000fa\n\n");
}

int main(int argc, char **argv)
{
    // Checked before QTest sees the arguments, since it would refuse a switch it does not know.
    // The result of writeValues() becomes the exit code that the parent process compares with 0.
    if (argc == 4 && qstrcmp(argv[1], WriterSwitch) == 0)
        return writeValues(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    QCoreApplication app(argc, argv);
    TestRegistry test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_registry.moc"
