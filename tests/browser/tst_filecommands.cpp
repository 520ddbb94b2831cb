/*
 * Drives a browser through its menu actions and checks the files on disk, the browser's list with
 * its thumbnails, and the message boxes shown. init() gives each test fresh settings, an empty
 * temporary folder and an answerer that records each box and replies to it. A command test fills a
 * folder with terrains of known levels, opens the browser, selects an entry unless the first will
 * do, and prepares its replies before it triggers the action, because the dialogs come up while
 * the trigger call runs. A picture's level tells which file it was drawn from, so a thumbnail
 * beside the wrong file is caught.
 */
#include "browser/FileCommands.h"

#include "dialogs/RenameForm.h"
#include "tests/common/BrowserDriver.h"
#include "tests/common/MessageBoxAnswerer.h"
#include "tests/common/RenameDriver.h"
#include "tests/common/SettingsSandbox.h"
#include "tests/common/TerrainFolders.h"
#include "tests/common/ThumbnailLevel.h"

#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace fixtures;

namespace {

// Answers the rename dialog with the given texts in turn (a null text cancels), noting the
// text that each showing offered selected.
struct RenameAnswers
{
    // The callback holds this object's address, so the object must stay where it was built for as
    // long as the driver lives. Once the answers run out it returns a null text, which cancels, so
    // a dialog that keeps coming back cannot hang the test.
    RenameAnswers(TfrmRename &dialog, QStringList answers)
        : m_answers(std::move(answers))
        , driver(dialog, [this](TfrmRename &shown) {
            textsSeen << shown.edtFilename()->selectedText();
            return m_answers.isEmpty() ? QString() : m_answers.takeFirst();
        })
    {
    }
    int shown() const { return driver.shown; }

    QStringList textsSeen;

private:
    // Declared before the driver, as textsSeen is: members are built in this order and destroyed
    // in reverse, so both lists exist whenever the driver's callback can run.
    QStringList m_answers;
    RenameDriver driver;
};

} // namespace

// Delete and Rename on the browser's files: what they ask, what they change on disk, and how the
// list and its thumbnails follow.
class TestFileCommands : public QObject
{
    Q_OBJECT

    std::unique_ptr<SettingsSandbox> settings;
    // Replaced before each test and each data row, so that rows can reuse a folder name such as
    // "delete" and still start empty.
    std::unique_ptr<QTemporaryDir> folders;
    // In the order shown: for a delete, the confirmation comes first and a failure report second.
    QList<MessageBoxRequest> boxes;
    std::unique_ptr<MessageBoxAnswerer> answerer;
    // Read when a box appears, not when the answerer is made, so a test can change it at any time
    // before its trigger.
    QMessageBox::StandardButton answer = QMessageBox::Yes;

    // A folder of n terrains t00.ter, t01.ter, ... at levels 10, 20, 30, ...
    QString NumberedFolder(const QString &name, int n)
    {
        // The qualification matters: the plain name would find this member first and call itself
        // without end.
        return fixtures::NumberedFolder(folders->filePath(name), n);
    }

    // A path as the browser lists it: C:\Temp\hill.ter on Windows.
    static QString Native(const QString &path) { return QDir::toNativeSeparators(path); }

    // A failed comparison leaves only this helper; the test is marked as failed but carries on
    // with its next line.
    static void Select(Browser &browser, int index)
    {
        browser.select(index);
        QCOMPARE(browser.main.SelectedIndex(), index);
    }

    // Every entry still shows its own file's picture: t<i>.ter was drawn at level 10 + 10 i.
    static void VerifyThumbnailsMatch(const TfrmMain &main)
    {
        // Comparing the counts first keeps image(i) within range in the loop.
        QCOMPARE(main.Thumbnails().count(), main.Files().size());
        for (int i = 0; i < main.Files().size(); ++i) {
            // t07 gives "07", read in base 10 as 7, so its picture must have level 80.
            const int number = QFileInfo(main.Files()[i]).baseName().mid(1).toInt();
            QCOMPARE(ThumbnailLevel(main.Thumbnails().image(i)), 10 + 10 * number);
        }
    }

private slots:
    void init();
    void cleanup();

    void hasInvalidChar_data();
    void hasInvalidChar();

    void deleteAnsweredNoChangesNothing();
    void deleteKeepsThumbnailsAligned_data();
    void deleteKeepsThumbnailsAligned();
    void deleteDuringLoad();
    void deleteOfVanishedFileReportsFailure();

