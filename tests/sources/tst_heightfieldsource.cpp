#include "sources/HeightfieldSource.h"

#include "heightfield/OtherHeightfields.h"
#include "tests/common/TerrainFixtures.h"

#include <QTemporaryDir>
#include <QtTest>

#include <variant>

using namespace fixtures;

// A test column is stored by its metatype, so the functions that make a file's bytes need one.
Q_DECLARE_METATYPE(std::function<QByteArray()>)

namespace {

// A 16-bit greyscale PNG of 3 × 2 points: a heightfield that GDAL reads, written without GDAL.
QByteArray SmallPng()
{
    QImage image(3, 2, QImage::Format_Grayscale16);
    // Levels rise with x + y: the first row holds 0, 1000, 2000 and the second 1000, 2000, 3000.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            reinterpret_cast<quint16 *>(image.scanLine(y))[x] = quint16(1000 * (x + y));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// Each listed file is answered by the source of its kind, chosen by its name alone.
class TestHeightfieldSource : public QObject
{
    Q_OBJECT

private slots:
    // A failure here makes QTest skip the test functions, which have nowhere to write without the
    // folder.
    void initTestCase() { QVERIFY(Folder.isValid()); }

    void answersForItsKind_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::function<QByteArray()>>("bytes");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<bool>("information");
        QTest::addColumn<bool>("terragen");
        QTest::addColumn<bool>("takesLong");
        QTest::addColumn<QSize>("points"); // of Terrain Information; none when empty

        // The std::function type is spelled out because a row's value must have exactly its
        // column's type, which a bare lambda lacks. The bytes are made only when the row runs.
        const std::function<QByteArray()> terrain = [] { return UniformTerrain(100, 9); };
        const std::function<QByteArray()> raw = [] { return UniformRaw(100); };
        QTest::newRow("terrain") << "Hills.ter" << terrain << "Hills"
                                 << "" << true << true << false << QSize(9, 9);
        // The extension counts whatever its case, while the caption keeps the case of the name.
        QTest::newRow("terrain in capitals") << "HILLS.TER" << terrain << "HILLS"
                                             << "" << true << true << false << QSize(9, 9);
        // A row without information has its points left empty, as they are not compared.
        QTest::newRow("raw heightmap") << "Plain.raw" << raw << "Plain"
                                       << "R" << false << false << false << QSize();
        // This row exists only where such files can be read. Its caption keeps the extension,
        // unlike those of the .ter and .raw rows.
        if (OtherHeightfieldsAvailable())
            QTest::newRow("other heightfield") << "dem.png" << std::function(SmallPng) << "dem.png"
                                               << "" << true << false << true << QSize(3, 2);
    }

    void answersForItsKind()
    {
        QFETCH(QString, name);
        QFETCH(std::function<QByteArray()>, bytes);
        QFETCH(QString, caption);
        QFETCH(QString, mark);
        QFETCH(bool, information);
        QFETCH(bool, terragen);
        QFETCH(bool, takesLong);
        QFETCH(QSize, points);

        const QString path = Folder.filePath(name);
        QVERIFY(WriteFile(path, bytes()));
        const auto source = OpenHeightfieldSource(path);
        QCOMPARE(source->path(), path);
        QCOMPARE(source->caption(), caption);
        QCOMPARE(source->mark(), mark);
        QCOMPARE(source->hasInformation(), information);
        QCOMPARE(source->opensInTerragen(), terragen);
        // Terragen is handed any heightfield but a raw heightmap.
        QCOMPARE(source->handedToTerragen(), mark.isEmpty());
        QCOMPARE(source->readsTakeLong(), takesLong);
        QCOMPARE(source->files().value(0), path);

        if (information) {
            const HeightfieldInformation values = source->information();
            const QSize read = std::visit(
                [](const auto &value) {
                    if constexpr (std::is_same_v<std::decay_t<decltype(value)>, TerrainHeader>)
                        return QSize(value.XPts, value.YPts);
                    else
                        return QSize(value.xPoints, value.yPoints);
                },
                values);
            QCOMPARE(read, points);
        }

        // Every kind draws the same file into the viewer's picture and the perspective's grid.
        QImage base(257, 257, QImage::Format_RGB32);
        base.fill(Qt::black);
        const auto drawn = source->drawPicture(base);
        QVERIFY(drawn);
        QVERIFY(base.pixel(128, 128) != qRgb(0, 0, 0) || takesLong);
        QVERIFY(!drawn->waterText(0).isEmpty());
        QVERIFY(!source->landscapeGrid().empty());
        QCOMPARE(source->thumbnail(1).size(), QSize(64, 64));
    }

    // A raw heightmap's first row is the southern edge, unless Flip Vertical asks for the
    // northern: the picture turns upside down.
    void rawFlipsOnlyWhenAsked()
    {
        QByteArray bytes = UniformRaw(0);
        bytes.fill(char(200), 257); // the file's first row
        const QString path = Folder.filePath(QStringLiteral("Edge.raw"));
        QVERIFY(WriteFile(path, bytes));
        // Opens the file afresh with the given flip and reads column 10 of picture row y. The
        // level 200 of the first file row belongs on row 256, the bottom, without flip and on row
        // 0 with it.
        const auto rowLevel = [&](bool flip, int y) {
            QImage base(257, 257, QImage::Format_RGB32);
            OpenHeightfieldSource(path, flip)->drawPicture(base);
            return qRed(base.pixel(10, y));
        };
        QCOMPARE(rowLevel(false, 256), 200);
        QCOMPARE(rowLevel(false, 0), 0);
        QCOMPARE(rowLevel(true, 0), 200);
        QCOMPARE(rowLevel(true, 256), 0);
    }

    // A rename never replaces a file that has the new name, whatever the kind.
    void renameNeverReplaces()
    {
        const QString from = Folder.filePath(QStringLiteral("Mine.ter"));
        const QString taken = Folder.filePath(QStringLiteral("Theirs.ter"));
        QVERIFY(WriteFile(from, UniformTerrain(10)));
        QVERIFY(WriteFile(taken, UniformTerrain(20)));
        // The refused rename must leave both files alone: the level 20 bytes are compared next,
        // and the second rename needs Mine.ter still in place.
        QVERIFY(!OpenHeightfieldSource(from)->rename(taken));
        QCOMPARE(ReadAll(taken), UniformTerrain(20));
        QVERIFY(OpenHeightfieldSource(from)->rename(Folder.filePath(QStringLiteral("New.ter"))));
        QVERIFY(!QFile::exists(from));
    }

private:
    // Deleted with its files when the test object goes.
    QTemporaryDir Folder;
};

QTEST_MAIN(TestHeightfieldSource)
#include "tst_heightfieldsource.moc"
