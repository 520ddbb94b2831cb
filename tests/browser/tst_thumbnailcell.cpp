#include "browser/ThumbnailCell.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QTest>

namespace {

// The cell lies away from the picture's corner, so that an offset from the wrong edge shows.
const QRect Cell(10, 5, 96, 92);
const QColor Background(212, 208, 200);
const QColor Text(Qt::black);

// A fixed font whose widths the rows below rely on: DejaVu Sans at 11 pixels (8 points at 96
// dots per inch), "n" 7 pixels wide and "i" 3.
QFont TestFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

QImage Blank()
{
    QImage image(120, 110, QImage::Format_RGB32);
    image.fill(Background);
    return image;
}

// The painter as the grid leaves it for the cell: its colours and an opaque background.
void Prepare(QPainter &painter)
{
    painter.setFont(TestFont());
    painter.setPen(Text);
    painter.setBackground(Background);
    painter.setBackgroundMode(Qt::OpaqueMode);
}

QImage Thumbnail()
{
    QImage thumbnail(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const int level = (x * 3 + y * 2) % 256;
            thumbnail.setPixel(x, y, qRgb(level, level, level));
        }
    }
    return thumbnail.convertToFormat(QImage::Format_Grayscale8);
}

} // namespace

class TestThumbnailCell : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(QFontInfo(TestFont()).family() == QStringLiteral("DejaVu Sans"),
            "the test font DejaVu Sans is missing (Debian's fonts-dejavu-core)");
    }

    void drawsTheCell_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("thumbnail");
        QTest::addColumn<int>("captionWidth"); // -1 where the exact width does not matter
        QTest::addColumn<bool>("rawMarker");
        QTest::addColumn<QStringList>("lines");

        QTest::newRow("95 pixels wide: one line, from left + 1")
            << "/f/nnnnnnnnnnniiiiii.ter" << true << 95 << false
            << QStringList { "nnnnnnnnnnniiiiii" };
        QTest::newRow("96 pixels wide: two lines, split in the middle")
            << "/f/nnnnnnnnnnnniiii.ter" << true << 96 << false
            << QStringList { "nnnnnnnn", "nnnniiii" };
        QTest::newRow("split after the middle space, counted from the end")
            << "/f/Big Rocky Mountain Range.ter" << true << -1 << false
            << QStringList { "Big Rocky ", "Mountain Range" };
        QTest::newRow("raw heightmap")
            << "/f/hill.raw" << true << -1 << true << QStringList { "hill" };
        QTest::newRow("raw heightmap, extension in capitals")
            << "/f/hill.RAW" << true << -1 << true << QStringList { "hill" };
        QTest::newRow("terrain file")
            << "/f/hill.TER" << true << -1 << false << QStringList { "hill" };
        // shared.asc and shared.bil beside each other are told apart by their extensions.
        QTest::newRow("other heightfield")
            << "/f/hill.tif" << true << -1 << false << QStringList { "hill.tif" };
        QTest::newRow("other heightfield, two lines")
            << "/f/Big Rocky Mountain.asc" << true << -1 << false
            << QStringList { "Big Rocky ", "Mountain.asc" };
        QTest::newRow("thumbnail not made yet")
            << "/f/Big Rocky Mountain Range.raw" << false << -1 << true
            << QStringList { "Big Rocky ", "Mountain Range" };
    }

    // The cell drawn is the one the layout describes, drawn here by hand: the thumbnail at
    // (16, 2), "R" at (4, 2), one line centred 26 pixels above the cell's bottom, or two lines 26
    // and 14 pixels above it, each line centred on its own width.
    void drawsTheCell()
    {
        QFETCH(QString, path);
        QFETCH(bool, thumbnail);
        QFETCH(int, captionWidth);
        QFETCH(bool, rawMarker);
        QFETCH(QStringList, lines);
        const QFontMetrics metrics(TestFont());
        if (captionWidth >= 0)
            QCOMPARE(metrics.horizontalAdvance(lines.join(QString())), captionWidth);

        QImage drawn = Blank();
        {
            QPainter painter(&drawn);
            Prepare(painter);
            DrawThumbnailCell(painter, Cell, path, thumbnail ? Thumbnail() : QImage());
        }

        QImage expected = Blank();
        {
            QPainter painter(&expected);
            Prepare(painter);
            const auto write = [&](int left, int top, const QString &text) {
                painter.drawText(QPoint(left, top + metrics.ascent()), text);
            };
            if (thumbnail)
                painter.drawImage(Cell.left() + 16, Cell.top() + 2, Thumbnail());
            if (rawMarker)
                write(Cell.left() + 4, Cell.top() + 2, QStringLiteral("R"));
            const int bottom = Cell.top() + 92;
            for (int i = 0; i < lines.size(); ++i)
                write(Cell.left() + 48 - metrics.horizontalAdvance(lines[i]) / 2,
                    bottom - 26 + 12 * i, lines[i]);
        }
        QCOMPARE(drawn, expected);
    }
};

QTEST_MAIN(TestThumbnailCell)
#include "tst_thumbnailcell.moc"