    void renameKeepsExtensionAndThumbnail();
    void renameSelectsTheFileInItsNewPlace();
    void renameClashAsksAgainAndKeepsBothFiles();
    void renameInvalidCharacters_data();
    void renameInvalidCharacters();
    void renameWithoutNameIsRefused_data();
    void renameWithoutNameIsRefused();
    void renameCancelledChangesNothing();
    void renameIntoSubfolderLeavesList();
};

// Runs before each test function and each data row. The fixture object is shared by them all, so
// the recorded boxes and the answer have to be put back to their starting state here.
void TestFileCommands::init()
{
    settings = std::make_unique<SettingsSandbox>();
    folders = std::make_unique<QTemporaryDir>();
    QVERIFY(settings->isValid() && folders->isValid());
    boxes.clear();
    answer = QMessageBox::Yes;
    answerer = std::make_unique<MessageBoxAnswerer>([this](const MessageBoxRequest &request) {
        boxes.append(request);
        // A box that offers Yes is a question and gets the test's answer; the others only report
        // something and get Ok.
        return request.buttons.testFlag(QMessageBox::Yes) ? answer : QMessageBox::Ok;
    });
}

void TestFileCommands::cleanup()
{
    // The temporary folder is not reset here; it lasts until the next init() replaces it or the
    // fixture is destroyed.
    answerer.reset();
    settings.reset();
}

void TestFileCommands::hasInvalidChar_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("invalid");
    // One row for each of the nine characters; the backslash, for example, is tried as a\b.
    for (const QChar c : QStringLiteral("\\/:*?\"<>|"))
        QTest::newRow(qPrintable(QString("has ") + c)) << QString("a%1b").arg(c) << true;
    QTest::newRow("plain") << "Mountain Range 2" << false;
    // An empty name has no invalid character, so this check lets it pass; the rename refuses it
    // separately, as renameWithoutNameIsRefused() shows.
    QTest::newRow("empty") << "" << false;
    QTest::newRow("other punctuation and accents") << "Fjörd (v2) [final] #1;+=" << false;
    QTest::newRow("control character") << "a\tb" << false;
}

void TestFileCommands::hasInvalidChar()
{
    QFETCH(QString, name);
    QTEST(HasInvalidChar(name), "invalid");
}

void TestFileCommands::deleteAnsweredNoChangesNothing()
{
    const QString folder = NumberedFolder("no", 3);
    auto browser = OpenBrowser(folder, 3);
    Select(*browser, 1);
    // Set after init(), which starts each test with Yes.
    answer = QMessageBox::No;
    browser->trigger("pmiDelete");
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, QString("Confirm File Delete"));
    QCOMPARE(boxes[0].text, QString("Are you sure you want permanently to delete 't01.ter'?"));
    QCOMPARE(boxes[0].icon, QMessageBox::Warning);
    QCOMPARE(boxes[0].defaultButton, QMessageBox::Yes);
    QVERIFY(QFile::exists(folder + "/t01.ter"));
    QCOMPARE(browser->main.Files().size(), 3);
}

void TestFileCommands::deleteKeepsThumbnailsAligned_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("index");
    QTest::newRow("the only file") << 1 << 0;
    // Once t02 is gone, index 2 holds t03 and must show level 40; a thumbnail left behind would
    // show 30.
    QTest::newRow("entry 3 of 10") << 10 << 2;
    QTest::newRow("the last of 10") << 10 << 9;
}

void TestFileCommands::deleteKeepsThumbnailsAligned()
{
    QFETCH(int, files);
    QFETCH(int, index);
    const QString folder = NumberedFolder("delete", files);
    auto browser = OpenBrowser(folder, files);
    Select(*browser, index);
    // Copied before the delete, since the same index names another file, or none, afterwards.
    const QString doomed = browser->main.Files()[index];
    browser->trigger("pmiDelete");
    QVERIFY(!QFile::exists(doomed));
    QCOMPARE(browser->main.Files().size(), files - 1);
    QVERIFY(!browser->main.Files().contains(doomed));
    VerifyThumbnailsMatch(browser->main);
    QCOMPARE(boxes.size(), 1);
}

