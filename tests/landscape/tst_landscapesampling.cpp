#include "landscape/TerrainSampling.h"
#include "terrain/TerrainPath.h"
#include "tests/common/TerrainFixtures.h"

#include <QTemporaryDir>
#include <QTest>

using namespace fixtures;

namespace {

// Counts the bytes a drawing asks of the file.
class CountingReader : public PieceReader
{
public:
    explicit CountingReader(const PieceReader &file)
        : m_file(file)
    {
    }
    using PieceReader::readZeroFilled;
    void readZeroFilled(std::span<const FilePiece> pieces) const override
    {
        for (const FilePiece &piece : pieces)
            bytes += piece.size;
        m_file.readZeroFilled(pieces);
    }
    mutable std::int64_t bytes = 0;

private:
    const PieceReader &m_file;
};

} // namespace

class TestLandscapeSampling : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;

    QString Write(const QString &name, const QByteArray &bytes)
    {
        const QString path = folder.filePath(name);
        if (!WriteFile(path, bytes))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    // Every point of a small terrain, north up, in metres: 30 m apart (SCAL), and 30 m times
    // the altitude BaseHeight + elevation × HeightScale / 65536 high.
    void terragenHeightsInMetres()
    {
        const auto elevation
            = [](int fileRow, int column) { return fileRow * 1000 - column * 300; };
        const HeightGrid grid = SampleTerTerrain(
            TerrainPath(Write("small.ter", TerrainBytes(33, 17, elevation, -1, 500, -20))));
        QCOMPARE(grid.columns, 33);
        QCOMPARE(grid.rows, 17);
        QCOMPARE(grid.spacingX, 30.0);
        QCOMPARE(grid.spacingY, 30.0);
        for (const auto &[column, fileRow] :
            { std::pair { 0, 0 }, { 32, 0 }, { 5, 16 }, { 17, 9 } }) {
            const int e = elevation(fileRow, column);
            // The file's first row is the southern edge.
            const std::size_t at = grid.index(column, 16 - fileRow);
            QCOMPARE(grid.heights[at], float(30 * (-20 + e * 500 / 65536.0)));
            QCOMPARE(int(grid.levels[at]), (e + 32768) / 256);
        }
        // The water of a level stands at that level's altitude, as the viewer says it.
        QCOMPARE(grid.waterHeights[0], float(30 * LevelToAltitude(0, -20, 500)));
        QCOMPARE(grid.waterHeights[255], float(30 * LevelToAltitude(255, -20, 500)));
    }

    // A terrain of more points than the grid takes keeps its edges and its extent.
    void largeTerrainsAreSampled()
    {
        const HeightGrid grid = SampleTerTerrain(TerrainPath(
            Write("wide.ter", TerrainBytes(2049, 3, [](int, int column) { return column; }))));
        QCOMPARE(grid.columns, MostGridPoints);
        QCOMPARE(grid.rows, 3);
        QCOMPARE(grid.spacingX * (grid.columns - 1), 30.0 * 2048);
        const float unit = 30 * 500 / 65536.0f;
        QCOMPARE(grid.heights[grid.index(0, 0)], 30 * -20 + 0 * unit);
        QCOMPARE(grid.heights[grid.index(MostGridPoints - 1, 0)], 30 * -20 + 2048 * unit);
    }

    // An 8193² terrain is read only in the rows that the grid takes: about one in eight.
    void largeTerrainsReadOnlyTheirSampledRows()
    {
        const int points = 8193;
        const QString path = folder.filePath("large.ter");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write(TerrainBytes(
                        points, points, [](int, int) { return 0; }, 0))
                > 0);
            // The grid is left as a hole of zeros, which costs no disk.
            QVERIFY(file.resize(80 + qint64(points) * points * 2));
        }
        const TerrainFileReader file(TerrainPath(path));
        const CountingReader counting(file);
        unsigned char block[HeaderBlockSize];
        counting.readZeroFilled(0, reinterpret_cast<char *>(block), HeaderBlockSize);
        TerrainHeader header {};
        const std::int64_t offset = ParseHeaderBlock(block, header);
        counting.bytes = 0;
        const HeightGrid grid = SampleTerGrid(counting, header, TerrainMetresOf(block, header), offset);
        QCOMPARE(grid.rows, MostGridPoints);
        const std::int64_t rowBytes = 2 * points;
        QCOMPARE(counting.bytes, MostGridPoints * rowBytes);
    }

    void rawHeightmaps_data()
    {
        QTest::addColumn<bool>("flip");
        QTest::newRow("flipped: first row north") << true;
        QTest::newRow("first row south") << false;
    }

    // 257 × 257 points one unit apart, each a quarter of its level high (height scale 64, base
    // height 32); the first row at the north edge when flipped, as the viewer draws it.
    void rawHeightmaps()
    {
        QFETCH(bool, flip);
        QByteArray bytes(257 * 257, char(10));
        for (int c = 0; c < 257; ++c)
            bytes[c] = char(c % 256); // the file's first row
        const HeightGrid grid = SampleRawTerrain(TerrainPath(Write("r.raw", bytes)), flip);
        QCOMPARE(grid.columns, 257);
        QCOMPARE(grid.rows, 257);
        QCOMPARE(grid.spacingX, 1.0);
        const int firstRow = flip ? 0 : 256;
        QCOMPARE(int(grid.levels[grid.index(200, firstRow)]), 200);
        QCOMPARE(grid.heights[grid.index(200, firstRow)], 50.0f);
        QCOMPARE(int(grid.levels[grid.index(200, 256 - firstRow)]), 10);
        QCOMPARE(grid.waterHeights[200], 50.0f);
    }

    // A file that cannot be read is the viewer's grey 128: one point at altitude 0; one whose
    // header has no points gives no grid at all.
    void unreadableFiles()
    {
        const HeightGrid missing = SampleTerTerrain(TerrainPath(folder.filePath("missing.ter")));
        QCOMPARE(missing.columns, 1);
        QCOMPARE(missing.rows, 1);
        QCOMPARE(int(missing.levels[0]), 128);
        QCOMPARE(missing.heights[0], 0.0f);
        QVERIFY(SampleTerTerrain(TerrainPath(Write("none.ter", TerrainBytes(0, 5, [](int, int) {
            return 0;
        })))).empty());
    }
};

QTEST_MAIN(TestLandscapeSampling)
#include "tst_landscapesampling.moc"
