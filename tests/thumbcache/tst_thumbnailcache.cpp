#include "thumbcache/ThumbnailCache.h"

#include "tests/common/PngFixtures.h"
#include "tests/common/SmallFileSystem.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A thumbnail no other file has: its pixels spell its seed.
CachedThumbnail Picture(int seed, int side = 64)
{
    // The seed also enters the range: the minimum is -12.35 times it and the maximum 8848.12 plus
    // it, and an even seed marks the range as exact. Tests can thus tell two stored pictures apart
    // by the minimum alone.
    CachedThumbnail thumbnail;
    thumbnail.image = QImage(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            thumbnail.image.setPixel(x, y, qRgb((x * 7 + seed) & 255, (y * 5) & 255, seed & 255));
    thumbnail.minimum = -12.345678901234567 * seed;
    thumbnail.maximum = 8848.123456789 + seed;
    thumbnail.rangeExact = seed % 2 == 0;
    return thumbnail;
}

// Opening with WriteOnly empties an existing file, so calling this again replaces the content. A
// short write counts as failure, and the file is closed when the function returns.
bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool SetModified(const QString &path, const QDateTime &time)
{
    QFile file(path);
    // setFileTime works on an open file. ReadWrite keeps the content, where WriteOnly would empty
    // it and change the size along with the time.
    return file.open(QIODevice::ReadWrite)
        && file.setFileTime(time, QFileDevice::FileModificationTime);
}

} // namespace

class TestThumbnailCache : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void keyIsTheMd5OfTheFileUri();
    void uriIsEscapedAsGLibEscapesIt_data();
    void uriIsEscapedAsGLibEscapesIt();
    void entriesAreTheUsersAlone();
    void userFolderFollowsTheCacheHome();
    void storedThumbnailIsFoundWithItsRange();
    void changedSourceMisses_data();
    void changedSourceMisses();
    void changedSideFileMisses_data();
    void changedSideFileMisses();
    void sideFileInOtherLettersMisses();
    void damagedEntryIsIgnored_data();
    void damagedEntryIsIgnored();
    void unwritableFolderMeansNoCache();
    void boundDropsTheLeastRecentlyUsed();
    void verdictIsFoundUnderItsStampOnly();
    void fullDiskKeepsNoEmptyEntry();

private:
    // Sources live under src and the cache under its own folder, so entries never mix with the
    // files they describe.
    QString source(const QString &name) const { return m_dir->filePath("src/" + name); }
    // Repeats the cache's layout, one folder per side length and the key as file name: a 128-pixel
    // entry is cache/128/<key>.png. A change of layout in the cache has to be made here too.
    QString entryOf(const QString &path, int side = 64) const
    {
        return QStringLiteral("%1/%2/%3.png")
            .arg(m_dir->filePath("cache"))
            .arg(side)
            .arg(ThumbnailCache::KeyOf(path));
    }

    // Owned by a pointer so that init can swap it for a new folder; destroying the old one deletes
    // its files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Qt Test calls this before every test function and every data row, so no run sees entries left by
// another. The src folder and a 1000-byte dem.tif are there from the start.
void TestThumbnailCache::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkdir("src"));
    QVERIFY(WriteFile(source("dem.tif"), QByteArray(1000, 'x')));
}

// The freedesktop cache's own example: file:///home/jens/photos/me.png.
void TestThumbnailCache::keyIsTheMd5OfTheFileUri()
{
#ifdef Q_OS_WIN
    QSKIP("a Windows path has a drive in its URI");
#else
    QCOMPARE(ThumbnailCache::KeyOf("/home/jens/photos/me.png"),
        QString("c6ee772d9e49320e97ec29a7eb5b1697"));
    // Characters beyond ASCII and spaces are percent-encoded in the URI first.
    QCOMPARE(ThumbnailCache::KeyOf("/tmp/a b/ü.tif"),
        QString::fromLatin1(
            QCryptographicHash::hash("file:///tmp/a%20b/%C3%BC.tif", QCryptographicHash::Md5)
                .toHex()));
#endif
}