void TestFileCommands::deleteDuringLoad()
{
    const QString folder = NumberedFolder("load", 12);
    auto browser = OpenBrowser(folder, 12);
    // While the refresh's load runs, delete one file it has drawn and one it has not reached.
    int step = 0;
    // Each step queues the following one instead of running it directly, so the load gets to go on
    // between the two deletes.
    std::function<void()> next = [&] {
        if (step == 0) {
            Select(*browser, 0);
            browser->trigger("pmiDelete");
        } else if (step == 1) {
            // With t00 already gone, index 8 is t09.
            Select(*browser, 8);
            browser->trigger("pmiDelete");
        }
        if (++step < 2)
            QTimer::singleShot(0, &browser->main, next);
    };
    // Queued before the refresh is triggered, so that the first step runs as soon as the load lets
    // events through.
    QTimer::singleShot(0, &browser->main, next);
    browser->trigger("pmiRefresh");
    // Both steps must have run before the trigger returned, which shows that the deletes fell
    // within the refresh and not after it.
    QCOMPARE(step, 2);
    QCOMPARE(browser->main.Files().size(), 10);
    VerifyThumbnailsMatch(browser->main);
}

void TestFileCommands::deleteOfVanishedFileReportsFailure()
{
    const QString folder = NumberedFolder("vanished", 2);
    auto browser = OpenBrowser(folder, 2);
    // Removed behind the browser's back, while its list still names the file. It is the first
    // entry, which is selected when the browser opens, so no Select() is needed.
    QVERIFY(QFile::remove(folder + "/t00.ter"));
    browser->trigger("pmiDelete");
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[1].title, QString("Unable to Delete File"));
    QCOMPARE(boxes[1].text,
        QString("Unable to delete file.\r\rThe file may be in use by another "
                "application, \ror the disk may be write protected"));
    QCOMPARE(boxes[1].icon, QMessageBox::Critical);
    // A failed delete leaves the list alone, even though the file itself no longer exists.
    QCOMPARE(browser->main.Files().size(), 2);
}

void TestFileCommands::renameKeepsExtensionAndThumbnail()
{
    // Letters beyond ASCII in the folder and in the new name.
    const QString folder = folders->filePath("Höhen");
    QDir().mkpath(folder);
    WriteFile(folder + "/b.TER", UniformTerrain(30));
    WriteFile(folder + "/c.ter", UniformTerrain(40));
    auto browser = OpenBrowser(folder, 2);
    Select(*browser, 0);
    // Typed without an extension: the rename adds the file's own, with its capitals, so b.TER
    // becomes Gipfel ä.TER.
    RenameAnswers answers(browser->rename, { "Gipfel ä" });
    browser->trigger("pmiRename");
    QCOMPARE(answers.textsSeen, QStringList { "b" });
    QVERIFY(QFile::exists(folder + "/Gipfel ä.TER"));
    QVERIFY(!QFile::exists(folder + "/b.TER"));
    QVERIFY(boxes.isEmpty());
    // Shown at once under its new name, in its place in the order, with its picture.
    QCOMPARE(browser->main.Files(),
        (QStringList { Native(folder + "/c.ter"), Native(folder + "/Gipfel ä.TER") }));
    // Levels 30 and 40 have changed places along with their files; c.ter moved up to index 0 when
    // b.TER left it.
    QCOMPARE(ThumbnailLevel(browser->main.Thumbnails().image(1)), 30);
    QCOMPARE(ThumbnailLevel(browser->main.Thumbnails().image(0)), 40);
    // The selection follows the file, not the cell.
    QCOMPARE(browser->main.SelectedIndex(), 1);
}

void TestFileCommands::renameSelectsTheFileInItsNewPlace()
{
    const QString folder = NumberedFolder("long", 20);
    auto browser = OpenBrowser(folder, 20);
    Select(*browser, 0);
    // z sorts after t01 to t19, so the entry goes from the first index to the last, 19.
    RenameAnswers answers(browser->rename, { "z" });
    browser->trigger("pmiRename");
    QCOMPARE(browser->main.Files().last(), Native(folder + "/z.ter"));
    QCOMPARE(browser->main.SelectedIndex(), 19);
    DrawGrid *grid = browser->grid();
    // For a rectangle, contains() asks that the whole cell lies in view, so selecting the entry
    // without scrolling to it would not be enough.
    QVERIFY(grid->viewport()->rect().contains(grid->cellRect(grid->col(), grid->row())));
}

