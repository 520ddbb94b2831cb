// No command loses a user's data when the folder changes under it: a rename never replaces what
// appears at its new name, a delete removes only the listed name, and settings that cannot be
// written leave the old file as it was.

#include "tests/common/BrowserDriver.h"
#include "tests/common/FileSizeLimit.h"
#include "tests/common/MessageBoxAnswerer.h"
#include "tests/common/SettingsSandbox.h"
#include "tests/common/TerrainFixtures.h"

#include "platform/RegStore.h"

#include <QTemporaryDir>

#include <memory>

using namespace fixtures;

namespace {

enum class Entry { File, Folder, LinkToFile, DanglingLink, Nothing };

// Puts an entry of the kind at path, holding or pointing at outside's bytes.
bool Put(Entry entry, const QString &path, const QString &outside)
{
    switch (entry) {
    case Entry::File:
        return WriteFile(path, ReadAll(outside));
    case Entry::Folder:
        return QDir().mkpath(path) && QFile::copy(outside, path + "/kept.ter");
    case Entry::LinkToFile:
        return QFile::link(outside, path);
    case Entry::DanglingLink:
        return QFile::link(outside + ".gone", path);
    case Entry::Nothing:
        return true;
    }
    return false;
}

// The entry at path is still the one Put made.
bool Intact(Entry entry, const QString &path, const QString &outside)
{
    const QFileInfo info(path);
    const QByteArray bytes = ReadAll(outside);
    switch (entry) {
    case Entry::File:
        return info.isFile() && !info.isSymLink() && ReadAll(path) == bytes;
    case Entry::Folder:
        return info.isDir() && ReadAll(path + "/kept.ter") == bytes;
    case Entry::LinkToFile:
        return info.isSymLink() && info.symLinkTarget() == outside && ReadAll(outside) == bytes;
    case Entry::DanglingLink:
        return info.isSymLink() && !info.exists();
    case Entry::Nothing:
        return !info.exists() && !info.isSymLink();
    }
    return false;
}

} // namespace

Q_DECLARE_METATYPE(Entry)

class TestDataSafety : public QObject
{
    Q_OBJECT

    std::unique_ptr<SettingsSandbox> config;
    std::unique_ptr<QTemporaryDir> files;
    QList<MessageBoxRequest> boxes;
    std::unique_ptr<MessageBoxAnswerer> answerer;
    // Runs when the delete's confirmation is asked, before it is answered Yes.
    std::function<void()> whileConfirming;

    // t0.ter and t1.ter at levels 10 and 20, and, outside the listed folder, a file that others'
    // entries hold or point at.
    QString Folder()
    {
        const QString folder = files->filePath("f");
        if (!QDir().mkpath(folder) || !WriteFile(folder + "/t0.ter", UniformTerrain(10))
            || !WriteFile(folder + "/t1.ter", UniformTerrain(20))
            || !WriteFile(Outside(), UniformTerrain(99)))
            qFatal("cannot write the fixture folder");
        return folder;
    }
    QString Outside() const { return files->filePath("theirs.ter"); }

    static QStringList Titles(const QList<MessageBoxRequest> &requests)
    {
        QStringList titles;
        for (const MessageBoxRequest &request : requests)
            titles << request.title;
        return titles;
    }

private slots:
    void init();
    void cleanup();

    void renameTargetAppearsWhileDialogOpen_data();
    void renameTargetAppearsWhileDialogOpen();
    void deleteTargetChangesWhileConfirming_data();
    void deleteTargetChangesWhileConfirming();
    void closeOnFileSizeLimitKeepsSettings();
};

void TestDataSafety::init()
{
    config.reset();
    config = std::make_unique<SettingsSandbox>();
    files = std::make_unique<QTemporaryDir>();
    QVERIFY(config->isValid() && files->isValid());
    boxes.clear();
    whileConfirming = nullptr;
    answerer = std::make_unique<MessageBoxAnswerer>([this](const MessageBoxRequest &request) {
        boxes.append(request);
        if (!request.buttons.testFlag(QMessageBox::Yes))
            return QMessageBox::Ok;
        if (whileConfirming)
            whileConfirming();
        return QMessageBox::Yes;
    });
}

