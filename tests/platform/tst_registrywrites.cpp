#include "platform/RegStore.h"
#include "platform/Registry.h"

#include "tests/common/AsNobody.h"
#include "tests/common/FileSizeLimit.h"
#include "tests/platform/RegistrySandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <cstdio>

namespace {

const char *WriterSwitch = "--write-values";

// Another copy of the program: writes count integers named prefix0, prefix1, ... one at a time.
// It says "ready" and waits for a byte on its input before the first write, so that two copies
// can be started together.
int writeValues(const QString &prefix, int count)
{
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    char go = 0;
    if (std::fread(&go, 1, 1, stdin) != 1)
        return 3;
    try {
        for (int i = 0; i < count; ++i) {
            TRegistry registry;
            if (!registry.OpenKey(Key, true))
                return 1;
            registry.WriteInteger(prefix + QString::number(i), i);
            registry.CloseKey();
        }
    } catch (const ERegistryException &) {
        return 2;
    }
    return 0;
}

} // namespace

// Writing values: what else each write keeps, writes by others at the same time, and the files
// that a failed write or a damaged file leave behind.
class TestRegistryWrites : public QObject, private RegistrySandbox
{
    Q_OBJECT

private slots:
    void initTestCase() { startTestCase(); }
    void init() { startTest(); }
    void cleanup() { endTest(); }

    void writeReplacesValueOfAnyType();
    void keyStoresItsValuesOnceWhenClosed();
    void writeKeepsEverythingElse();
    void writeToRemovedKeyFails();
    void lineBreakInNameIsRefused();
    void writesKeepWhatOthersWroteMeanwhile();
    void twoProcessesKeepEachOthersValues();
    void failedWriteLeavesFileIntact_data();
    void failedWriteLeavesFileIntact();
    void damagedFileIsKeptAside_data();
    void damagedFileIsKeptAside();
};

void TestRegistryWrites::writeReplacesValueOfAnyType()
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
    registry.CloseKey();
    QCOMPARE(settings(),
        Start
            + "\"TgLocation\"=\"/opt/terragen\"\n\"ShowRaw\"=dword:00000000\n"
              "\"lastdir\"=\"/data\"\n\n");
}

// The values written to a key are stored together when it closes, in one rewrite of the file and
// one sync each of the file and its folder; until then the key's own reads see them.
void TestRegistryWrites::keyStoresItsValuesOnceWhenClosed()
{
    writeSettings(Start + "\"x\"=dword:00000001\n");
    const QByteArray before = settings();
    const RegStore::DiskWrites start = RegStore::DiskWritesSoFar();
    {
        TRegistry registry;
        QVERIFY(registry.OpenKey(Key, false));
        registry.WriteInteger("x", 2);
        registry.WriteString("LastDir", "/data");
        registry.WriteInteger("X", 3); // the same value: names match without regard to case
        registry.WriteBool("ShowRaw", true);
        QCOMPARE(registry.ReadInteger("x"), 3);
        QCOMPARE(settings(), before);
        TRegistry other;
        QVERIFY(other.OpenKey(Key, false));
        QCOMPARE(other.ReadInteger("x"), 1);
        // Closed by going out of scope, as a key whose closing no one waits for.
    }
    const RegStore::DiskWrites end = RegStore::DiskWritesSoFar();
    QCOMPARE(end.rewrites - start.rewrites, 1);
    QCOMPARE(end.fileSyncs - start.fileSyncs, 1);
    QCOMPARE(end.folderSyncs - start.folderSyncs, 1);
    QCOMPARE(settings(),
        Start + "\"x\"=dword:00000003\n\"LastDir\"=\"/data\"\n\"ShowRaw\"=dword:00000001\n\n");
}

void TestRegistryWrites::writeKeepsEverythingElse()
{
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
    registry.CloseKey();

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
void TestRegistryWrites::writeToRemovedKeyFails()
{
    writeSettings(Start + "\"x\"=dword:00000001\n");
    TRegistry registry;
    QVERIFY(registry.OpenKey(Key, false));
    const QByteArray other
        = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Other]\n";
    writeSettings(other);
    QCOMPARE(writeError([&] { registry.WriteInteger("x", 2); }),
        QStringLiteral("Failed to set data for 'x'"));
    QCOMPARE(settings(), other);
}

// Neither a name nor a key path can carry a line break in the file; storing one would damage it.
void TestRegistryWrites::lineBreakInNameIsRefused()
{
    TRegistry registry;
    QVERIFY(!registry.OpenKey("Software\\Orvanel\nX", true));
    QVERIFY(registry.OpenKey(Key, true));
    registry.WriteInteger("x", 1);
    QCOMPARE(writeError([&] { registry.WriteInteger("a\nb", 2); }),
        QStringLiteral("Failed to set data for 'a\nb'"));
    QCOMPARE(registry.ReadInteger("x"), 1);
    QCOMPARE(TakeDamagedSettingsNotice(), QString());
}