void TestFileCommands::renameClashAsksAgainAndKeepsBothFiles()
{
    const QString folder = NumberedFolder("clash", 2);
    auto browser = OpenBrowser(folder, 2);
    // t01 is taken and brings the dialog back; t05 is free and ends the rename.
    RenameAnswers answers(browser->rename, { "t01", "t05" });
    browser->trigger("pmiRename");
    QCOMPARE(answers.shown(), 2);
    // The second showing offers the text last typed, selected.
    QCOMPARE(answers.textsSeen, (QStringList { "t00", "t01" }));
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, QString("Error Renaming File"));
    QCOMPARE(boxes[0].text,
        QString("Cannot rename t00.  A file with the name you specified already "
                "exists\rSpecify a different filename."));
    // The levels show which file is which: t01 still holds its own 20, and the 10 of t00 is now in
    // t05.
    QCOMPARE(ReadAll(folder + "/t01.ter"), UniformTerrain(20));
    QCOMPARE(ReadAll(folder + "/t05.ter"), UniformTerrain(10));
    QVERIFY(!QFile::exists(folder + "/t00.ter"));
}

// The slash and the backslash have no row here, because in a rename they lead into a subfolder.
void TestFileCommands::renameInvalidCharacters_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("asterisk") << "a*b";
    QTest::newRow("question mark") << "what?";
    QTest::newRow("colon") << "c:d";
    QTest::newRow("pipe") << "a|b";
}

void TestFileCommands::renameInvalidCharacters()
{
    QFETCH(QString, typed);
    const QString folder = NumberedFolder("chars", 1);
    auto browser = OpenBrowser(folder, 1);
    // The null text cancels the second showing; without a cancel, the refused name would leave the
    // dialog asking.
    RenameAnswers answers(browser->rename, { typed, QString() });
    browser->trigger("pmiRename");
    QCOMPARE(answers.shown(), 2);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text,
        QString("A filename cannot contain any of the following characters:\r"
                "                 \\ / : * ? \" < > |"));
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList { "t00.ter" });
}

// A name that is empty, or empty after the subfolder it leads into, would leave the file named by
// its extension alone: hidden, and lost to the user. It is refused, and the dialog asks again.
void TestFileCommands::renameWithoutNameIsRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("empty") << "";
    QTest::newRow("subfolder only") << "old\\";
    QTest::newRow("subfolder only, slash") << "old/";
}

void TestFileCommands::renameWithoutNameIsRefused()
{
    QFETCH(QString, typed);
    const QString folder = NumberedFolder("unnamed", 1);
    // The subfolder has to exist, so that a refusal comes from the lacking name and not from a
    // lacking folder.
    QVERIFY(QDir(folder).mkdir("old"));
    auto browser = OpenBrowser(folder, 1);
    // An empty text is not a null one: the first row confirms the dialog with nothing typed, and
    // only the second answer cancels.
    RenameAnswers answers(browser->rename, { typed, QString() });
    browser->trigger("pmiRename");
    QCOMPARE(answers.shown(), 2);
    QCOMPARE(answers.textsSeen, (QStringList { "t00", typed }));
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, QString("Error Renaming File"));
    QCOMPARE(boxes[0].text, QString("You must type a file name."));
    // A file named .ter counts as hidden on Unix, so without the Hidden flag a wrongly accepted
    // name would go unnoticed.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList { "t00.ter" });
    QCOMPARE(QDir(folder + "/old").entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestFileCommands::renameCancelledChangesNothing()
{
    const QString folder = NumberedFolder("cancel", 1);
    auto browser = OpenBrowser(folder, 1);
    RenameAnswers answers(browser->rename, { QString() });
    browser->trigger("pmiRename");
    QCOMPARE(answers.shown(), 1);
    // Cancelling is no error, so nothing is reported.
    QVERIFY(boxes.isEmpty());
    QVERIFY(QFile::exists(folder + "/t00.ter"));
    QCOMPARE(browser->main.Files(), QStringList { Native(folder + "/t00.ter") });
}

void TestFileCommands::renameIntoSubfolderLeavesList()
{
    const QString folder = NumberedFolder("sub", 2);
    QVERIFY(QDir(folder).mkdir("old"));
    auto browser = OpenBrowser(folder, 2);
    // The backslash separates folders on every platform here, so t00.ter moves to old/kept.ter.
    // HasInvalidChar() counts the same character as invalid, so the typed text as a whole cannot
    // be refused on its word.
    RenameAnswers answers(browser->rename, { "old\\kept" });
    browser->trigger("pmiRename");
    QVERIFY(QFile::exists(folder + "/old/kept.ter"));
    QCOMPARE(browser->main.Files(), QStringList { Native(folder + "/t01.ter") });
    // The picture has to leave with its entry: t01 is now at index 0 and must show level 20, not
    // the 10 of t00.
    VerifyThumbnailsMatch(browser->main);
}

// The browser and its dialogs are widgets, so these tests need a full GUI application.
QTEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
