#include "platform/FilesAside.h"
#include "tests/common/TerrainFixtures.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// The old files of a replace, set aside while the new ones move in: back under their own names
// when the replace fails, gone with the folder once it succeeded, and never one half-moved.
class TestFilesAside : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    QString path(const QString &name) const { return m_folder.filePath(name); }

    // The names in a folder with their bytes.
    static QMap<QString, QByteArray> Contents(const QString &folder)
    {
        QMap<QString, QByteArray> contents;
        for (const QString &name :
            QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
            contents.insert(name, fixtures::ReadAll(QDir(folder).filePath(name)));
        return contents;
    }

private slots:
    void init();
    void putBackUnlessReplaced_data();
    void putBackUnlessReplaced();
    void oneThatCannotMovePutsAllBack();
};

void TestFilesAside::init()
{
    QVERIFY(m_folder.isValid());
    for (const QString &name : QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden))
        QVERIFY(QFile::remove(path(name)));
    QDir(path("aside")).removeRecursively();
    QVERIFY(QDir(m_folder.path()).mkdir("aside"));
    QVERIFY(fixtures::WriteFile(path("dem.tif"), "old tiff"));
    QVERIFY(fixtures::WriteFile(path("dem.tif.aux.xml"), "old aux"));
    QVERIFY(fixtures::WriteFile(path("other.tif"), "another's"));
}

void TestFilesAside::putBackUnlessReplaced_data()
{
    QTest::addColumn<bool>("replaced");
    QTest::newRow("the replace failed") << false;
    QTest::newRow("the replace succeeded") << true;
}

void TestFilesAside::putBackUnlessReplaced()
{
    QFETCH(bool, replaced);
    const QMap<QString, QByteArray> before = Contents(m_folder.path());
    {
        FilesAside aside(path("aside"));
        // A name that is missing is no file to set aside.
        QVERIFY(aside.setAside({ path("dem.tif"), path("dem.tif.aux.xml"), path("dem.tfw") }));
        QCOMPARE(Contents(m_folder.path()).keys(), QStringList { "other.tif" });
        QCOMPARE(Contents(path("aside")).value("dem.tif.aux.xml"), QByteArray("old aux"));
        if (replaced)
            aside.replaced();
    }
    if (replaced) {
        QCOMPARE(Contents(m_folder.path()).keys(), QStringList { "other.tif" });
        QCOMPARE(Contents(path("aside")).keys(), (QStringList { "dem.tif", "dem.tif.aux.xml" }));
    } else {
        QCOMPARE(Contents(m_folder.path()), before);
        QCOMPARE(Contents(path("aside")).keys(), QStringList());
    }
}

void TestFilesAside::oneThatCannotMovePutsAllBack()
{
    // The folder already holds a file of the second one's name, which a move never replaces.
    QVERIFY(fixtures::WriteFile(path("aside/dem.tif.aux.xml"), "in the way"));
    const QMap<QString, QByteArray> before = Contents(m_folder.path());
    FilesAside aside(path("aside"));
    QVERIFY(!aside.setAside({ path("dem.tif"), path("dem.tif.aux.xml") }));
    QVERIFY2(aside.error().startsWith(path("dem.tif.aux.xml") + " could not be replaced: "),
        qPrintable(aside.error()));
    QCOMPARE(Contents(m_folder.path()), before);
    QCOMPARE(Contents(path("aside")).keys(), QStringList { "dem.tif.aux.xml" });
}

QTEST_GUILESS_MAIN(TestFilesAside)
#include "tst_filesaside.moc"
