// The Windows platform layer against Windows itself: renaming and deleting files, the desktop's
// window titles, and starting Terragen.
#include "platform/FileOperations.h"
#include "platform/Launch.h"
#include "platform/WindowList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <windows.h>

namespace {

// True only if the file opened and took all the bytes, so a short write fails the calling test.
bool WriteText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// A file that cannot be opened gives "(missing)", which tells it apart from an empty one and shows
// up readably in a failed comparison.
QByteArray ReadText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

} // namespace

// The tests share one temporary folder. The rename rows write the same two files each time and so
// remove them at the end; the other tests create theirs under other names.
class TestPlatformWindows : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }
    void renameNeverReplaces_data();
    void renameNeverReplaces();
    void deleteRemovesFilesOnly();
    void windowTitlesIncludeANewWindow();
    void terragenGetsItsCommandLine();
    void aFailedStartSaysWhy_data();
    void aFailedStartSaysWhy();
};

void TestPlatformWindows::renameNeverReplaces_data()
{
    QTest::addColumn<QString>("newName");
    QTest::addColumn<bool>("renamed");

    QTest::newRow("a free name") << "hill 2.ter" << true;
    QTest::newRow("a taken name") << "taken.ter" << false;
    // Windows compares file names without regard to letter case, so this is the same file as
    // taken.ter.
    QTest::newRow("the taken name in other letter case") << "TAKEN.TER" << false;
    QTest::newRow("a refused character") << "a?b.ter" << false;
    // A colon would address a named stream inside hill.ter instead of a new file, so the move has
    // to be refused.
    QTest::newRow("an alternate data stream") << "hill.ter:stream" << false;
    QTest::newRow("a folder that does not exist") << "nowhere\\hill.ter" << false;
}

void TestPlatformWindows::renameNeverReplaces()
{
    QFETCH(QString, newName);
    QFETCH(bool, renamed);

    const QString from = dir.filePath("hill.ter");
    const QString taken = dir.filePath("taken.ter");
    QVERIFY(WriteText(from, "hill"));
    QVERIFY(WriteText(taken, "taken"));
    // The new name is appended as it stands, so that the refused characters and the subfolder
    // reach the call unchanged.
    const QString to = QDir::toNativeSeparators(dir.path()) + u'\\' + newName;

    QCOMPARE(MoveFileNoReplace(QDir::toNativeSeparators(from), to), renamed);
    // Checked in every row: whatever the outcome, the file that holds the taken name keeps its
    // bytes.
    QCOMPARE(ReadText(taken), QByteArray("taken"));
    if (renamed) {
        QVERIFY(!QFile::exists(from));
        QCOMPARE(ReadText(to), QByteArray("hill"));
        QVERIFY(QFile::remove(to));
    } else {
        // A refused rename must leave the source in place with its contents.
        QCOMPARE(ReadText(from), QByteArray("hill"));
        QVERIFY(QFile::remove(from));
    }
    QVERIFY(QFile::remove(taken));
}

void TestPlatformWindows::deleteRemovesFilesOnly()
{
    const QString file = QDir::toNativeSeparators(dir.filePath("gone.ter"));
    QVERIFY(WriteText(file, "x"));
    QVERIFY(DeleteTerrainFile(file));
    QVERIFY(!QFile::exists(file));
    QVERIFY(!DeleteTerrainFile(file));

    // A folder with a terrain's extension must survive, so the name alone does not decide what may
    // be deleted.
    QVERIFY(QDir(dir.path()).mkdir("folder.ter"));
    QVERIFY(!DeleteTerrainFile(QDir::toNativeSeparators(dir.filePath("folder.ter"))));
    QVERIFY(QFileInfo(dir.filePath("folder.ter")).isDir());
}