void TestRegistryWrites::writesKeepWhatOthersWroteMeanwhile()
{
    TRegistry first;
    TRegistry second;
    QVERIFY(first.OpenKey(Key, true));
    QVERIFY(second.OpenKey(Key, true));
    first.WriteInteger("x", 1);
    second.WriteInteger("y", 2);
    first.WriteInteger("Width", 3);
    first.CloseKey();
    QCOMPARE(second.ReadInteger("x"), 1);
    QCOMPARE(second.ReadInteger("Width"), 3);
    second.CloseKey();
    QVERIFY(first.OpenKey(Key, false));
    QCOMPARE(first.ReadInteger("x"), 1);
    QCOMPARE(first.ReadInteger("y"), 2);
    QCOMPARE(first.ReadInteger("Width"), 3);
}

void TestRegistryWrites::twoProcessesKeepEachOthersValues()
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

void TestRegistryWrites::failedWriteLeavesFileIntact_data()
{
    QTest::addColumn<bool>("readOnlyFolder"); // else the disk is full
    QTest::newRow("read-only folder") << true;
    QTest::newRow("full disk") << false;
}

void TestRegistryWrites::failedWriteLeavesFileIntact()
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
        QVERIFY(QFile::setPermissions(m_config->path(), readAndEnter | QFileDevice::WriteOwner));
        QVERIFY(QFile::setPermissions(folder(), readAndEnter));
        {
            const AsNobody user;
            error = writeError([&] {
                registry.WriteInteger("x", 2);
                registry.WriteInteger("y", 3);
                registry.CloseKey();
            });
        }
        QVERIFY(QFile::setPermissions(folder(), readAndEnter | QFileDevice::WriteOwner));
    } else {
        const FileSizeLimit limit;
        error = writeError([&] {
            registry.WriteInteger("x", 2);
            registry.WriteInteger("y", 3);
            registry.CloseKey();
        });
    }
    QCOMPARE(error, QStringLiteral("Failed to set data for 'x'"));
    QCOMPARE(settings(), before);
    QStringList after = QDir(folder()).entryList(QDir::Files | QDir::Hidden);
    after.removeAll("registry.reg.lock");
    QCOMPARE(after, entries); // no temporary file left behind
    QVERIFY(registry.OpenKey(Key, false));
    QCOMPARE(registry.ReadInteger("x"), 1);
}

void TestRegistryWrites::damagedFileIsKeptAside_data()
{
    QTest::addColumn<bool>("keyOpen"); // the damage is met by a write to an open key, else a read
    QTest::newRow("met by a read") << false;
    QTest::newRow("met by a write") << true;
}

void TestRegistryWrites::damagedFileIsKeptAside()
{
    QFETCH(bool, keyOpen);

    const QByteArray damaged = Start + "\"x\"=dword:0000\xff\n";
    TRegistry registry;
    if (keyOpen) {
        writeSettings(Start);
        QVERIFY(registry.OpenKey(Key, false));
        writeSettings(damaged);
        QCOMPARE(writeError([&] { registry.WriteInteger("x", 2); }),
            QStringLiteral("Failed to set data for 'x'"));
    } else {
        writeSettings(damaged);
        QVERIFY(!registry.KeyExists(Key));
    }

    QVERIFY(!QFileInfo::exists(filePath()));
    const QStringList aside = QDir(folder()).entryList({ "registry.reg.damaged-*" }, QDir::Files);
    QCOMPARE(aside.size(), 1);
    QVERIFY2(QRegularExpression("^registry\\.reg\\.damaged-\\d{8}-\\d{6}$")
                 .match(aside.first())
                 .hasMatch(),
        qPrintable(aside.first()));
    const QString keptAt = folder() + u'/' + aside.first();
    QFile kept(keptAt);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), damaged);
    QCOMPARE(TakeDamagedSettingsNotice(), keptAt);
    QCOMPARE(TakeDamagedSettingsNotice(), QString());

    // The next start is a first start, and the kept file is left alone.
    QVERIFY(registry.OpenKey(Key, true));
    registry.WriteInteger("x", 3);
    QCOMPARE(registry.ReadInteger("x"), 3);
    QCOMPARE(QDir(folder()).entryList({ "registry.reg.damaged-*" }, QDir::Files), aside);
    QCOMPARE(TakeDamagedSettingsNotice(), QString());
}

int main(int argc, char **argv)
{
    if (argc == 4 && qstrcmp(argv[1], WriterSwitch) == 0)
        return writeValues(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    QCoreApplication app(argc, argv);
    TestRegistryWrites test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_registrywrites.moc"