void TestDataSafety::cleanup()
{
    answerer.reset();
}

void TestDataSafety::renameTargetAppearsWhileDialogOpen_data()
{
    QTest::addColumn<Entry>("entry");
    QTest::newRow("a file") << Entry::File;
    QTest::newRow("a folder") << Entry::Folder;
    QTest::newRow("a link to a file elsewhere") << Entry::LinkToFile;
    QTest::newRow("a dangling link") << Entry::DanglingLink;
}

// Another program makes peaks.ter while the user types that name: the move is refused with the
// name-clash box, and both the file and what appeared keep their contents.
void TestDataSafety::renameTargetAppearsWhileDialogOpen()
{
    QFETCH(Entry, entry);
    const QString folder = Folder();
    const QString target = folder + "/peaks.ter";
    auto browser = OpenBrowser();
    QVERIFY(browser->list(folder, 2));
    browser->select(0);
    const QStringList listed = browser->main.Files();

    bool put = false;
    RenameDriver driver(browser->rename, [&](TfrmRename &) {
        if (put)
            return QString(); // cancel the second showing
        put = Put(entry, target, Outside());
        return QStringLiteral("peaks");
    });
    browser->trigger("pmiRename");

    QVERIFY(put);
    QCOMPARE(driver.shown, 2);
    QCOMPARE(Titles(boxes), QStringList { "Error Renaming File" });
    QVERIFY(boxes[0].text.startsWith("Cannot rename t0."));
    QVERIFY(Intact(entry, target, Outside()));
    QCOMPARE(ReadAll(folder + "/t0.ter"), UniformTerrain(10));
    QCOMPARE(browser->main.Files(), listed);
}

void TestDataSafety::deleteTargetChangesWhileConfirming_data()
{
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("already gone") << Entry::Nothing << false;
    QTest::newRow("now a folder") << Entry::Folder << false;
    QTest::newRow("now a link to a file elsewhere") << Entry::LinkToFile << true;
}

// The listed name changes while the confirmation is open: a name already gone gives the failure
// box, a folder is never removed, and a link goes without the file it points at.
void TestDataSafety::deleteTargetChangesWhileConfirming()
{
    QFETCH(Entry, entry);
    QFETCH(bool, deleted);
    const QString folder = Folder();
    const QString doomed = folder + "/t0.ter";
    auto browser = OpenBrowser();
    QVERIFY(browser->list(folder, 2));
    browser->select(0);
    whileConfirming = [&] {
        if (!QFile::remove(doomed) || !Put(entry, doomed, Outside()))
            qFatal("cannot change the listed file");
    };
    browser->trigger("pmiDelete");

    if (deleted) {
        QCOMPARE(Titles(boxes), QStringList { "Confirm File Delete" });
        QVERIFY(Intact(Entry::Nothing, doomed, Outside()));
        QCOMPARE(ReadAll(Outside()), UniformTerrain(99));
        QCOMPARE(browser->main.Files(), QStringList { folder + "/t1.ter" });
    } else {
        QCOMPARE(Titles(boxes), (QStringList { "Confirm File Delete", "Unable to Delete File" }));
        QVERIFY(Intact(entry, doomed, Outside()));
        QCOMPARE(browser->main.Files(), (QStringList { doomed, folder + "/t1.ter" }));
    }
    QCOMPARE(browser->main.Thumbnails().count(), browser->main.Files().size());
}

// Closing writes the browser's values; when the disk is full, the error is shown and the settings
// file keeps what it held.
void TestDataSafety::closeOnFileSizeLimitKeepsSettings()
{
    auto browser = OpenBrowser();
    const QByteArray before = ReadAll(RegStore::FilePath());
    QVERIFY(before.contains("\"LastDir\""));
    {
        const FileSizeLimit full;
        browser->main.close();
    }
    QCOMPARE(Titles(boxes), QStringList { "Orvanel" });
    QCOMPARE(boxes[0].text, QString("Failed to set data for 'LastDir'"));
    QCOMPARE(ReadAll(RegStore::FilePath()), before);
}

QTEST_MAIN(TestDataSafety)
#include "tst_datasafety.moc"
