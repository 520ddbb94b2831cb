#include "app/ProgramWindows.h"
#include "browser/FileCommands.h"
#include "browser/MainForm.h"
#include "browser/TerragenCommand.h"

#include "controls/DrawGrid.h"
#include "controls/ShellTree.h"
#include "dialogs/FolderDialog.h"
#include "dialogs/MessageBox.h"
#include "dialogs/RenameForm.h"
#include "dialogs/WarningForm.h"
#include "platform/Registry.h"
#include "tests/common/RenameDriver.h"
#include "tests/common/TerrainFixtures.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace fixtures;

namespace {

int ThumbnailLevel(const QImage &thumbnail)
{
    return qRed(thumbnail.pixel(32, 32));
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Answers the rename dialog with the given texts in turn (a null text cancels), noting the
// text that each showing offered selected.
struct RenameAnswers
{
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
    QStringList m_answers;
    RenameDriver driver;
};

} // namespace

class TestFileCommands : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> config;
    std::unique_ptr<QTemporaryDir> folders;
    QList<MessageBoxRequest> boxes;
    QMessageBox::StandardButton answer = QMessageBox::Yes;

    struct Browser
    {
        ProgramWindows windows;
        TfrmMain &main = windows.Main();
        TfrmRename &rename = windows.Rename();
    };

    // A folder of n terrains t00.ter, t01.ter, ... at levels 10, 20, 30, ...
    QString NumberedFolder(const QString &name, int n)
    {
        const QString path = folders->filePath(name);
        QDir().mkpath(path);
        for (int i = 0; i < n; ++i)
            WriteFile(
                path + QString("/t%1.ter").arg(i, 2, 10, QChar('0')), UniformTerrain(10 + 10 * i));
        return path;
    }

    std::unique_ptr<Browser> Open(const QString &folder, int files)
    {
        auto browser = std::make_unique<Browser>();
        browser->main.show();
        if (!QTest::qWaitForWindowExposed(&browser->main))
            qFatal("the browser never showed");
        browser->main.findChild<ShellTree *>("tvwFolders")->setSelectedPath(folder);
        const bool listed = QTest::qWaitFor(
            [&] {
                return browser->main.Files().size() == files
                    && browser->main.Thumbnails().count() == files
                    && browser->main.Files().value(0).startsWith(folder);
            },
            10000);
        if (!listed)
            qFatal("the folder was never listed");
        return browser;
    }

    static void Select(TfrmMain &main, int index)
    {
        auto *grid = main.findChild<DrawGrid *>("dgdThumbs");
        grid->setCurrentCell(index % grid->colCount(), index / grid->colCount());
        QCOMPARE(main.SelectedIndex(), index);
    }

    static void Trigger(TfrmMain &main, const char *action)
    {
        main.findChild<QAction *>(action)->trigger();
    }

    // Every entry still shows its own file's picture: t<i>.ter was drawn at level 10 + 10 i.
    static void VerifyThumbnailsMatch(const TfrmMain &main)
    {
        QCOMPARE(main.Thumbnails().count(), main.Files().size());
        for (int i = 0; i < main.Files().size(); ++i) {
            const int number = QFileInfo(main.Files()[i]).baseName().mid(1).toInt();
            QCOMPARE(ThumbnailLevel(main.Thumbnails().image(i)), 10 + 10 * number);
        }
    }

private slots:
    void init();
    void cleanup();

    void hasInvalidChar_data();
    void hasInvalidChar();
    void terragenWindowTitles_data();
    void terragenWindowTitles();

    void deleteAnsweredNoChangesNothing();
    void deleteKeepsThumbnailsAligned_data();
    void deleteKeepsThumbnailsAligned();
    void deleteDuringLoad();
    void deleteOfVanishedFileReportsFailure();

    void renameKeepsExtensionAndThumbnail();
    void renameClashAsksAgainAndKeepsBothFiles();
    void renameInvalidCharacters_data();
    void renameInvalidCharacters();
    void renameCancelledChangesNothing();
    void renameIntoSubfolderLeavesList();

    void terragenFromRememberedFolder();
    void terragenLocatedThroughDialog();
    void terragenLocateCancelled();
};

void TestFileCommands::init()
{
    config = std::make_unique<QTemporaryDir>();
    folders = std::make_unique<QTemporaryDir>();
    QVERIFY(config->isValid() && folders->isValid());
    qputenv("XDG_CONFIG_HOME", config->path().toUtf8());
    boxes.clear();
    answer = QMessageBox::Yes;
    SetMessageBoxAnswerer([this](const MessageBoxRequest &request) {
        boxes.append(request);
        return request.buttons.testFlag(QMessageBox::Yes) ? answer : QMessageBox::Ok;
    });
    // No Terragen is open here, whatever windows the display shows.
    SetWindowTitleLister([](const auto &) {});
}

void TestFileCommands::cleanup()
{
    SetMessageBoxAnswerer(nullptr);
    SetFolderChooser(nullptr);
    SetWindowTitleLister(nullptr);
}

