// The settings store on Windows, against the registry itself, under a key of the test's own.
#include "platform/Registry.h"

#include <QScopeGuard>
#include <QTest>

#include <windows.h>

#include <sddl.h>

namespace {

// The path is relative to HKEY_CURRENT_USER. init() deletes this key with all it holds, so it must
// never name a key that a real program uses.
const QString TestKey = QStringLiteral("Software\\Orvanel Tests");

// Stores a value of any type and data under the test key, as another program could.
void SetRawValue(const QString &name, DWORD type, const QByteArray &data)
{
    // The key is created when it is missing, which is why tests that call this first can open it
    // afterwards without asking for its creation.
    HKEY key = nullptr;
    QCOMPARE(
        ::RegCreateKeyExW(HKEY_CURRENT_USER, reinterpret_cast<const wchar_t *>(TestKey.utf16()), 0,
            nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
        LSTATUS(ERROR_SUCCESS));
    // The size is in bytes and the data is stored exactly as given: a string needs its terminating
    // zero in the data already, as Utf16Data supplies it, and an empty array stores a value of no
    // bytes.
    QCOMPARE(::RegSetValueExW(key, reinterpret_cast<const wchar_t *>(name.utf16()), 0, type,
                 reinterpret_cast<const BYTE *>(data.constData()), DWORD(data.size())),
        LSTATUS(ERROR_SUCCESS));
    ::RegCloseKey(key);
}

// The type and data stored under a name of the test key.
QPair<DWORD, QByteArray> RawValue(const QString &name)
{
    // Values of up to 256 bytes fit. A longer one makes the call fail and gives the same type 0
    // and empty data as a missing value.
    QByteArray data(256, '\0');
    DWORD type = 0;
    DWORD size = DWORD(data.size());
    // RRF_NOEXPAND hands back an expandable string with its %NAMES% untouched, so the comparison
    // sees what was stored.
    if (::RegGetValueW(HKEY_CURRENT_USER, reinterpret_cast<const wchar_t *>(TestKey.utf16()),
            reinterpret_cast<const wchar_t *>(name.utf16()), RRF_RT_ANY | RRF_NOEXPAND, &type,
            data.data(), &size)
        != ERROR_SUCCESS)
        return { 0, {} };
    // The call has set size to the bytes it delivered, a string's terminating zero included, so
    // the result compares equal to Utf16Data of the same text.
    data.resize(size);
    return { type, data };
}

QByteArray Utf16Data(const QString &text)
{
    // Two bytes per UTF-16 unit and two for the terminating zero: "a" gives 4 bytes, "800" gives
    // 8.
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), (text.size() + 1) * 2);
}

QByteArray DwordData(qint32 value)
{
    // The bytes are in the machine's own order, little-endian on Windows: -300 is 0xFFFFFED4 and
    // gives D4 FE FF FF.
    return QByteArray(reinterpret_cast<const char *>(&value), 4);
}

} // namespace

class TestRegistryWindows : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and every data row, so each starts without the key. The
    // result is ignored because the key is often not there to delete.
    void init()
    {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, reinterpret_cast<const wchar_t *>(TestKey.utf16()));
    }
    void cleanupTestCase() { init(); }

    void keysAreOpenedAndCreated();
    void writesKeepTheirTypes();
    void readsByType_data();
    void readsByType();
    void failuresSayWhichValue_data();
    void failuresSayWhichValue();
    void aKeyThatCannotBeWrittenIsNotOpened();
    void aKeyDeletedWhileOpenFailsItsWrites();
};

void TestRegistryWindows::keysAreOpenedAndCreated()
{
    TRegistry registry;
    QVERIFY(!registry.KeyExists(TestKey));
    // Without leave to create it, opening a missing key fails and must not leave one behind.
    QVERIFY(!registry.OpenKey(TestKey, false));
    QVERIFY(registry.OpenKey(TestKey, true));
    QVERIFY(registry.KeyExists(TestKey));
    // Leading and trailing backslashes name the same key.
    QVERIFY(registry.KeyExists(u'\\' + TestKey + u'\\'));
    registry.CloseKey();
    // The key outlives its handle: closed and opened again without creation, it is still there.
    QVERIFY(registry.OpenKey(TestKey, false));
}

void TestRegistryWindows::writesKeepTheirTypes()
{
    TRegistry registry;
    QVERIFY(registry.OpenKey(TestKey, true));
    registry.WriteString("LastDir", QStringLiteral("C:\\Terrains\\Höhen"));
    registry.WriteInteger("GlobalWaterLevel", -300);
    registry.WriteBool("ShowRaw", true);
    registry.WriteBool("FlipVert", false);

    // The values are read back through the Windows calls rather than through TRegistry, so a
    // mistake made alike in its writing and its reading would still show.
    QCOMPARE(RawValue("LastDir"), qMakePair(DWORD(REG_SZ), Utf16Data("C:\\Terrains\\Höhen")));
    QCOMPARE(RawValue("GlobalWaterLevel"), qMakePair(DWORD(REG_DWORD), DwordData(-300)));
    QCOMPARE(RawValue("ShowRaw"), qMakePair(DWORD(REG_DWORD), DwordData(1)));
    QCOMPARE(RawValue("FlipVert"), qMakePair(DWORD(REG_DWORD), DwordData(0)));
    // Names match without regard to letter case.
    QVERIFY(registry.ValueExists("lastdir"));
    QVERIFY(!registry.ValueExists("TgLocation"));
}