// The first row holds the marks that must stay as written, the others those that must be escaped,
// the percent sign included, which becomes %25. Escaping one mark more or less changes the URI and
// so the MD5, and the entry would be looked up under another name.
void TestThumbnailCache::uriIsEscapedAsGLibEscapesIt_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("uri");
    QTest::newRow("kept as written") << "/t/a!$&'()*+,-.:=@_~z.tif"
                                     << "file:///t/a!$&'()*+,-.:=@_~z.tif";
    QTest::newRow("semicolon and brackets") << "/t/dem;v2 [1].tif"
                                            << "file:///t/dem%3Bv2%20%5B1%5D.tif";
    QTest::newRow("marks a URI gives meaning") << "/t/#?%\"<>^`{|}.tif"
                                               << "file:///t/%23%3F%25%22%3C%3E%5E%60%7B%7C%7D.tif";
}

// Other freedesktop programs find a file's thumbnail under the MD5 of the URI GLib makes of its
// path (g_filename_to_uri); a URI escaped otherwise is another key.
void TestThumbnailCache::uriIsEscapedAsGLibEscapesIt()
{
#ifdef Q_OS_WIN
    QSKIP("a Windows path has a drive in its URI");
#else
    QFETCH(QString, path);
    QFETCH(QString, uri);
    QCOMPARE(ThumbnailCache::KeyOf(path),
        QString::fromLatin1(
            QCryptographicHash::hash(uri.toUtf8(), QCryptographicHash::Md5).toHex()));
#endif
}

// The thumbnail standard's rule: the cache shows what the user's files hold, so only the user
// may read it.
void TestThumbnailCache::entriesAreTheUsersAlone()
{
#ifdef Q_OS_WIN
    QSKIP("Windows keeps the cache in the user's own profile");
#else
    const QString path = source("dem.tif");
    const QString folder = m_dir->filePath("cache");
    ThumbnailCache cache(folder);
    // Both kinds of entry are stored so that the folders for pictures and for verdicts both come
    // into being.
    QVERIFY(cache.store(path, StampOfSource(path), Picture(1)));
    QVERIFY(cache.storeVerdict(path, "stamp", true));

    // Qt reports the owner's rights twice, as Owner and as User, the latter being the current
    // user's. The comparison is for the exact set, so any right for the group or others fails it.
    // Folders need the execute right to be entered; the files do not get it.
    const QFile::Permissions folders = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
        | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
    const QFile::Permissions files
        = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    for (const QString &made : { folder, folder + "/64", folder + "/verdicts" })
        QCOMPARE(QFileInfo(made).permissions(), folders);
    QCOMPARE(QFileInfo(entryOf(path)).permissions(), files);
    QCOMPARE(
        QFileInfo(folder + "/verdicts/" + ThumbnailCache::KeyOf(path) + ".verdict").permissions(),
        files);
#endif
}

void TestThumbnailCache::userFolderFollowsTheCacheHome()
{
#ifdef Q_OS_WIN
    QVERIFY(ThumbnailCache::UserFolder().endsWith("/Orvanel/thumbnails"));
    QVERIFY(ThumbnailCache::UserFolder().contains("AppData/Local", Qt::CaseInsensitive));
#else
    // The variable is put back before the comparison, since a failing QCOMPARE returns at once and
    // would leave the changed value to the tests that follow.
    const QByteArray before = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_dir->path()));
    const QString folder = ThumbnailCache::UserFolder();
    qputenv("XDG_CACHE_HOME", before);
    QCOMPARE(folder, m_dir->path() + "/orvanel/thumbnails");
#endif
}

