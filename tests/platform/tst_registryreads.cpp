/*
 * Checks the registry class against a settings file in both directions: values written through it
 * must appear as exact bytes on disk, and bytes put on disk must come back as the right value or
 * the right error message. The sandbox base supplies the file, its folder and the helpers that
 * turn an access into a value plus an error text. The table of stored lines is run by one test
 * function, which writes a line, opens the key and compares message and value. Other tests cover
 * where the file is placed, access without an open key, and a UTF-16 file.
 */
#include "platform/Registry.h"

#include "tests/platform/RegistrySandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

// Where the settings file is and what a first start puts in it, and every read of a value with
// the errors each kind of stored value gives.
class TestRegistryReads : public QObject, private RegistrySandbox
{
    Q_OBJECT

private slots:
    // Qt Test finds these three by name among the private slots, so the sandbox's own functions
    // need them as a bridge. init and cleanup run around every data row, not just around every
    // test function.
    void initTestCase() { startTestCase(); }
    void init() { startTest(); }
    void cleanup() { endTest(); }

    void firstStartWritesTheSevenValues();
    void location_data();
    void location();
    void reads_data();
    void reads();
    void keyNotOpen_data();
    void keyNotOpen();
    void readsAndRewritesWindowsExport();
};

// The main window's first start: the key is created and seven values written, nothing else.
void TestRegistryReads::firstStartWritesTheSevenValues()
{
    TRegistry registry;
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
    // Closing must come before the comparison below, because written values are held back until
    // the key closes.
    registry.CloseKey();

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
    // Qt reports the rights of the current user in addition to the owner's, hence the doubled
    // flags. The comparison is exact, so any right for group or others fails it: mode 0700 for the
    // folder, 0600 for the file.
    QCOMPARE(QFileInfo(folder()).permissions(),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
            | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    QCOMPARE(QFileInfo(filePath()).permissions(),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
            | QFileDevice::WriteUser);

    TRegistry next;
    QVERIFY(next.KeyExists(Key));
    QVERIFY(next.OpenKey(Key, false));
    QCOMPARE(next.ReadString("LastDir"), QStringLiteral("C:\\"));
    QCOMPARE(next.ReadInteger("GlobalWaterLevel"), 0);
    QCOMPARE(next.ReadBool("FlipVert"), true);
}

void TestRegistryReads::location_data()
{
    QTest::addColumn<QByteArray>("xdg"); // "unset" stands for no variable at all
    // A path below the test's base folder. Its first part is also the one folder that may appear
    // there.
    QTest::addColumn<QString>("expected");

    QTest::newRow("variable set") << QByteArray("config") << QStringLiteral("config/Orvanel");
    QTest::newRow("variable empty") << QByteArray("") << QStringLiteral("home/.config/Orvanel");
    QTest::newRow("variable unset")
        << QByteArray("unset") << QStringLiteral("home/.config/Orvanel");
    QTest::newRow("relative path, to be ignored")
        << QByteArray("relative") << QStringLiteral("home/.config/Orvanel");
}

void TestRegistryReads::location()
{
    QFETCH(QByteArray, xdg);
    QFETCH(QString, expected);

    const QString base = m_config->path() + u'/';
    qputenv("HOME", QFile::encodeName(base + "home"));
    // "config" is made absolute below the base folder. The empty and the relative value must go in
    // unchanged, since a prefix would make them valid absolute paths and the fallback to HOME
    // would go untested.
    if (xdg == "unset")
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", xdg.isEmpty() || xdg == "relative" ? xdg : base.toUtf8() + xdg);

    TRegistry registry;
    QVERIFY(registry.OpenKey(Key, true));
    registry.WriteInteger("x", 1);
    // The key is still open here, so this tests that the file exists, not that the value is in it.
    QVERIFY(QFileInfo(base + expected + "/registry.reg").isFile());
    // For "home/.config/Orvanel" the list must be just "home": a folder made in the other place as
    // well fails the test.
    QCOMPARE(QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
        QStringList { expected.section(u'/', 0, 0) });
}

void TestRegistryReads::reads_data()
{
    QTest::addColumn<QByteArray>("stored"); // the value's line in the settings file
    QTest::addColumn<Access>("access");
    QTest::addColumn<QString>("name");
    // An invalid QVariant() marks a read that fails, QVariant(QString()) one that succeeds with an
    // empty string.
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<QString>("error");

    const QString none;
    QTest::newRow("Boolean stored as 2")
        << QByteArray("\"ReliefEffect\"=dword:00000002") << Access::Bool << "ReliefEffect"
        << QVariant(true) << none;
    QTest::newRow("Boolean stored as 0") << QByteArray("\"ShowRaw\"=dword:00000000") << Access::Bool
                                         << "ShowRaw" << QVariant(false) << none;
    QTest::newRow("water level 10 as written")
        << QByteArray("\"GlobalWaterLevel\"=dword:0000000a") << Access::Integer
        << "GlobalWaterLevel" << QVariant(10) << none;
    // The dword holds the two's complement: 0x100000000 - 300 = 0xfffffed4.
    QTest::newRow("water level -300 as written")
        << QByteArray("\"GlobalWaterLevel\"=dword:fffffed4") << Access::Integer
        << "GlobalWaterLevel" << QVariant(-300) << none;
    // The bytes are little-endian: 0x2c + 0x01 * 256 = 44 + 256 = 300.
    QTest::newRow("dword given as four hex bytes")
        << QByteArray("\"x\"=hex(4):2c,01,00,00") << Access::Integer << "x" << QVariant(300)
        << none;
    // Numeric reads have room for four bytes, and size is judged before type. "yes" and its zero
    // make 4 bytes, so it fits and fails on its type; "true" makes 5 and fails with the other
    // message.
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
    // This row shows that bytes are counted: by characters it would be 3 + 1 = 4 and give the type
    // error. The z also ends the \xA4 escape, which a hex digit would extend.
    QTest::newRow("3 characters in 4 UTF-8 bytes") // 5 bytes with the zero
        << QByteArray("\"ShowRaw\"=\"\xC3\xA4zz\"") << Access::Bool << "ShowRaw" << QVariant()
        << "Failed to get data for 'ShowRaw'";
    QTest::newRow("integer as 4 binary bytes")
        << QByteArray("\"x\"=hex:01,00,00,00") << Access::Integer << "x" << QVariant()
        << "Invalid data type for 'x'";
    QTest::newRow("integer as binary without data")
        << QByteArray("\"x\"=hex:") << Access::Integer << "x" << QVariant()
        << "Invalid data type for 'x'";
    // Read as big-endian these bytes would be 300, but the type is refused rather than converted.
    QTest::newRow("integer as big-endian dword")
        << QByteArray("\"x\"=hex(5):00,00,01,2c") << Access::Integer << "x" << QVariant()
        << "Invalid data type for 'x'";
    // The type is right here, so the size alone causes the error, with the same message as for an
    // absent value.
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
    // Unlike the integer read of empty binary data above, this gives no error.
    QTest::newRow("string as binary without data")
        << QByteArray("\"a\"=hex:") << Access::String << "a" << QVariant(QString()) << none;
    // A string read cannot tell an absent value from an empty one; the existence test can.
    QTest::newRow("absent string reads empty")
        << QByteArray("\"y\"=dword:00000001") << Access::String << "TgLocation"
        << QVariant(QString()) << none;
    QTest::newRow("LastDir expandable, read literally")
        << QByteArray("\"LastDir\"=hex(2):24,48,4f,4d,45,2f,25,54,4d,50,25,00") << Access::String
        << "LastDir" << QVariant(QStringLiteral("$HOME/%TMP%")) << none;
    // In a UTF-8 file the data is taken as single bytes, so the zero after 61 ends the string.
    // Taken as UTF-16 the same bytes would give "ab".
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

void TestRegistryReads::reads()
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
    // The message is compared first, so that a failing row shows the registry's error and not just
    // a missing value.
    QCOMPARE(message, error);
    QCOMPARE(result, expected);
}

void TestRegistryReads::keyNotOpen_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("never opened") << 0;
    QTest::newRow("closed again") << 1;
    QTest::newRow("open of an absent key") << 2;
    QTest::newRow("other key open failed") << 3;
}