void TestRegistryWindows::readsByType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("data");
    // "#" stands for a value that ReadString must refuse by throwing.
    QTest::addColumn<QString>("asString");
    QTest::addColumn<int>("asInteger"); // -1: ReadInteger fails

    QTest::newRow("string") << int(REG_SZ) << Utf16Data("C:\\") << "C:\\" << -1;
    QTest::newRow("expandable string, read as it is")
        << int(REG_EXPAND_SZ) << Utf16Data("%TEMP%\\x") << "%TEMP%\\x" << -1;
    // No bytes at all, not even a terminating zero, must still read as an empty string.
    QTest::newRow("empty string") << int(REG_SZ) << QByteArray() << "" << -1;
    QTest::newRow("dword 10") << int(REG_DWORD) << DwordData(10) << "#" << 10;
    // ReadBool takes any number but 0 as true, not just 1.
    QTest::newRow("dword 2 as a Boolean") << int(REG_DWORD) << DwordData(2) << "#" << 2;
    // Three bytes would fit into an integer, so it is the type that makes this one fail.
    QTest::newRow("3-byte binary") << int(REG_BINARY) << QByteArray("\x01\x02\x03", 3) << "#" << -1;
}

void TestRegistryWindows::readsByType()
{
    QFETCH(int, type);
    QFETCH(QByteArray, data);
    QFETCH(QString, asString);
    QFETCH(int, asInteger);

    SetRawValue("Value", DWORD(type), data);
    TRegistry registry;
    QVERIFY(registry.OpenKey(TestKey, false));
    if (asString == u"#")
        QVERIFY_THROWS_EXCEPTION(ERegistryException, registry.ReadString("Value"));
    else
        QCOMPARE(registry.ReadString("Value"), asString);
    // Every negative number in the column means failure, so no row can expect a negative integer.
    // ReadBool is checked only where the integer can be read.
    if (asInteger < 0) {
        QVERIFY_THROWS_EXCEPTION(ERegistryException, registry.ReadInteger("Value"));
    } else {
        QCOMPARE(registry.ReadInteger("Value"), asInteger);
        QCOMPARE(registry.ReadBool("Value"), asInteger != 0);
    }
}

void TestRegistryWindows::failuresSayWhichValue_data()
{
    // A row's operation is the method and the value's name with one space between them;
    // failuresSayWhichValue() splits it there, so a name cannot contain a space.
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("message");

    QTest::newRow("integer of a missing value") << "ReadInteger Missing"
                                                << "Failed to get data for 'Missing'";
    // Anything longer than four bytes cannot be fetched, whatever its type; a string counts a byte
    // per character and one for its terminating zero, as on Linux.
    QTest::newRow("integer of a long string") << "ReadInteger LongText"
                                              << "Failed to get data for 'LongText'";
    // Four characters and the zero count as 5 bytes, one more than an integer holds, so fetching
    // fails before the type matters.
    QTest::newRow("integer of a four-character string") << "ReadInteger Four"
                                                        << "Failed to get data for 'Four'";
    QTest::newRow("integer of a short string") << "ReadInteger Text"
                                               << "Invalid data type for 'Text'";
    // Three characters and the zero count as 4 bytes. They fit, so the error is about the type
    // instead.
    QTest::newRow("integer of a three-character string") << "ReadInteger Width"
                                                         << "Invalid data type for 'Width'";
    QTest::newRow("Boolean of \"yes\"") << "ReadBool ShowRaw"
                                        << "Invalid data type for 'ShowRaw'";
    QTest::newRow("integer of a three-character expandable string")
        << "ReadInteger Expandable"
        << "Invalid data type for 'Expandable'";
    // With binary data the bytes count as they are: 4 can be fetched and have the wrong type, 5
    // cannot be fetched.
    QTest::newRow("integer of 4 binary bytes") << "ReadInteger Binary4"
                                               << "Invalid data type for 'Binary4'";
    QTest::newRow("integer of 5 binary bytes") << "ReadInteger Binary5"
                                               << "Failed to get data for 'Binary5'";
    QTest::newRow("string of a dword") << "ReadString Number"
                                       << "Invalid data type for 'Number'";
    QTest::newRow("write with no key open") << "WriteInteger Closed"
                                            << "Failed to set data for 'Closed'";
}