void TestThumbnailCache::storedThumbnailIsFoundWithItsRange()
{
    ThumbnailCache cache(m_dir->filePath("cache"));
    // The stamp is taken once for storing and again for the later lookups, which shows that an
    // untouched file gives an equal stamp each time.
    const SourceStamp stamp = StampOfSource(source("dem.tif"));
    QCOMPARE(stamp.size, 1000);
    QVERIFY(!cache.find(source("dem.tif"), 64, stamp));

    // Two sizes of one file are kept side by side. The picture for 128 is checked after both are
    // stored, so neither may have replaced the other.
    for (const int side : { 64, 128 })
        QVERIFY(cache.store(source("dem.tif"), stamp, Picture(side, side)));
    QVERIFY(QFile::exists(entryOf(source("dem.tif"), 128)));
    for (const int side : { 64, 128 }) {
        const auto found = cache.find(source("dem.tif"), side, StampOfSource(source("dem.tif")));
        QVERIFY(found);
        const CachedThumbnail expected = Picture(side, side);
        // A picture read back from the entry may have another pixel format, and QImage's
        // comparison needs equal formats.
        QCOMPARE(found->image.convertToFormat(QImage::Format_RGB32), expected.image);
        QCOMPARE(found->minimum, expected.minimum);
        QCOMPARE(found->maximum, expected.maximum);
        QCOMPARE(found->rangeExact, expected.rangeExact);
    }
    // Another file of the folder has no entry of its own yet.
    QVERIFY(WriteFile(source("other.tif"), QByteArray(1000, 'x')));
    QVERIFY(!cache.find(source("other.tif"), 64, StampOfSource(source("other.tif"))));
}

// Each row changes one property the stamp has to notice. The last row asks for the stamp of a file
// that is gone, which must not match the stored one either.
void TestThumbnailCache::changedSourceMisses_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("modification time") << "time";
    QTest::newRow("size, same time") << "size";
    QTest::newRow("its .aux.xml") << "aux";
    QTest::newRow("removed") << "removed";
}

void TestThumbnailCache::changedSourceMisses()
{
    QFETCH(QString, change);
    const QString path = source("dem.tif");
    const QDateTime time = QDateTime::fromSecsSinceEpoch(1700000000);
    // A fixed time is set before the stamp is taken, so the changes below can differ from it by
    // exactly one second or not at all.
    QVERIFY(SetModified(path, time));
    ThumbnailCache cache(m_dir->filePath("cache"));
    QVERIFY(cache.store(path, StampOfSource(path), Picture(1)));
    QVERIFY(cache.find(path, 64, StampOfSource(path)));

    if (change == "time") {
        QVERIFY(SetModified(path, time.addSecs(1)));
    } else if (change == "size") {
        QVERIFY(WriteFile(path, QByteArray(1001, 'x')));
        // Writing the extra byte also moved the time. Setting it back leaves the size, 1001
        // instead of 1000, as the one difference.
        QVERIFY(SetModified(path, time));
    } else if (change == "aux") {
        // The source keeps its size and time here; the new file beside it alone has to change the
        // stamp.
        QVERIFY(WriteFile(path + ".aux.xml", "<PAMDataset/>"));
    } else {
        QVERIFY(QFile::remove(path));
    }
    QVERIFY(!cache.find(path, 64, StampOfSource(path)));
}

// The column found tells whether the stored picture must survive the change. Side files share the
// source's name up to the first dot, with case ignored, so DEM.STX belongs to dem.bil. A file
// named dem2.bil merely begins with the same letters and other.tfw belongs to something else, so
// changing them must leave the entry valid.
void TestThumbnailCache::changedSideFileMisses_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("found");
    QTest::newRow("the header's byte order mended") << "dem.hdr"
                                                    << "edit" << false;
    QTest::newRow("the world file copied back with an older time") << "dem.blw"
                                                                   << "older" << false;
    QTest::newRow("the projection removed") << "dem.prj"
                                            << "remove" << false;
    QTest::newRow("GDAL's statistics added") << "dem.bil.aux.xml"
                                             << "add" << false;
    QTest::newRow("ESRI's statistics added, in capitals") << "DEM.STX"
                                                          << "add" << false;
    QTest::newRow("a heightfield whose name starts alike") << "dem2.bil"
                                                           << "edit" << true;
    QTest::newRow("another heightfield's world file") << "other.tfw"
                                                      << "edit" << true;
}

