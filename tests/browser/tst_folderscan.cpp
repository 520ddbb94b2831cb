#include "browser/FolderScan.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

class TestFolderScan : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    void Write(const QString &name, qint64 size)
    {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(size));
    }

    // The folder as the system writes it, as the folder tree gives it: C:\Temp\x on Windows.
    QString Folder() const { return QDir::toNativeSeparators(dir.path()); }

    QStringList Names(const QStringList &paths)
    {
        QStringList names;
        for (const QString &path : paths) {
            if (!path.startsWith(Folder() + QDir::separator()))
                return { "not in the folder: " + path };
            names << path.mid(Folder().size() + 1);
        }
        return names;
    }

private slots:
    void initTestCase();
    void listing_data();
    void listing();
    void folderPathWithTrailingSlash();
    void unreadableFolders();
    void sortedPosition_data();
    void sortedPosition();
    void sortedPositionKeepsListingOrder_data();
    void sortedPositionKeepsListingOrder();
};

void TestFolderScan::initTestCase()
{
    QVERIFY(dir.isValid());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Write("b.ter", 100);
    Write("A.raw", 66049);
    Write("c.TER", 0);
    Write("D.ter", 0);
    Write("\u00e9a.ter", 0);
    Write("eb.ter", 0);
    Write("hill.raw", 66049);
    Write("hill.ter", 10);
    Write("short.raw", 66048);
    Write("long.raw", 66050);
    Write(".hidden.ter", 10);
    Write("notes.txt", 10);
    Write("x.terrain", 10);
    QVERIFY(QDir(dir.path()).mkdir("old.ter"));
    QVERIFY(QDir(dir.path()).mkdir("folder.raw"));
#ifndef Q_OS_WIN
    // A named pipe of the raw size's name is not a file to read.
    QVERIFY(::mkfifo(QFile::encodeName(dir.filePath("pipe.raw")).constData(), 0600) == 0);
#endif
}

void TestFolderScan::listing_data()
{
    QTest::addColumn<bool>("showRaw");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QStringList>("names");
    // Raw files interleave with the terrains in one order that ignores letter case (D after c),
    // in the C locale too, whose sort keys Qt makes without regard to the collator's case setting.
    // A language's order puts é among the e's; the C locale's, by code point, after z.
    const QString ea = QStringLiteral("\u00e9a.ter");
    const QStringList english { ".hidden.ter", "A.raw", "b.ter", "c.TER", "D.ter", ea, "eb.ter",
        "hill.raw", "hill.ter", "old.ter" };
    const QStringList c { ".hidden.ter", "A.raw", "b.ter", "c.TER", "D.ter", "eb.ter", "hill.raw",
        "hill.ter", "old.ter", ea };
    for (const auto &[locale, all] :
        { std::pair { QLocale(QLocale::English, QLocale::UnitedStates), english },
            std::pair { QLocale::c(), c } }) {
        QStringList terrains = all;
        terrains.removeIf([](const QString &name) { return name.endsWith(".raw"); });
        const QByteArray name = locale.name().toLatin1();
        QTest::addRow("with raw files, %s", name.constData()) << true << locale << all;
        QTest::addRow("without raw files, %s", name.constData()) << false << locale << terrains;
    }
}

void TestFolderScan::listing()
{
    QFETCH(bool, showRaw);
    QFETCH(QLocale, locale);
#ifdef Q_OS_WIN
    // A language's order is the system's own there (CompareStringEx), and wine's is not Windows'.
    if (locale != QLocale::c())
        QSKIP("the order of a language is the system's");
#endif
    const QLocale before;
    QLocale::setDefault(locale);
    const QStringList names = Names(ScanTerrainFolder(Folder(), showRaw));
    QLocale::setDefault(before);
    QTEST(names, "names");
}

void TestFolderScan::folderPathWithTrailingSlash()
{
    const QLocale before;
    QLocale::setDefault(QLocale::c());
    const QStringList paths = ScanTerrainFolder(Folder() + QDir::separator(), false);
    QLocale::setDefault(before);
    QVERIFY(!paths.isEmpty());
    QCOMPARE(paths.first(), Folder() + QDir::separator() + ".hidden.ter");
}

void TestFolderScan::unreadableFolders()
{
    QCOMPARE(ScanTerrainFolder(QString(), true), QStringList());
    QCOMPARE(ScanTerrainFolder(dir.filePath("no such folder"), true), QStringList());
    QCOMPARE(ScanTerrainFolder(dir.filePath("b.ter"), true), QStringList());
}

void TestFolderScan::sortedPosition_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("position");
    QTest::newRow("first") << "/f/0.ter" << 0;
    QTest::newRow("between, case ignored") << "/f/Bb.ter" << 1;
    QTest::newRow("after an equal entry") << "/f/c.TER" << 2;
    QTest::newRow("last") << "/f/z.raw" << 3;
}

void TestFolderScan::sortedPosition()
{
    QFETCH(QString, path);
#ifdef Q_OS_WIN
    if (path.contains(u'0'))
        QSKIP("where digits go is the system's order, and wine's is not Windows'");
#endif
    const QStringList sorted { "/f/a.raw", "/f/c.TER", "/f/D.ter" };
    QTEST(int(SortedPosition(sorted, path)), "position");
}

void TestFolderScan::sortedPositionKeepsListingOrder_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("C") << QLocale::c();
}

// A renamed entry goes back where a new listing would put it: each entry, taken out of the
// listing, is placed at its own index again.
void TestFolderScan::sortedPositionKeepsListingOrder()
{
    QFETCH(QLocale, locale);
    const QLocale before;
    QLocale::setDefault(locale);
    const QStringList listing = ScanTerrainFolder(dir.path(), true);
    QVERIFY(listing.size() > 5);
    for (qsizetype i = 0; i < listing.size(); ++i) {
        QStringList others = listing;
        others.removeAt(i);
        QCOMPARE(SortedPosition(others, listing.at(i)), i);
    }
    QLocale::setDefault(before);
}

QTEST_GUILESS_MAIN(TestFolderScan)
#include "tst_folderscan.moc"