// A string read gives the empty string and the existence test false; every other access fails.
void TestRegistryReads::keyNotOpen()
{
    QFETCH(int, how);

    // Both values exist in the file, so the empty and failed results below come from the key not
    // being open.
    writeSettings(Start + "\"x\"=dword:00000001\n\"LastDir\"=\"/\"\n");
    const QByteArray before = settings();
    TRegistry registry;
    if (how == 1) {
        QVERIFY(registry.OpenKey(Key, false));
        registry.CloseKey();
    } else if (how == 2) {
        QVERIFY(!registry.OpenKey("Software\\Absent", false));
    } else if (how == 3) {
        // A failed open also gives up the key that was open before; otherwise the reads below
        // would find "/" and 1.
        QVERIFY(registry.OpenKey(Key, false));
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
    // Without an open key the error comes from the write call itself, not from a later close.
    QCOMPARE(writeError([&] { registry.WriteString("LastDir", "/tmp"); }),
        QStringLiteral("Failed to set data for 'LastDir'"));
    QCOMPARE(writeError([&] { registry.WriteInteger("x", 2); }),
        QStringLiteral("Failed to set data for 'x'"));
    QCOMPARE(writeError([&] { registry.WriteBool("ShowRaw", true); }),
        QStringLiteral("Failed to set data for 'ShowRaw'"));
    QCOMPARE(settings(), before);
    QVERIFY(!TRegistry().KeyExists("Software\\Absent"));
}

// A file that the registry editor exported (UTF-16) is read, and written back as UTF-8.
void TestRegistryReads::readsAndRewritesWindowsExport()
{
    const QString text
        = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                         "[HKEY_CURRENT_USER\\Software\\Orvanel]\r\n"
                         "\"LastDir\"=hex(2):25,00,55,00,53,00,45,00,52,00,25,00,e4,00,00,00\r\n"
                         "\"TreeWidth\"=dword:000000c8\r\n\r\n");
    // The byte order mark FF FE announces little-endian UTF-16, which is what utf16() yields on a
    // little-endian host. Each code unit takes two bytes, hence size() * 2.
    writeSettings(QByteArray("\xFF\xFE", 2)
        + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2));

    TRegistry registry;
    QVERIFY(registry.OpenKey(Key, false));
    QCOMPARE(registry.ReadString("LastDir"), QStringLiteral("%USER%\u00e4"));
    QCOMPARE(registry.ReadInteger("TreeWidth"), 200);
    registry.WriteInteger("TreeWidth", 250);
    QCOMPARE(registry.ReadString("LastDir"), QStringLiteral("%USER%\u00e4"));
    registry.CloseKey();
    // Changing TreeWidth rewrites LastDir as well: it keeps its type hex(2), but its 16 bytes of
    // UTF-16 become 9 of UTF-8, with e4,00 turned into c3,a4 and the closing 00,00 into 00. 250 is
    // 0xfa.
    QCOMPARE(settings(),
        Start + "\"LastDir\"=hex(2):25,55,53,45,52,25,c3,a4,00\n\"TreeWidth\"=dword:000000fa\n\n");
}

// The guiless main creates a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(TestRegistryReads)
#include "tst_registryreads.moc"
