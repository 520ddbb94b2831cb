/*
 * Checks the functions that keep a list of file paths and a list of thumbnails in step when an
 * entry is removed or renamed, and the one that finds the next file to load. The thumbnails belong
 * to the first files of the list, in the same order, so their count also marks how far loading has
 * got. Each case is written as strings of letters, which the helpers turn into paths and images
 * before the call and back into letters after it.
 */
#include "browser/EntryList.h"

#include <QLocale>
#include <QTest>

namespace {

// Entries /f/b.ter, /f/d.ter, ... and thumbnails that each carry their file's letter in their one
// pixel, so that a thumbnail shows whose picture it is. A thumbnail made during a move is '+'.
QStringList Files(const QString &letters)
{
    QStringList files;
    for (QChar letter : letters)
        files << QStringLiteral("/f/%1.ter").arg(letter);
    return files;
}

QImage Picture(QChar letter)
{
    QImage image(1, 1, QImage::Format_Grayscale8);
    // The fill value is the pixel's single grey byte, so a letter's code must not exceed 255; b is
    // stored as 98.
    image.fill(letter.unicode());
    return image;
}

ImageList Thumbnails(const QString &letters)
{
    ImageList thumbnails;
    for (QChar letter : letters)
        thumbnails.append(Picture(letter));
    return thumbnails;
}

QString Letters(const QStringList &files)
{
    QString letters;
    // Index 3 is the letter in /f/b.ter, just after the folder part.
    for (const QString &file : files)
        letters += file.at(3);
    return letters;
}

QString Letters(const ImageList &thumbnails)
{
    QString letters;
    // qGray() of three equal channels gives back the stored byte, so 98 reads as b again.
    for (int i = 0; i < thumbnails.count(); ++i)
        letters += QChar(qGray(thumbnails.image(i).pixel(0, 0)));
    return letters;
}

} // namespace

class TestEntryList : public QObject
{
    Q_OBJECT

private slots:
    // Pins the language once before all tests, so that the expected sort orders do not depend on
    // the machine's own.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void remove_data();
    void remove();
    void move_data();
    void move();
    void nextFileToLoad_data();
    void nextFileToLoad();
};

void TestEntryList::remove_data()
{
    QTest::addColumn<QString>("thumbnails");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("filesAfter");
    QTest::addColumn<QString>("thumbnailsAfter");
    QTest::newRow("with its thumbnail") << "bdf" << 1 << "bfhj"
                                        << "bf";
    QTest::newRow("the last thumbnail") << "bdf" << 2 << "bdhj"
                                        << "bd";
    // Index 3 is h, one past the three thumbnails, so the file goes and no picture does.
    QTest::newRow("not loaded yet") << "bdf" << 3 << "bdfj"
                                    << "bdf";
    QTest::newRow("all loaded") << "bdfhj" << 4 << "bdfh"
                                << "bdfh";
    QTest::newRow("none loaded") << "" << 0 << "dfhj"
                                 << "";
}

void TestEntryList::remove()
{
    QFETCH(QString, thumbnails);
    QFETCH(int, index);
    QStringList files = Files("bdfhj");
    ImageList images = Thumbnails(thumbnails);
    RemoveEntry(files, images, index);
    QTEST(Letters(files), "filesAfter");
    QTEST(Letters(images), "thumbnailsAfter");
}

void TestEntryList::move_data()
{
    QTest::addColumn<QString>("thumbnails");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QString>("filesAfter");
    QTest::addColumn<QString>("thumbnailsAfter");
    // Without b the list is d f h j, where e belongs at index 1; the picture of b moves to index 1
    // too.
    QTest::newRow("forward among the loaded") << "bdf" << 0 << "e"
                                              << "defhj"
                                              << "dbf";
    QTest::newRow("backward among the loaded") << "bdf" << 2 << "a"
                                               << "abdhj"
                                               << "fbd";
    QTest::newRow("case ignored") << "bdf" << 0 << "E"
                                  << "dEfhj"
                                  << "dbf";
    // h becomes c at index 1, in front of loaded pictures. Without a picture there, those of d and
    // f would stand beside the wrong files, so one is made and the count grows to four.
    QTest::newRow("unloaded lands among the loaded: made now") << "bdf" << 3 << "c"
                                                               << "bcdfj"
                                                               << "b+df";
    // With f taken out two pictures remain, and g lands at index 2, exactly their count, so its
    // picture can be appended without leaving a gap.
    QTest::newRow("loaded lands just past the loaded: kept") << "bdf" << 2 << "g"
                                                             << "bdghj"
                                                             << "bdf";
    QTest::newRow("unloaded lands just past the loaded: left to the load") << "bdf" << 3 << "g"
                                                                           << "bdfgj"
                                                                           << "bdf";
    // b goes to index 4 while two pictures remain. Appended, its picture would stand at index 2,
    // beside h, so it is dropped.
    QTest::newRow("loaded lands past the loaded: left to the load") << "bdf" << 0 << "z"
                                                                    << "dfhjz"
                                                                    << "df";
    QTest::newRow("same place") << "bdf" << 1 << "c"
                                << "bcfhj"
                                << "bdf";
    QTest::newRow("all loaded, to the end") << "bdfhj" << 0 << "k"
                                            << "dfhjk"
                                            << "dfhjb";
}

void TestEntryList::move()
{
    QFETCH(QString, thumbnails);
    QFETCH(int, index);
    QFETCH(QString, newName);
    QStringList files = Files("bdfhj");
    ImageList images = Thumbnails(thumbnails);
    QStringList made;
    MoveEntry(
        files, images, index, QStringLiteral("/f/%1.ter").arg(newName), [&](const QString &path) {
            made << path;
            return Picture('+');
        });
    QTEST(Letters(files), "filesAfter");
    QTEST(Letters(images), "thumbnailsAfter");
    // The callback may run only when its picture ends up in the list; a picture made and then
    // thrown away would fail here.
    QCOMPARE(made.isEmpty(), !Letters(images).contains('+'));
}

void TestEntryList::nextFileToLoad_data()
{
    QTest::addColumn<QString>("files");
    QTest::addColumn<QString>("thumbnails");
    QTest::addColumn<int>("next");
    QTest::newRow("none loaded") << "bdf"
                                 << "" << 0;
    // Two pictures cover indexes 0 and 1, so loading goes on at index 2.
    QTest::newRow("some loaded") << "bdf"
                                 << "bd" << 2;
    QTest::newRow("all loaded") << "bdf"
                                << "bdf" << -1;
    QTest::newRow("empty folder") << ""
                                  << "" << -1;
}

void TestEntryList::nextFileToLoad()
{
    QFETCH(QString, files);
    QFETCH(QString, thumbnails);
    QTEST(NextFileToLoad(Files(files), Thumbnails(thumbnails)), "next");
}

QTEST_GUILESS_MAIN(TestEntryList)
#include "tst_entrylist.moc"