// A .bil is read through its .hdr, placed by its .blw and .prj: a picture of it is stale when any
// of them changed, and only then.
void TestThumbnailCache::changedSideFileMisses()
{
    QFETCH(QString, file);
    QFETCH(QString, change);
    QFETCH(bool, found);
    const QDateTime time = QDateTime::fromSecsSinceEpoch(1700000000);
    // The files get one common time. The two that do not belong to dem.bil exist from the start
    // too, so the rows about them test an edit and not a new file.
    for (const char *name :
        { "dem.bil", "dem.hdr", "dem.blw", "dem.prj", "dem2.bil", "other.tfw" }) {
        QVERIFY(WriteFile(source(name), QByteArray("BYTEORDER I\n") + name));
        QVERIFY(SetModified(source(name), time));
    }
    const QString path = source("dem.bil");
    ThumbnailCache cache(m_dir->filePath("cache"));
    QVERIFY(cache.store(path, StampOfSource(path), Picture(1)));
    QVERIFY(cache.find(path, 64, StampOfSource(path)));

    const QString changed = source(file);
    // The new text has the same length as the old, M in place of I, so the size does not give the
    // edit away; the time, one second later, does.
    if (change == "edit") {
        QVERIFY(WriteFile(changed, QByteArray("BYTEORDER M\n") + file.toUtf8()));
        QVERIFY(SetModified(changed, time.addSecs(1)));
    } else if (change == "older") {
        // The new time is three days before the old one. A check for side files newer than the
        // entry would pass this over, so the times have to be compared for equality.
        QVERIFY(WriteFile(changed, "-30.0\n"));
        QVERIFY(SetModified(changed, time.addDays(-3)));
    } else if (change == "remove") {
        QVERIFY(QFile::remove(changed));
    } else {
        QVERIFY(WriteFile(changed, "<PAMDataset/>"));
    }
    QCOMPARE(bool(cache.find(path, 64, StampOfSource(path))), found);
}

// Names beyond ASCII are matched as text, in any letter case: HÖHE.PRJ places höhe.bil.
void TestThumbnailCache::sideFileInOtherLettersMisses()
{
    const QDateTime time = QDateTime::fromSecsSinceEpoch(1700000000);
    for (const QString &name :
        { QStringLiteral("höhe.bil"), QStringLiteral("HÖHE.PRJ"), QStringLiteral("höhen.prj") }) {
        QVERIFY(WriteFile(source(name), "BYTEORDER I\n"));
        QVERIFY(SetModified(source(name), time));
    }
    const QString path = source(QStringLiteral("höhe.bil"));
    ThumbnailCache cache(m_dir->filePath("cache"));
    QVERIFY(cache.store(path, StampOfSource(path), Picture(1)));

    // Another heightfield's projection, whose name only starts alike, leaves the picture be.
    QVERIFY(SetModified(source(QStringLiteral("höhen.prj")), time.addSecs(1)));
    QVERIFY(cache.find(path, 64, StampOfSource(path)));
    QVERIFY(SetModified(source(QStringLiteral("HÖHE.PRJ")), time.addSecs(1)));
    QVERIFY(!cache.find(path, 64, StampOfSource(path)));
}

// Each row spoils a stored entry in one way. The lookup must then answer as if there were no
// entry, neither returning a wrong picture nor failing.
void TestThumbnailCache::damagedEntryIsIgnored_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("cut short") << "cut";
    QTest::newRow("not a picture") << "garbage";
    QTest::newRow("no range") << "norange";
    QTest::newRow("another file's") << "uri";
    QTest::newRow("other pixel size") << "side";
    // Decoded, its text would cost 2 GiB (the sanitizer build bounds any one allocation).
    QTest::newRow("a chunk claiming 2 GiB") << "claims";
}