void TestFileCommands::hasInvalidChar_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("invalid");
    for (const QChar c : QStringLiteral("\\/:*?\"<>|"))
        QTest::newRow(qPrintable(QString("has ") + c)) << QString("a%1b").arg(c) << true;
    QTest::newRow("plain") << "Mountain Range 2" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("other punctuation and accents") << "Fjörd (v2) [final] #1;+=" << false;
    QTest::newRow("control character") << "a\tb" << false;
}

void TestFileCommands::hasInvalidChar()
{
    QFETCH(QString, name);
    QTEST(HasInvalidChar(name), "invalid");
}

void TestFileCommands::terragenWindowTitles_data()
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

void TestFileCommands::terragenWindowTitles()
{
    QFETCH(QString, title);
    QFETCH(bool, terragen);
    TerragenRunning = false;
    QCOMPARE(EnumTerragenWindows(title), !terragen);
    QCOMPARE(TerragenRunning, terragen);
}

void TestFileCommands::deleteAnsweredNoChangesNothing()
{
    const QString folder = NumberedFolder("no", 3);
    auto browser = Open(folder, 3);
    Select(browser->main, 1);
    answer = QMessageBox::No;
    Trigger(browser->main, "pmiDelete");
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
    QTest::newRow("entry 3 of 10") << 10 << 2;
    QTest::newRow("the last of 10") << 10 << 9;
}

void TestFileCommands::deleteKeepsThumbnailsAligned()
{
    QFETCH(int, files);
    QFETCH(int, index);
    const QString folder = NumberedFolder("delete", files);
    auto browser = Open(folder, files);
    Select(browser->main, index);
    const QString doomed = browser->main.Files()[index];
    Trigger(browser->main, "pmiDelete");
    QVERIFY(!QFile::exists(doomed));
    QCOMPARE(browser->main.Files().size(), files - 1);
    QVERIFY(!browser->main.Files().contains(doomed));
    VerifyThumbnailsMatch(browser->main);
    QCOMPARE(boxes.size(), 1);
}

void TestFileCommands::deleteDuringLoad()
{
    const QString folder = NumberedFolder("load", 12);
    auto browser = Open(folder, 12);
    // While the refresh's load runs, delete one file it has drawn and one it has not reached.
    int step = 0;
    std::function<void()> next = [&] {
        if (step == 0) {
            Select(browser->main, 0);
            Trigger(browser->main, "pmiDelete");
        } else if (step == 1) {
            Select(browser->main, 8);
            Trigger(browser->main, "pmiDelete");
        }
        if (++step < 2)
            QTimer::singleShot(0, &browser->main, next);
    };
    QTimer::singleShot(0, &browser->main, next);
    Trigger(browser->main, "pmiRefresh");
    QCOMPARE(step, 2);
    QCOMPARE(browser->main.Files().size(), 10);
    VerifyThumbnailsMatch(browser->main);
}

void TestFileCommands::deleteOfVanishedFileReportsFailure()
{
    const QString folder = NumberedFolder("vanished", 2);
    auto browser = Open(folder, 2);
    QVERIFY(QFile::remove(folder + "/t00.ter"));
    Trigger(browser->main, "pmiDelete");
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[1].title, QString("Unable to Delete File"));
    QCOMPARE(boxes[1].text,
        QString("Unable to delete file.\r\rThe file may be in use by another "
                "application, \ror the disk may be write protected"));
    QCOMPARE(boxes[1].icon, QMessageBox::Critical);
    QCOMPARE(browser->main.Files().size(), 2);
}

void TestFileCommands::renameKeepsExtensionAndThumbnail()
{
    const QString folder = folders->filePath("rename");
    QDir().mkpath(folder);
    WriteFile(folder + "/b.TER", UniformTerrain(30));
    WriteFile(folder + "/c.ter", UniformTerrain(40));
    auto browser = Open(folder, 2);
    Select(browser->main, 0);
    RenameAnswers answers(browser->rename, { "peaks" });
    Trigger(browser->main, "pmiRename");
    QCOMPARE(answers.textsSeen, QStringList { "b" });
    QVERIFY(QFile::exists(folder + "/peaks.TER"));
    QVERIFY(!QFile::exists(folder + "/b.TER"));
    QVERIFY(boxes.isEmpty());
    // Shown at once under its new name, in its place in the order, with its picture.
    QCOMPARE(browser->main.Files(), (QStringList { folder + "/c.ter", folder + "/peaks.TER" }));
    QCOMPARE(ThumbnailLevel(browser->main.Thumbnails().image(1)), 30);
    QCOMPARE(ThumbnailLevel(browser->main.Thumbnails().image(0)), 40);
}

