/*
 * Checks the URLs that TerrainFileMimeData puts into a drag, first for one awkward path and then
 * for datasets of several files. The second test is data-driven: it fills a temporary folder, asks
 * for the mime data of one file in it and compares the resulting URLs with the row's list. The
 * fixtures' set-up runs once, before either test.
 */
#include "browser/TerrainDrag.h"

#include "tests/heightfield/GdalFixtures.h"

#include <QDir>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

class TestTerrainDrag : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { gdalfixtures::SetUp(); }
    void carriesTheFileAsUrl();
    void carriesEveryFileOfTheDataset_data();
    void carriesEveryFileOfTheDataset();
};

void TestTerrainDrag::carriesTheFileAsUrl()
{
    // An unescaped # would begin a URL fragment and cut the name short, so the encoded text below
    // must hold %23 for it, besides %20 for spaces and %22 for quotes.
    const QString path = QStringLiteral("/home/ann/My Terrains/Big \"Rocky\" #1.ter");
    const auto data = TerrainFileMimeData(path);
    QCOMPARE(data->urls(), QList<QUrl> { QUrl::fromLocalFile(path) });
    QVERIFY(data->hasFormat("text/uri-list"));
    // The list a file manager reads: one percent-encoded file URL per line.
    QCOMPARE(data->data("text/uri-list").trimmed(),
        QByteArray("file:///home/ann/My%20Terrains/Big%20%22Rocky%22%20%231.ter"));
}

// A heightfield of another format is dragged with the files it needs, the heightfield first; a
// terrain file goes alone whatever lies beside it.
void TestTerrainDrag::carriesEveryFileOfTheDataset_data()
{
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<QString>("dragged");
    QTest::addColumn<QStringList>("carried");
    QTest::newRow("a .bil with its header")
        << QStringList {} << "site.bil" << QStringList { "site.bil", "site.hdr" };
    QTest::newRow("a .bil with its header and world file")
        << QStringList { "site.blw" } << "site.bil"
        << QStringList { "site.bil", "site.blw", "site.hdr" };
    QTest::newRow("a .ter beside a projection of its name")
        << QStringList { "t.ter", "t.prj" } << "t.ter" << QStringList { "t.ter" };
}

void TestTerrainDrag::carriesEveryFileOfTheDataset()
{
    QFETCH(QStringList, written);
    QFETCH(QString, dragged);
    QFETCH(QStringList, carried);
    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Written for every row, so the .ter row has this dataset beside it too. The EHdr driver makes
    // site.hdr along with the .bil, which is why no row names it under "written".
    QVERIFY(gdalfixtures::Write(folder.filePath("site.bil"), "EHdr", gdalfixtures::Raster()));
    for (const QString &name : written) {
        // Opening for writing is enough to create the file; it stays empty.
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    const auto data = TerrainFileMimeData(folder.filePath(dragged));

    QList<QUrl> expected;
    for (const QString &name : carried)
        expected << QUrl::fromLocalFile(folder.filePath(name));
    // Lists compare element by element, so a wrong order fails as well as a missing or extra file.
    QCOMPARE(data->urls(), expected);
}

QTEST_GUILESS_MAIN(TestTerrainDrag)
#include "tst_terraindrag.moc"
