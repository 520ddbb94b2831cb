#include "convert/CachedTerrain.h"
#include "tests/common/TerrainFixtures.h"
#include "tests/convert/TableRows.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// The terrains Open With Terragen hands Terragen for other heightfields: written once, again
// only when the heightfield changed, and the cache kept within its bound, the terrains handed
// least recently going first.
class TestCachedTerrain : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    int m_opened = 0;

    QString cache() const { return m_folder.filePath("cache"); }

    // The terrain for a "heightfield" of the given file, from a 20 × 20 grid.
    CachedTerrain handed(const QString &name, qint64 bound = CachedTerrainsBound)
    {
        return TerrainForHeightfield(
            cache(), m_folder.filePath(name),
            [this] {
                ++m_opened;
                return std::make_unique<TableRows>(
                    20, 20, 30, 30, [](int y, int x) { return 100.0 + x + y; });
            },
            {}, bound);
    }

    // Sets when the terrain was handed last.
    static void HandedAt(const QString &terrain, int secondsAgo)
    {
        QFile stamp(terrain + ".stamp");
        QVERIFY(stamp.open(QIODevice::ReadWrite));
        QVERIFY(stamp.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-secondsAgo),
            QFileDevice::FileModificationTime));
    }

private slots:
    void initTestCase() { QVERIFY(m_folder.isValid()); }
    void init()
    {
        m_opened = 0;
        QDir(cache()).removeRecursively();
    }
    void writtenAgainOnlyWhenChanged();
    void keptWithinBound();
    void privateToTheUser();
};

void TestCachedTerrain::writtenAgainOnlyWhenChanged()
{
    QVERIFY(fixtures::WriteFile(m_folder.filePath("dem.tif"), "one"));
    const CachedTerrain first = handed("dem.tif");
    QVERIFY2(first.error.isEmpty(), qPrintable(first.error));
    QCOMPARE(QFileInfo(first.path).fileName(), QString("dem.ter"));
    QVERIFY(QFileInfo(first.path).absolutePath().startsWith(cache()));
    QCOMPARE(m_opened, 1);

    QCOMPARE(handed("dem.tif").path, first.path);
    QCOMPARE(m_opened, 1);

    QVERIFY(fixtures::WriteFile(m_folder.filePath("dem.tif"), "changed"));
    QCOMPARE(handed("dem.tif").path, first.path);
    QCOMPARE(m_opened, 2);
}

void TestCachedTerrain::keptWithinBound()
{
    // Room for two terrains of 20 × 20 points and their stamps, not three.
    const qint64 bound = 2 * (80 + 20 * 20 * 2 + 4 + 64);
    QStringList terrains;
    for (const QString name : { "a.tif", "b.tif", "c.tif" }) {
        QVERIFY(fixtures::WriteFile(m_folder.filePath(name), name.toUtf8()));
        const CachedTerrain terrain = handed(name, bound);
        QVERIFY2(terrain.error.isEmpty(), qPrintable(terrain.error));
        terrains << terrain.path;
        // Each handed a minute after the one before.
        HandedAt(terrain.path, 600 - 60 * int(terrains.size()));
    }
    QVERIFY(!QFileInfo::exists(terrains[0]));
    QVERIFY(QFileInfo::exists(terrains[1]));
    QVERIFY(QFileInfo::exists(terrains[2]));

    // b handed again is used now; a written again makes room by c, now the least recent.
    QCOMPARE(handed("b.tif", bound).path, terrains[1]);
    QCOMPARE(handed("a.tif", bound).path, terrains[0]);
    QVERIFY(QFileInfo::exists(terrains[0]));
    QVERIFY(QFileInfo::exists(terrains[1]));
    QVERIFY(!QFileInfo::exists(terrains[2]));

    // The one just written stays, even alone over the bound.
    QVERIFY(fixtures::WriteFile(m_folder.filePath("d.tif"), "d"));
    const CachedTerrain alone = handed("d.tif", 10);
    QVERIFY(QFileInfo::exists(alone.path));
    QCOMPARE(QDir(cache()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
}

QTEST_GUILESS_MAIN(TestCachedTerrain)
#include "tst_cachedterrain.moc"

// Like the thumbnails, the terrains and their folders are for the user alone.
void TestCachedTerrain::privateToTheUser()
{
#ifdef Q_OS_WIN
    QSKIP("Windows keeps the user's folders private by their access lists, not by these bits");
#endif
    QVERIFY(fixtures::WriteFile(m_folder.filePath("private.tif"), "one"));
    const CachedTerrain terrain = handed("private.tif");
    QVERIFY2(terrain.error.isEmpty(), qPrintable(terrain.error));
    const QFile::Permissions folder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const QFile::Permissions file = QFile::ReadOwner | QFile::WriteOwner;
    const auto bits = [](const QString &path) {
        // Qt's "user" bits repeat the owner's; only the owner's and the others' count here.
        return QFile::permissions(path)
            & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                | QFile::ExeOther);
    };
    QCOMPARE(bits(cache()), folder);
    QCOMPARE(bits(QFileInfo(terrain.path).absolutePath()), folder);
    QCOMPARE(bits(terrain.path), file);
    QCOMPARE(bits(terrain.path + ".stamp"), file);
}