void TestPlatformWindows::windowTitlesIncludeANewWindow()
{
    const wchar_t *title = L"Terragen  - scene of the window list test";
    WNDCLASSW windowClass {};
    windowClass.lpfnWndProc = ::DefWindowProcW;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"OrvanelWindowListTest";
    QVERIFY(::RegisterClassW(&windowClass));
    // No parent makes it a top-level window, and without WS_VISIBLE it is never shown, so the list
    // has to include hidden windows too.
    const HWND window = ::CreateWindowExW(0, windowClass.lpszClassName, title, WS_OVERLAPPEDWINDOW,
        0, 0, 100, 100, nullptr, nullptr, windowClass.hInstance, nullptr);
    QVERIFY2(window, qPrintable(QString::number(::GetLastError())));
    QVERIFY(TopLevelWindowTitles().contains(QString::fromWCharArray(title)));

    // The enumeration stops as soon as the callback says so.
    int seen = 0;
    // This runs while the test's own window still exists, so there is at least one title to
    // report. The callback returns false at once, and a count of 1 shows that no second title
    // followed.
    EnumWindowTitles([&seen](const QString &) {
        ++seen;
        return false;
    });
    QCOMPARE(seen, 1);

    ::DestroyWindow(window);
    QVERIFY(!TopLevelWindowTitles().contains(QString::fromWCharArray(title)));
}

void TestPlatformWindows::terragenGetsItsCommandLine()
{
    // Terragen is found in a folder of the user's choosing, blanks in both paths included.
    QVERIFY(QDir(dir.path()).mkpath("Program Files/Terragen"));
    const QString program = dir.filePath("Program Files/Terragen/terragen.exe");
    QVERIFY(QFile::copy(QStringLiteral(STANDIN_TERRAGEN_PATH), program));
    const QString terrain = dir.filePath("My Terrains/big hill.ter");
    const QString record = dir.filePath("Program Files/Terragen/command line.txt");

    const LaunchResult result = LaunchTerragen(program, terrain);
    QVERIFY2(result.started, qPrintable(result.error));
    // The started program runs on its own, so its record is awaited for up to 20 seconds. The size
    // is tested, not existence, because the file is created empty before the text is written.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(record).size() > 0, 20000);
    const QByteArray bytes = ReadText(record);
    // The record is bare UTF-16 with no terminator, so its length is half the number of bytes.
    const QString commandLine = QString::fromUtf16(
        reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2);
    // Both paths need their own quotes, or the blanks in them would split the arguments. Giving
    // arg() both at once fills the places in one pass, so a percent sign in the first path is not
    // taken for a place.
    QCOMPARE(commandLine,
        QStringLiteral("\"%1\" /t \"%2\"")
            .arg(QDir::toNativeSeparators(program), QDir::toNativeSeparators(terrain)));
}

void TestPlatformWindows::aFailedStartSaysWhy_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("expected"); // %1 stands for the program's path

    QTest::newRow("missing") << "missing"
                             << "The program %1 does not exist.";
    QTest::newRow("a folder") << "folder"
                              << "%1 is a folder, not a program.";
    // The system's sentence names the program where it has a place for a file's name.
    QTest::newRow("not a program") << "text"
                                   << "The program %1 could not be started (";
}

void TestPlatformWindows::aFailedStartSaysWhy()
{
    QFETCH(QString, kind);
    QFETCH(QString, expected);

    const QString folder = dir.filePath("failed starts");
    QVERIFY(QDir(dir.path()).mkpath("failed starts"));
    QString program = folder + "/terragen.exe";
    // Clears what an earlier row may have left, since the missing row needs the path to be free.
    QFile::remove(program);
    if (kind == "folder")
        program = folder;
    else if (kind == "text")
        QVERIFY(WriteText(program, "not a program"));

    const LaunchResult result = LaunchTerragen(program, dir.filePath("hill.ter"));
    QVERIFY(!result.started);
    // Only the opening is compared, as the system's own reason follows it in the language of the
    // system.
    QVERIFY2(result.error.startsWith(expected.arg(QDir::toNativeSeparators(program))),
        qPrintable(result.error));
    // System messages can hold a place such as %1 for the file name; none may be left unfilled.
    QVERIFY2(!result.error.contains(u'%'), qPrintable(result.error));
    // The 2 characters of %1 in expected match the closing ")." in number, so expected.size() +
    // program.size() is the length of a message with no reason in it. Exceeding that by more than
    // 5 demands a reason of at least 6 characters.
    if (kind == "text")
        QVERIFY2(result.error.endsWith(").")
                && result.error.size() > expected.size() + program.size() + 5,
            qPrintable(result.error));
}

QTEST_GUILESS_MAIN(TestPlatformWindows)
#include "tst_platform_win.moc"
