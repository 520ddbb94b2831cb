/*
 * Checks starting a program with a terrain file, directly or through wine, and the path form that
 * wine is given. Shell scripts take the place of the native program and of wine: each writes its
 * working folder and arguments to a record, which the test reads back once the marker file beside
 * it exists. Starts that must fail are judged by the error text, and some also by the absence of a
 * process and a record. Some tests change PATH for the whole process, so cleanup puts it back
 * after each one.
 */
#include "platform/Launch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A stand-in program: a shell script that writes its working folder and then each argument on
// a line of its own into `record`, and makes `record`.done once that file is whole. It uses
// shell built-ins only, since some tests change PATH.
// Whether a process of the system runs with the program among its arguments: a detached start
// has made its process by the time it reports success.
bool AnyProcessRuns(const QString &program)
{
    // Compared as raw bytes in the file system's encoding, the form in which the arguments appear
    // in /proc.
    const QByteArray wanted = QFile::encodeName(program);
    const QDir processes(QStringLiteral("/proc"));
    // Folders that belong to no process have no cmdline file, so opening it fails and they are
    // passed over.
    for (const QString &pid : processes.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile arguments(processes.filePath(pid + QStringLiteral("/cmdline")));
        // The arguments are separated by zero bytes. All of them are searched, not just the first,
        // because a script runs as its interpreter with the script's path as a later argument.
        if (arguments.open(QIODevice::ReadOnly) && arguments.readAll().split('\0').contains(wanted))
            return true;
    }
    return false;
}

// The record's path is put between single quotes in the script, so it must not contain one itself.
// Quoting "$@" keeps an argument with blanks on one line.
void writeRecorder(const QString &path, const QString &record)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    const QByteArray quoted = "'" + QFile::encodeName(record) + "'";
    // Dropping the closing quote puts the suffix inside the quotes: '/tmp/d/record' becomes
    // '/tmp/d/record.done'. The marker is made by a later line of the script, after the record's
    // redirection has been closed.
    file.write("#!/bin/sh\n"
               "{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > "
        + quoted
        + "\n"
          ": > "
        + quoted.chopped(1) + ".done'\n");
    // Closing writes out the buffered script before anything can start it.
    file.close();
    QVERIFY(file.setPermissions(
        file.permissions() | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
}

// A Windows program as far as the launcher can tell: only its first bytes matter.
void writeWindowsProgram(const QString &path)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    // The length is given because the data holds zero bytes; without it the array would end at the
    // first of them, after three bytes.
    file.write(QByteArray("MZ\x90\x00\x03\x00\x00\x00", 8));
}

QStringList recorded(const QString &record)
{
    QFile file(record);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Each line ends in a newline, so "a\nb\n" splits into "a", "b" and an empty string, which is
    // dropped below. An empty record gives an empty list.
    QStringList lines = QString::fromLocal8Bit(file.readAll()).split('\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

class tst_Launch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void nativeProgramGetsWholeArguments_data();
    void nativeProgramGetsWholeArguments();
    void windowsProgramGoesThroughWine_data();
    void windowsProgramGoesThroughWine();
    void windowsProgramWithoutWine();
    void programThatCannotStart_data();
    void programThatCannotStart();
    void winePath_data();
    void winePath();

private:
    QString m_path; // PATH as the test started
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_record;
    QString m_programFolder;
    QString m_terrain;
};

void tst_Launch::initTestCase()
{
    // Read once before any test runs, so it is the untouched value that cleanup restores.
    m_path = qEnvironmentVariable("PATH");
}

void tst_Launch::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_record = m_dir->filePath("record");
    // Blanks, an apostrophe and double quotes in the folder and file names would show up any place
    // where arguments are joined and split again.
    m_programFolder = m_dir->filePath("Program Files/Terragen's \"best\" folder");
    QVERIFY(QDir().mkpath(m_programFolder));
    QVERIFY(QDir().mkpath(m_dir->filePath("x")));
    m_terrain = m_dir->filePath("x/my \"best\" hill.ter");
    QFile terrain(m_terrain);
    // Opening for writing is enough to make the file; its content plays no part in these tests.
    QVERIFY(terrain.open(QIODevice::WriteOnly));
}

void tst_Launch::cleanup()
{
    qputenv("PATH", m_path.toLocal8Bit());
}

void tst_Launch::nativeProgramGetsWholeArguments_data()
{
    QTest::addColumn<QString>("programName");
    // The .exe ending alone must not send a program to wine: this one is a script and is started
    // directly.
    QTest::newRow("terragen.exe") << "terragen.exe";
    QTest::newRow("name with blanks") << "Terragen 0.9 'classic'";
}

void tst_Launch::nativeProgramGetsWholeArguments()
{
    QFETCH(QString, programName);
    const QString program = m_programFolder + '/' + programName;
    writeRecorder(program, m_record);

    const LaunchResult result = LaunchTerragen(program, m_terrain);
    QVERIFY2(result.started, qPrintable(result.error));
    QVERIFY(result.error.isEmpty());
    // The launch can report success before the script has finished. The record exists as soon as
    // the shell opens it, perhaps still empty, so the wait is for the marker.
    QTRY_VERIFY(QFile::exists(m_record + ".done"));
    // The first line is the working folder, which must be the program's own; the terrain's path
    // arrives unchanged as one argument.
    QCOMPARE(recorded(m_record), (QStringList { m_programFolder, "/t", m_terrain }));
}