void TestThumbnailCache::damagedEntryIsIgnored()
{
    QFETCH(QString, damage);
    const QString path = source("dem.tif");
    // The source is not touched during the test and this one stamp is used throughout, so a miss
    // can come from nothing but the entry.
    const SourceStamp stamp = StampOfSource(path);
    ThumbnailCache cache(m_dir->filePath("cache"));
    QVERIFY(cache.store(path, stamp, Picture(3)));
    const QString entry = entryOf(path);
    QFile file(entry);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The entry's own bytes are kept as raw material: the cut and the garbage take their length
    // from them, and ClaimingPng builds its file from them.
    const QByteArray whole = file.readAll();
    file.close();

    if (damage == "cut") {
        QVERIFY(QFile::resize(entry, whole.size() / 2));
    } else if (damage == "garbage") {
        QVERIFY(WriteFile(entry, QByteArray(whole.size(), '\x5a')));
    } else if (damage == "claims") {
        QVERIFY(WriteFile(entry, pngfixtures::ClaimingPng(whole)));
    } else {
        // These three stay valid PNG files. The entry is loaded, one property is changed and it is
        // saved again, so the cache has to check the texts and the side length, not just whether
        // the picture decodes.
        QImage image(entry);
        QVERIFY(!image.isNull());
        QImage rewritten = image;
        if (damage == "norange")
            rewritten.setText("Orvanel::Maximum", QString());
        // The entry records the URI of its source. With another file's URI in it, the right file
        // name and stamp are not enough for a hit.
        if (damage == "uri")
            rewritten.setText("Thumb::URI", "file:///elsewhere/dem.tif");
        // A picture of side 32 now lies where one of side 64 is expected.
        if (damage == "side")
            rewritten = rewritten.scaled(32, 32);
        QVERIFY(rewritten.save(entry, "png"));
    }
    QVERIFY(!cache.find(path, 64, stamp));
    // The next store mends it.
    QVERIFY(cache.store(path, stamp, Picture(4)));
    // Seed 4 gives a minimum of -49.38 and seed 3 gave -37.04, so this also shows that the new
    // entry came back and not the damaged one repaired.
    QCOMPARE(cache.find(path, 64, stamp)->minimum, Picture(4).minimum);
}

// A cache folder under a plain file can never be made, whoever runs the test.
void TestThumbnailCache::unwritableFolderMeansNoCache()
{
    QVERIFY(WriteFile(m_dir->filePath("plain"), "not a folder"));
    ThumbnailCache cache(m_dir->filePath("plain/thumbnails"));
    const QString path = source("dem.tif");
    // Failure is reported by the return value, and the lookup after it simply misses, so a caller
    // can go on without a cache.
    QVERIFY(!cache.store(path, StampOfSource(path), Picture(5)));
    QVERIFY(!cache.find(path, 64, StampOfSource(path)));
    ThumbnailCache unnamed({});
    QVERIFY(!unnamed.store(path, StampOfSource(path), Picture(5)));
}

// Entries are dropped least recently used first, a lookup counting as a use, until the cache
// fits its bound again.
void TestThumbnailCache::boundDropsTheLeastRecentlyUsed()
{
    const QString probe = source("probe.tif");
    QVERIFY(WriteFile(probe, "p"));
    // The bound is in bytes and the size of a PNG is hard to foresee, so one entry is stored in a
    // separate cache and measured. The test uses the same picture throughout to keep the entries
    // close to that size.
    qint64 entryBytes = 0;
    {
        ThumbnailCache measure(m_dir->filePath("measure"));
        QVERIFY(measure.store(probe, StampOfSource(probe), Picture(0)));
        entryBytes
            = QFileInfo(m_dir->filePath("measure/64/" + ThumbnailCache::KeyOf(probe) + ".png"))
                  .size();
        QVERIFY(entryBytes > 0);
    }
    // Room for four entries and a little more.
    ThumbnailCache cache(m_dir->filePath("cache"), entryBytes * 4 + entryBytes / 2);
    QStringList paths;
    const QDateTime old = QDateTime::fromSecsSinceEpoch(1600000000);
    for (int i = 0; i < 4; ++i) {
        paths << source(QString("f%1.tif").arg(i));
        QVERIFY(WriteFile(paths.last(), "p"));
        QVERIFY(cache.store(paths.last(), StampOfSource(paths.last()), Picture(0)));
        // Stored in this order, a minute apart.
        QVERIFY(SetModified(entryOf(paths.last()), old.addSecs(60 * i)));
    }
    // f0 is used again, so f1 is now the least recently used.
    QVERIFY(cache.find(paths[0], 64, StampOfSource(paths[0])));

    paths << source("f4.tif");
    QVERIFY(WriteFile(paths.last(), "p"));
    QVERIFY(cache.store(paths.last(), StampOfSource(paths.last()), Picture(0)));
    QVERIFY(cache.find(paths[0], 64, StampOfSource(paths[0])));
    // The file itself is checked, because a lookup that misses would not show that the space was
    // given back.
    QVERIFY(!QFile::exists(entryOf(paths[1])));
    QVERIFY(cache.find(paths[4], 64, StampOfSource(paths[4])));
    // The remaining files are added up from the disk, so the check does not depend on the cache's
    // own count.
    qint64 total = 0;
    for (const QFileInfo &info : QDir(m_dir->filePath("cache/64")).entryInfoList(QDir::Files))
        total += info.size();
    QVERIFY(total <= entryBytes * 4 + entryBytes / 2);
}

