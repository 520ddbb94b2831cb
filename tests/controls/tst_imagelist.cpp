/*
 * Fills an ImageList with plain images, changes it and compares what is left. Each image is known
 * by its colour, so the order of the list can be read back as a list of colours. The drawing tests
 * paint onto a white canvas and look at its pixels. Indexes on and beyond both ends are tried
 * throughout, and they must leave the list or the canvas as it was.
 */
#include "controls/ImageList.h"

#include <QPainter>
#include <QTest>

namespace {

// The drawing test relies on the 64 by 64 size for the edges it checks.
QImage filled(QColor colour)
{
    QImage image(64, 64, QImage::Format_BGR888);
    image.fill(colour);
    return image;
}

// Reads one pixel of each image, which is enough because filled() gives every pixel the same
// colour.
QList<QColor> colours(const ImageList &list)
{
    QList<QColor> result;
    for (int i = 0; i < list.count(); ++i)
        result.append(list.image(i).pixelColor(0, 0));
    return result;
}

} // namespace

class TestImageList : public QObject
{
    Q_OBJECT

private slots:
    void appendReturnsIndexInOrder();
    void removeKeepsOrder_data();
    void removeKeepsOrder();
    void insertMovesLaterImagesUp_data();
    void insertMovesLaterImagesUp();
    void replaceTakesOnlyItsOwnPlace_data();
    void replaceTakesOnlyItsOwnPlace();
    void clearEmpties();
    void drawPlacesImageAtPoint();
    void drawWithoutImageIsNoOp_data();
    void drawWithoutImageIsNoOp();
};

void TestImageList::appendReturnsIndexInOrder()
{
    ImageList list;
    // The index returned is the count before the call, so the first image gets 0.
    QCOMPARE(list.append(filled(Qt::red)), 0);
    QCOMPARE(list.append(filled(Qt::green)), 1);
    QCOMPARE(list.count(), 2);
    QCOMPARE(colours(list), (QList<QColor> { Qt::red, Qt::green }));
    // An index outside the list gives a null image; 2 is the first one past the end here.
    QVERIFY(list.image(2).isNull());
    QVERIFY(list.image(-1).isNull());
}

void TestImageList::removeKeepsOrder_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QList<QColor>>("expected");
    const QColor r = Qt::red, g = Qt::green, b = Qt::blue, w = Qt::white;
    QTest::newRow("first") << 0 << QList<QColor> { g, b, w };
    QTest::newRow("middle") << 1 << QList<QColor> { r, b, w };
    QTest::newRow("last") << 3 << QList<QColor> { r, g, b };
    // Four images have indexes 0 to 3, so 4 is already outside and nothing is removed.
    QTest::newRow("past the end") << 4 << QList<QColor> { r, g, b, w };
    QTest::newRow("negative") << -1 << QList<QColor> { r, g, b, w };
}

void TestImageList::removeKeepsOrder()
{
    QFETCH(int, index);
    QFETCH(QList<QColor>, expected);
    ImageList list;
    for (QColor colour :
        { QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue), QColor(Qt::white) })
        list.append(filled(colour));
    list.removeAt(index);
    QCOMPARE(colours(list), expected);
}

void TestImageList::insertMovesLaterImagesUp_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QList<QColor>>("expected");
    const QColor r = Qt::red, g = Qt::green, b = Qt::blue, k = Qt::black;
    QTest::newRow("first") << 0 << QList<QColor> { k, r, g, b };
    QTest::newRow("middle") << 2 << QList<QColor> { r, g, k, b };
    // An index equal to the count is valid for an insert and acts as an append: 3 images, new one
    // at 3. Only 4 and above are past the end.
    QTest::newRow("at the end") << 3 << QList<QColor> { r, g, b, k };
    QTest::newRow("past the end") << 4 << QList<QColor> { r, g, b };
    QTest::newRow("negative") << -1 << QList<QColor> { r, g, b };
}

void TestImageList::insertMovesLaterImagesUp()
{
    QFETCH(int, index);
    QFETCH(QList<QColor>, expected);
    ImageList list;
    for (QColor colour : { QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue) })
        list.append(filled(colour));
    // Black is not among the three colours already there, so its place in the result is where the
    // insert put it.
    list.insert(index, filled(Qt::black));
    QCOMPARE(colours(list), expected);
}

void TestImageList::clearEmpties()
{
    ImageList list;
    list.append(filled(Qt::red));
    list.append(filled(Qt::green));
    list.clear();
    QCOMPARE(list.count(), 0);
    // Numbering starts again at 0 once the list is cleared.
    QCOMPARE(list.append(filled(Qt::blue)), 0);
}

void TestImageList::drawPlacesImageAtPoint()
{
    ImageList list;
    list.append(filled(Qt::red));
    list.append(filled(Qt::blue));
    QImage canvas(200, 100, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        // The painter lives in a block of its own so that it has finished with the canvas before
        // the pixels are read.
        QPainter painter(&canvas);
        // Index 1 is the blue image; a draw that ignored the index would leave red.
        list.draw(painter, QPoint(16, 2), 1);
    }
    // At (16, 2) a 64 by 64 image covers x from 16 to 79 and y from 2 to 65. Two opposite corners
    // must be blue, and the pixels just outside each of the four sides must still be white.
    QCOMPARE(canvas.pixelColor(16, 2), QColor(Qt::blue));
    QCOMPARE(canvas.pixelColor(16 + 63, 2 + 63), QColor(Qt::blue));
    QCOMPARE(canvas.pixelColor(15, 2), QColor(Qt::white));
    QCOMPARE(canvas.pixelColor(16, 1), QColor(Qt::white));
    QCOMPARE(canvas.pixelColor(16 + 64, 2), QColor(Qt::white));
    QCOMPARE(canvas.pixelColor(16, 2 + 64), QColor(Qt::white));
}

void TestImageList::drawWithoutImageIsNoOp_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("negative") << -1;
    // With two images the valid indexes are 0 and 1, so the count itself is the first without an
    // image.
    QTest::newRow("count") << 2;
    QTest::newRow("far past the end") << 1000;
}

void TestImageList::drawWithoutImageIsNoOp()
{
    QFETCH(int, index);
    ImageList list;
    list.append(filled(Qt::red));
    list.append(filled(Qt::blue));
    QImage canvas(100, 100, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    // A separate copy taken before the draw, so the comparison covers the whole canvas and not
    // just chosen pixels.
    const QImage before = canvas.copy();
    {
        QPainter painter(&canvas);
        list.draw(painter, QPoint(0, 0), index);
    }
    QCOMPARE(canvas, before);
}

void TestImageList::replaceTakesOnlyItsOwnPlace_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QList<QColor>>("expected");
    const QColor r = Qt::red, g = Qt::green, b = Qt::blue, y = Qt::yellow;
    QTest::newRow("first") << 0 << QList<QColor> { y, g, b };
    QTest::newRow("last") << 2 << QList<QColor> { r, g, y };
    // Unlike an insert, a replace at the count adds nothing: there is no image at 3 to replace.
    QTest::newRow("past the end") << 3 << QList<QColor> { r, g, b };
    QTest::newRow("negative") << -1 << QList<QColor> { r, g, b };
}

void TestImageList::replaceTakesOnlyItsOwnPlace()
{
    QFETCH(int, index);
    QFETCH(QList<QColor>, expected);
    ImageList list;
    for (const QColor colour : { QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue) })
        list.append(filled(colour));
    // The other images keep both their places and their number.
    list.replace(index, filled(Qt::yellow));
    QCOMPARE(colours(list), expected);
}

QTEST_MAIN(TestImageList)
#include "tst_imagelist.moc"