void tst_Launch::windowsProgramGoesThroughWine_data()
{
    // A Windows program goes to wine whether or not its file has the executable permission.
    QTest::addColumn<bool>("executable");
    QTest::newRow("plain file") << false;
    QTest::newRow("executable file") << true;
}

void tst_Launch::windowsProgramGoesThroughWine()
{
    QFETCH(bool, executable);
    const QString bin = m_dir->filePath("bin");
    QVERIFY(QDir().mkpath(bin));
    writeRecorder(bin + "/wine", m_record);
    qputenv("PATH", QFile::encodeName(bin) + ':' + m_path.toLocal8Bit());
    const QString program = m_programFolder + "/terragen.exe";
    writeWindowsProgram(program);
    if (executable)
        QVERIFY(QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner));

    const LaunchResult result = LaunchTerragen(program, m_terrain);
    QVERIFY2(result.started, qPrintable(result.error));
    QTRY_VERIFY(QFile::exists(m_record + ".done"));
    // Built by hand rather than with WinePath, so the two are checked apart: /tmp/d/x/a.ter
    // becomes Z:\tmp\d\x\a.ter. The program itself is passed to wine with its Unix path.
    QString winTerrain = "Z:" + m_terrain;
    winTerrain.replace('/', '\\');
    QCOMPARE(recorded(m_record), (QStringList { m_programFolder, program, "/t", winTerrain }));
}

void tst_Launch::windowsProgramWithoutWine()
{
    const QString emptyBin = m_dir->filePath("bin");
    QVERIFY(QDir().mkpath(emptyBin));
    // An empty folder is the whole PATH, so no wine can be found even where one is installed.
    qputenv("PATH", QFile::encodeName(emptyBin));
    const QString program = m_programFolder + "/terragen.exe";
    writeWindowsProgram(program);

    const LaunchResult result = LaunchTerragen(program, m_terrain);
    QVERIFY(!result.started);
    // The message must name both what is lacking and the program that needed it.
    QVERIFY2(result.error.contains("wine"), qPrintable(result.error));
    QVERIFY2(result.error.contains("terragen.exe"), qPrintable(result.error));
}

void tst_Launch::programThatCannotStart_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("errorPart");
    QTest::newRow("not executable") << "plain"
                                    << "not executable";
    QTest::newRow("missing") << "missing"
                             << "does not exist";
    QTest::newRow("folder") << "folder"
                            << "folder";
    // This file exists and may be executed, so the failure comes only from the start itself.
    QTest::newRow("bad interpreter") << "badInterpreter"
                                     << "could not be started";
}

void tst_Launch::programThatCannotStart()
{
    QFETCH(QString, kind);
    QFETCH(QString, errorPart);
    const QString program = m_programFolder + "/terragen.exe";
    // The kind "missing" has no branch: nothing is made at the program's path.
    if (kind == "folder") {
        QVERIFY(QDir().mkpath(program));
    } else if (kind == "plain") {
        // A script that would record its start, were it started.
        writeRecorder(program, m_record);
        // Sets the whole permission set, which takes away the executable bits that writeRecorder
        // gave.
        QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner));
    } else if (kind == "badInterpreter") {
        // Executable, but the system cannot run it.
        QFile file(program);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/nonexistent/sh\n");
        file.close();
        QVERIFY(
            QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    const LaunchResult result = LaunchTerragen(program, m_terrain);
    QVERIFY(!result.started);
    QVERIFY2(result.error.contains(errorPart), qPrintable(result.error));
    QVERIFY2(result.error.contains("terragen.exe"), qPrintable(result.error));
    // A start reported as failed but made all the same would have its process, or were it over
    // already, its record.
    QVERIFY(!AnyProcessRuns(program));
    QVERIFY(!QFile::exists(m_record));
}

void tst_Launch::winePath_data()
{
    QTest::addColumn<QString>("unixPath");
    QTest::addColumn<QString>("expected");
    // Blanks and quotes stay as they are, with no quoting or escaping added.
    QTest::newRow("blank") << "/home/a b/x.ter"
                           << "Z:\\home\\a b\\x.ter";
    QTest::newRow("quotes") << "/tmp/x/my \"best\" hill.ter"
                            << "Z:\\tmp\\x\\my \"best\" hill.ter";
    QTest::newRow("root") << "/x.ter"
                          << "Z:\\x.ter";
    QTest::newRow("relative")
        << "x/y.ter" << QString("Z:" + QDir::currentPath() + "/x/y.ter").replace('/', '\\');
}

void tst_Launch::winePath()
{
    QFETCH(QString, unixPath);
    QFETCH(QString, expected);
    QCOMPARE(WinePath(unixPath), expected);
}

QTEST_GUILESS_MAIN(tst_Launch)
#include "tst_launch.moc"