void TestRegistryWindows::failuresSayWhichValue()
{
    QFETCH(QString, operation);
    QFETCH(QString, message);

    // Every row gets the whole set, whichever value it asks for. "Missing" and "Closed" are left
    // out on purpose, as their rows need names without a value.
    SetRawValue("Text", REG_SZ, Utf16Data("a"));
    SetRawValue("LongText", REG_SZ, Utf16Data("a longer text"));
    SetRawValue("Four", REG_SZ, Utf16Data("1234"));
    SetRawValue("Width", REG_SZ, Utf16Data("800"));
    SetRawValue("ShowRaw", REG_SZ, Utf16Data("yes"));
    SetRawValue("Expandable", REG_EXPAND_SZ, Utf16Data("%A%"));
    SetRawValue("Binary4", REG_BINARY, QByteArray(4, 'x'));
    SetRawValue("Binary5", REG_BINARY, QByteArray(5, 'x'));
    SetRawValue("Number", REG_DWORD, DwordData(7));
    TRegistry registry;
    const QStringList parts = operation.split(u' ');
    // The write row keeps the registry object without an open key, which is the very failure it
    // expects.
    if (parts[0] != u"WriteInteger")
        QVERIFY(registry.OpenKey(TestKey, false));
    try {
        if (parts[0] == u"ReadInteger")
            registry.ReadInteger(parts[1]);
        else if (parts[0] == u"ReadBool")
            registry.ReadBool(parts[1]);
        else if (parts[0] == u"ReadString")
            registry.ReadString(parts[1]);
        else
            registry.WriteInteger(parts[1], 1);
        // Reached only when the call above returned without throwing.
        QFAIL("no error");
    } catch (const ERegistryException &error) {
        QCOMPARE(QString::fromUtf8(error.what()), message);
    }
}

void TestRegistryWindows::aKeyThatCannotBeWrittenIsNotOpened()
{
    SetRawValue("LastDir", REG_SZ, Utf16Data("C:\\"));
    // Everyone may read the key, nobody may change it; its owner may still give access back.
    const auto setAccess = [](const wchar_t *descriptor) {
        PSECURITY_DESCRIPTOR security = nullptr;
        HKEY key = nullptr;
        // Each step runs only if the one before it succeeded. The key is opened for WRITE_DAC
        // alone, a right its owner keeps even when the access list grants nothing but reading;
        // asking for more would make giving access back fail.
        bool set = ::ConvertStringSecurityDescriptorToSecurityDescriptorW(
                       descriptor, SDDL_REVISION_1, &security, nullptr)
            && ::RegOpenKeyExW(HKEY_CURRENT_USER,
                   reinterpret_cast<const wchar_t *>(TestKey.utf16()), 0, WRITE_DAC, &key)
                == ERROR_SUCCESS;
        set = set && ::RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, security) == ERROR_SUCCESS;
        if (key)
            ::RegCloseKey(key);
        ::LocalFree(security);
        return set;
    };
    // The one entry grants everyone reading. P shields the key from entries inherited from its
    // parent, which could allow writing again.
    QVERIFY(setAccess(L"D:P(A;;KR;;;WD)"));
    // Runs however the test is left, by a failed check or the skip below too. Without it the next
    // init() could not delete the key.
    const auto giveAccessBack = qScopeGuard([&] { setAccess(L"D:(A;;KA;;;WD)"); });
    HKEY probe = nullptr;
    // Tries the very right that was just taken away. If it is still granted, the checks below
    // would fail through no fault of the settings store, so the test is skipped.
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, reinterpret_cast<const wchar_t *>(TestKey.utf16()), 0,
            KEY_SET_VALUE, &probe)
        == ERROR_SUCCESS) {
        ::RegCloseKey(probe);
        QSKIP("this registry does not enforce a key's permissions (wine does not)");
    }

    // As at a start: the key does not count as existing, the first start's open fails, and its
    // first write says so.
    TRegistry registry;
    // The key is there and readable; KeyExists answers false because it cannot be written.
    QVERIFY(!registry.KeyExists(TestKey));
    QVERIFY(!registry.OpenKey(TestKey, true));
    QVERIFY_THROWS_EXCEPTION(ERegistryException, registry.WriteString("LastDir", "C:\\"));
}

void TestRegistryWindows::aKeyDeletedWhileOpenFailsItsWrites()
{
    // Another program (or a user in the registry editor) deletes the key while it is open.
    TRegistry registry;
    QVERIFY(registry.OpenKey(TestKey, true));
    // This write succeeds, which shows that the later failure comes from the deletion and not from
    // how the key was opened.
    registry.WriteInteger("x", 10);
    // Deletes the key itself with its contents, while the registry object still holds a handle to
    // it. Windows refuses writes through such a handle.
    QCOMPARE(
        ::RegDeleteTreeW(HKEY_CURRENT_USER, reinterpret_cast<const wchar_t *>(TestKey.utf16())),
        LSTATUS(ERROR_SUCCESS));
    try {
        registry.WriteInteger("y", 20);
        QFAIL("no error");
    } catch (const ERegistryException &error) {
        QCOMPARE(QString::fromUtf8(error.what()), QString("Failed to set data for 'y'"));
    }
    // The failed write must not have brought the key back.
    QVERIFY(!registry.KeyExists(TestKey));
}

QTEST_GUILESS_MAIN(TestRegistryWindows)
#include "tst_registry_win.moc"
