/*
 * Drives the browser's Delete and Rename commands on datasets written through GDAL and compares
 * the message boxes, the files left on disk and the browser's list. OpenDataset and OpenDatasets
 * build a folder, open it, turn on the listing of other formats and select a dataset; the test
 * then triggers the command. The member folder is shared: it is set when the files are made and
 * read by FolderEntries, so entries can be compared only after that.
 */
#include "tests/browser/MainFormSandbox.h"
#include "tests/common/BrowserDriver.h"
#include "tests/common/RenameDriver.h"
#include "tests/common/TerrainFolders.h"
#include "tests/heightfield/GdalFixtures.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace fixtures;

// Delete and Rename on heightfields of other formats: a dataset's files go together, and a
// rename that cannot move them all moves none.
class TestHeightfieldCommands : public QObject, private MainFormSandbox
{
    Q_OBJECT

    QString folder;

    // Hidden files are included and the order is by name, so comparing the whole list also catches
    // a file that a command left behind or added.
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
        // Three files are on disk but two are listed: x.hdr has no entry of its own. Callers must
        // check for null, since QVERIFY cannot be used in a function that returns a value.
        if (browser->main.Files().size() != 2)
            return nullptr;
        browser->select(1);
        return browser;
    }

    // Writes each dataset georeferenced through the driver of its extension into a folder beside
    // a.ter, lists it with the option on and selects `selected`.
    std::unique_ptr<Browser> OpenDatasets(const QStringList &datasets, const QString &selected)
    {
        folder = MakeFolder("datasets", { { "a.ter", UniformTerrain(10) } });
        gdalfixtures::Raster raster;
        // Pixel size and reference system make the drivers write a .prj beside the data, which the
        // default raster in OpenDataset does not get.
        raster.pixelSize = 25;
        raster.reference = "EPSG:32632";
        for (const QString &name : datasets) {
            const char *driver = name.endsWith(".asc") ? "AAIGrid" : "EHdr";
            if (!gdalfixtures::Write(QDir(folder).filePath(name), driver, raster))
                return nullptr;
        }
        auto browser = OpenBrowser(folder, 1);
        browser->trigger("pmiShowOther");
        // Files() holds paths with native separators, so the path is converted before the search;
        // a dataset that is not listed gives -1 and ends in null below.
        const qsizetype index = browser->main.Files().indexOf(
            QDir::toNativeSeparators(QDir(folder).filePath(selected)));
        // The extra entry is a.ter; headers and projections are not counted.
        if (browser->main.Files().size() != datasets.size() + 1 || index < 0)
            return nullptr;
        browser->select(int(index));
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
        // Confirms the starting state, so that the check after the delete proves that both files
        // went.
        QCOMPARE(FolderEntries(), (QStringList { "a.ter", "x.bil", "x.hdr" }));

        browser->trigger("pmiDelete");

        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text,
            QString("Are you sure you want permanently to delete 'x.bil' and 'x.hdr'?"));
        QCOMPARE(FolderEntries(), QStringList { "a.ter" });
        QCOMPARE(
            browser->main.Files(), QStringList { QDir::toNativeSeparators(folder + "/a.ter") });
    }

    // The confirmation names every file that goes, and only those: a projection that another
    // dataset of the folder uses stays, unnamed.
    void deleteNamesEveryFileThatGoes_data()
    {
        QTest::addColumn<QStringList>("datasets");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("left");
        // Three names also show how the question joins them: a comma, then 'and' before the last.
        QTest::newRow("with header and projection")
            << QStringList { "site.bil" } << "site.bil"
            << "Are you sure you want permanently to delete 'site.bil', 'site.hdr' and "
               "'site.prj'?"
            << QStringList { "a.ter" };
        // Both datasets have the base name shared and so use the same shared.prj. Deleting the
        // .asc must leave that file for the .bil, so the question names a single file.
        QTest::newRow("projection shared with a .bil")
            << QStringList { "shared.asc", "shared.bil" } << "shared.asc"
            << "Are you sure you want permanently to delete 'shared.asc'?"
            << QStringList { "a.ter", "shared.bil", "shared.hdr", "shared.prj" };
    }

    void deleteNamesEveryFileThatGoes()
    {
        QFETCH(QStringList, datasets);
        QFETCH(QString, selected);
        QFETCH(QString, question);
        QFETCH(QStringList, left);
        auto browser = OpenDatasets(datasets, selected);
        QVERIFY(browser);

        browser->trigger("pmiDelete");

        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].title, QString("Confirm File Delete"));
        QCOMPARE(boxes[0].text, question);
        QCOMPARE(FolderEntries(), left);
    }

    // Nothing but the heightfield goes: the question stays the one for a single file.
    void deleteOfAHeightfieldAlone()
    {
        folder = MakeFolder("alone", { { "a.ter", UniformTerrain(10) } });
        // The default raster has no reference system, so AAIGrid writes x.asc with no .prj; the
        // next line confirms it.
        QVERIFY(gdalfixtures::Write(QDir(folder).filePath("x.asc"), "AAIGrid", {}));
        QCOMPARE(FolderEntries(), (QStringList { "a.ter", "x.asc" }));
        auto browser = OpenBrowser(folder, 1);
        browser->trigger("pmiShowOther");
        QCOMPARE(browser->main.Files().size(), 2);
        browser->select(1);

        browser->trigger("pmiDelete");

        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, QString("Are you sure you want permanently to delete 'x.asc'?"));
        QCOMPARE(FolderEntries(), QStringList { "a.ter" });
    }

    void renameMovesTheDataset()
    {
        auto browser = OpenDataset();
        QVERIFY(browser);
        // The driver answers the rename dialog while trigger runs, so it must exist before that
        // call. The answer is a base name without extension: y gives y.bil and y.hdr.
        RenameDriver driver(browser->rename, [](TfrmRename &) { return QString("y"); });

        browser->trigger("pmiRename");

        QCOMPARE(driver.shown, 1);
        QVERIFY(boxes.isEmpty());
        QCOMPARE(FolderEntries(), (QStringList { "a.ter", "y.bil", "y.hdr" }));
        QCOMPARE(browser->main.Files(),
            (QStringList { QDir::toNativeSeparators(folder + "/a.ter"),
                QDir::toNativeSeparators(folder + "/y.bil") }));
    }

    void renameOntoATakenNameMovesNothing()
    {
        auto browser = OpenDataset();
        QVERIFY(browser);
        // Only the header's new name is taken: the .bil alone must not move.
        QVERIFY(WriteFile(QDir(folder).filePath("y.hdr"), "taken"));
        QStringList answers { "y" };
        // The first showing answers y, which clashes; the second finds the list empty and returns
        // an empty string, which cancels.
        RenameDriver driver(browser->rename,
            [&](TfrmRename &) { return answers.isEmpty() ? QString() : answers.takeFirst(); });

        browser->trigger("pmiRename");

        QCOMPARE(driver.shown, 2); // asked again after the clash, then cancelled
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].title, QString("Error Renaming File"));
        QVERIFY(boxes[0].text.startsWith("Cannot rename x.  A file with the name "));
        // Neither x file moved, and the y.hdr that was in the way is still there.
        QCOMPARE(FolderEntries(), (QStringList { "a.ter", "x.bil", "x.hdr", "y.hdr" }));
        QCOMPARE(browser->main.Files(),
            (QStringList { QDir::toNativeSeparators(folder + "/a.ter"),
                QDir::toNativeSeparators(folder + "/x.bil") }));
    }
};

QTEST_MAIN(TestHeightfieldCommands)
#include "tst_heightfieldcommands.moc"