void TestFileCommands::renameClashAsksAgainAndKeepsBothFiles()
{
    const QString folder = NumberedFolder("clash", 2);
    auto browser = Open(folder, 2);
    RenameAnswers answers(browser->rename, { "t01", "t05" });
    Trigger(browser->main, "pmiRename");
    QCOMPARE(answers.shown(), 2);
    // The second showing offers the text last typed, selected.
    QCOMPARE(answers.textsSeen, (QStringList { "t00", "t01" }));
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, QString("Error Renaming File"));
    QCOMPARE(boxes[0].text,
        QString("Cannot rename t00.  A file with the name you specified already "
                "exists\rSpecify a different filename."));
    QCOMPARE(ReadAll(folder + "/t01.ter"), UniformTerrain(20));
    QCOMPARE(ReadAll(folder + "/t05.ter"), UniformTerrain(10));
    QVERIFY(!QFile::exists(folder + "/t00.ter"));
}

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
    auto browser = Open(folder, 1);
    RenameAnswers answers(browser->rename, { typed, QString() });
    Trigger(browser->main, "pmiRename");
    QCOMPARE(answers.shown(), 2);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text,
        QString("A filename cannot contain any of the following characters:\r"
                "                 \\ / : * ? \" < > |"));
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList { "t00.ter" });
}

void TestFileCommands::renameCancelledChangesNothing()
{
    const QString folder = NumberedFolder("cancel", 1);
    auto browser = Open(folder, 1);
    RenameAnswers answers(browser->rename, { QString() });
    Trigger(browser->main, "pmiRename");
    QCOMPARE(answers.shown(), 1);
    QVERIFY(boxes.isEmpty());
    QVERIFY(QFile::exists(folder + "/t00.ter"));
    QCOMPARE(browser->main.Files(), QStringList { folder + "/t00.ter" });
}

void TestFileCommands::renameIntoSubfolderLeavesList()
{
    const QString folder = NumberedFolder("sub", 2);
    QVERIFY(QDir(folder).mkdir("old"));
    auto browser = Open(folder, 2);
    RenameAnswers answers(browser->rename, { "old\\kept" });
    Trigger(browser->main, "pmiRename");
    QVERIFY(QFile::exists(folder + "/old/kept.ter"));
    QCOMPARE(browser->main.Files(), QStringList { folder + "/t01.ter" });
    VerifyThumbnailsMatch(browser->main);
}

namespace {

// A stand-in Terragen: an executable script that writes its arguments, one per line, to a file.
QString WriteStandIn(const QString &folder, const QString &record)
{
    QDir().mkpath(folder);
    const QString program = folder + "/Terragen.EXE";
    WriteFile(program,
        QString("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1'\n")
            .arg(record)
            .toUtf8());
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return program;
}

} // namespace

void TestFileCommands::terragenFromRememberedFolder()
{
    const QString folder = folders->filePath("my \"best\" terrains");
    QDir().mkpath(folder);
    WriteFile(folder + "/a b.ter", UniformTerrain(10));
    const QString record = folders->filePath("arguments");
    WriteStandIn(folders->filePath("Program Files/Terragen"), record);
    auto browser = Open(folder, 1);
    {
        TRegistry registry;
        registry.OpenKey(OrvanelKey, false);
        registry.WriteString("TgLocation", folders->filePath("Program Files/Terragen"));
    }
    SetFolderChooser([](const QString &, QString &) {
        qFatal("no folder dialog was expected");
        return false;
    });
    Trigger(browser->main, "pmiLoadWithTg");
    QTRY_COMPARE(QString::fromUtf8(ReadAll(record)), "/t\n" + folder + "/a b.ter\n");
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.value(0).text));
}

void TestFileCommands::terragenLocatedThroughDialog()
{
    const QString folder = NumberedFolder("locate", 1);
    const QString record = folders->filePath("arguments");
    const QString programFolder = folders->filePath("tg");
    WriteStandIn(programFolder, record);
    QStringList titles;
    QStringList choices { folder, programFolder };
    SetFolderChooser([&](const QString &title, QString &chosen) {
        titles << title;
        chosen = choices.takeFirst();
        return true;
    });
    auto browser = Open(folder, 1);
    Trigger(browser->main, "pmiLoadWithTg");
    QCOMPARE(titles, (QStringList { "Locate Terragen", "Locate Terragen" }));
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, QString("Terragen Not Found"));
    QCOMPARE(boxes[0].text,
        QString("Couldn't find Terregen.exe in the selected location.\r\rPlease try again."));
    QTRY_COMPARE(QString::fromUtf8(ReadAll(record)), "/t\n" + folder + "/t00.ter\n");

    TRegistry registry;
    registry.OpenKey(OrvanelKey, false);
    QCOMPARE(registry.ReadString("TgLocation"), programFolder);
}

void TestFileCommands::terragenLocateCancelled()
{
    const QString folder = NumberedFolder("cancelled", 1);
    int asked = 0;
    SetFolderChooser([&](const QString &, QString &) {
        ++asked;
        return false;
    });
    auto browser = Open(folder, 1);
    Trigger(browser->main, "pmiLoadWithTg");
    QCOMPARE(asked, 1);
    QVERIFY(boxes.isEmpty());
    TRegistry registry;
    registry.OpenKey(OrvanelKey, false);
    QVERIFY(!registry.ValueExists("TgLocation"));
}

QTEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