// A scan's verdict comes back for the same file under the same stamp, and for nothing else: not
// under another stamp, not for another file, not from a damaged entry.
void TestThumbnailCache::verdictIsFoundUnderItsStampOnly()
{
    ThumbnailCache cache(m_dir->filePath("cache"));
    const QString dem = source("dem.tif");
    // The answer is an optional bool: empty means the file has to be scanned, which is different
    // from a stored verdict of false.
    QVERIFY(!cache.findVerdict(dem, "stamp 1").has_value());
    QVERIFY(cache.storeVerdict(dem, "stamp 1", true));
    QCOMPARE(cache.findVerdict(dem, "stamp 1"), std::optional<bool>(true));
    QVERIFY(!cache.findVerdict(dem, "stamp 2").has_value());
    QVERIFY(!cache.findVerdict(source("other.tif"), "stamp 1").has_value());
    // A file has one verdict entry, so storing under a new stamp replaces the old one. That is why
    // stamp 1 is no longer found two checks below.
    QVERIFY(cache.storeVerdict(dem, "stamp 2", false));
    QCOMPARE(cache.findVerdict(dem, "stamp 2"), std::optional<bool>(false));
    QVERIFY(!cache.findVerdict(dem, "stamp 1").has_value());

    const QString entry
        = m_dir->filePath("cache/verdicts/" + ThumbnailCache::KeyOf(dem) + ".verdict");
    QVERIFY(QFileInfo::exists(entry));
    QFile damaged(entry);
    // ReadWrite keeps the content, so just the last byte is replaced. The length stays the same,
    // and the entry has to be refused for what it says.
    QVERIFY(damaged.open(QIODevice::ReadWrite));
    QVERIFY(damaged.seek(damaged.size() - 1));
    QVERIFY(damaged.write("7") == 1);
    damaged.close();
    QVERIFY(!cache.findVerdict(dem, "stamp 2").has_value());
}

// On a full disk a store fails, and leaves no entry behind that is not whole: every entry file
// there is is found again, at every room from none to a few pages.
void TestThumbnailCache::fullDiskKeepsNoEmptyEntry()
{
    for (qint64 room = 0; room <= 4 * 4096; room += 4096) {
        const SmallFileSystem disk(400);
        if (!disk.mounted())
            QSKIP(qPrintable(disk.whyNot()));
        const QString cacheFolder = disk.filePath("cache");
        QVERIFY(QDir().mkpath(cacheFolder + "/64") && QDir().mkpath(cacheFolder + "/verdicts"));
        QVERIFY(disk.fillLeaving(room));
        ThumbnailCache cache(cacheFolder);
        QStringList sources;
        for (int i = 0; i < 6; ++i) {
            const QString dem = source(QStringLiteral("full%1.tif").arg(i));
            sources << dem;
            cache.store(dem, StampOfSource(dem), Picture(i));
            cache.storeVerdict(dem, "stamp", i % 2 == 0);
        }
        for (const QString &dem : std::as_const(sources)) {
            const QString key = ThumbnailCache::KeyOf(dem);
            if (QFileInfo::exists(cacheFolder + "/64/" + key + ".png"))
                QVERIFY2(cache.find(dem, 64, StampOfSource(dem)).has_value(),
                    qPrintable(QStringLiteral("a cut thumbnail with %1 bytes of room").arg(room)));
            if (QFileInfo::exists(cacheFolder + "/verdicts/" + key + ".verdict"))
                QVERIFY2(cache.findVerdict(dem, "stamp").has_value(),
                    qPrintable(QStringLiteral("a cut verdict with %1 bytes of room").arg(room)));
        }
    }
}

QTEST_MAIN(TestThumbnailCache)
#include "tst_thumbnailcache.moc"
