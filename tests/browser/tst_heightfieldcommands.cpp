#include "tests/browser/MainFormSandbox.h"
#include "tests/common/BrowserDriver.h"
#include "tests/common/RenameDriver.h"
#include "tests/common/TerrainFolders.h"
#include "tests/heightfield/GdalFixtures.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace fixtures;

// Delete and Rename on heightfields of other formats: a dataset's files go together, and a
// rename that cannot move them all moves none.
class TestHeightfieldCommands : public QObject, private MainFormSandbox
{
    Q_OBJECT

    QString folder;

    QStringList FolderEntries() const
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // a.ter, and x.bil with its .hdr as GDAL's EHdr driver writes them, listed with the option on.
    std::unique_ptr<Browser> OpenDataset()
    {
        folder = MakeFolder("bil", { { "a.ter", UniformTerrain(10) } });
        if (!gdalfixtures::Write(QDir(folder).filePath("x.bil"), "EHdr", gdalfixtures::Raster()))
            return nullptr;
        auto browser = OpenBrowser(folder, 1);
        browser->trigger("pmiShowOther");
        if (browser->main.Files().size() != 2)
            return nullptr;
        browser->select(1);
        return browser;
    }

private slots:
    void initTestCase() { gdalfixtures::SetUp(); }

    void init()
    {
        answerYes = true;
        startTest();
    }
    void cleanup() { endTest(); }

    void deleteRemovesTheDataset()
    {
        auto browser = OpenDataset();
        QVERIFY(browser);
        QCOMPARE(FolderEntries(), (QStringList { "a.ter", "x.bil", "x.hdr" }));

        browser->trigger("pmiDelete");

        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, QString("Are you sure you want permanently to delete 'x.bil'?"));
        QCOMPARE(FolderEntries(), QStringList { "a.ter" });
        QCOMPARE(browser->main.Files(), QStringList { folder + "/a.ter" });
    }

    void renameMovesTheDataset()
    {
        auto browser = OpenDataset();
        QVERIFY(browser);
        RenameDriver driver(browser->rename, [](TfrmRename &) { return QString("y"); });

        browser->trigger("pmiRename");

        QCOMPARE(driver.shown, 1);
        QVERIFY(boxes.isEmpty());
        QCOMPARE(FolderEntries(), (QStringList { "a.ter", "y.bil", "y.hdr" }));
        QCOMPARE(browser->main.Files(), (QStringList { folder + "/a.ter", folder + "/y.bil" }));
    }

    void renameOntoATakenNameMovesNothing()
    {
        auto browser = OpenDataset();
        QVERIFY(browser);
        // Only the header's new name is taken: the .bil alone must not move.
        QVERIFY(WriteFile(QDir(folder).filePath("y.hdr"), "taken"));
        QStringList answers { "y" };
        RenameDriver driver(browser->rename,
            [&](TfrmRename &) { return answers.isEmpty() ? QString() : answers.takeFirst(); });

        browser->trigger("pmiRename");

        QCOMPARE(driver.shown, 2); // asked again after the clash, then cancelled
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].title, QString("Error Renaming File"));
        QVERIFY(boxes[0].text.startsWith("Cannot rename x.  A file with the name "));
        QCOMPARE(FolderEntries(), (QStringList { "a.ter", "x.bil", "x.hdr", "y.hdr" }));
        QCOMPARE(browser->main.Files(), (QStringList { folder + "/a.ter", folder + "/x.bil" }));
    }
};

QTEST_MAIN(TestHeightfieldCommands)
#include "tst_heightfieldcommands.moc"
