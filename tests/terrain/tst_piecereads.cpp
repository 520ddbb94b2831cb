/*
 * Checks that reading a list of pieces fills each buffer with the file's bytes at that offset, and
 * with zeros where there is no file. One pattern file is written first; the table then runs each
 * list of pieces twice, once as the kernel allows and once with io_uring refused, and the result
 * is compared byte by byte with the pattern. A last test reads from a file that does not exist.
 */
#include "terrain/PieceReads.h"
#include "terrain/TerrainFile.h"
#include "terrain/TerrainPath.h"
#include "tests/common/WithoutIoUring.h"

#include <QTemporaryDir>
#include <QTest>

#include <linux/io_uring.h>
#include <unistd.h>
#include <vector>

namespace {

using Pieces = QList<QPair<qint64, qint64>>; // offset, size

// Through the ring where the kernel offers one, or with pread alone where it refuses one.
enum class ReadPath { Ring, Pread };

constexpr qint64 FileSize = 400 * 1024;

// A byte pattern that does not repeat at any power of two, so a piece read from the wrong place
// shows.
char ByteAt(qint64 offset)
{
    // Offset times 7 alone would repeat every 256 bytes; the slow term offset / 251 shifts it.
    // Offset 0 gives 0, while offset 256 gives 1792 + 1 = 1793, which is 1 in the low byte.
    return char((offset * 7 + offset / 251) & 0xff);
}

} // namespace

class TestPieceReads : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void piecesHoldTheFileBytes_data();
    void piecesHoldTheFileBytes();
    void unopenedFileReadsAsZeros();

private:
    QTemporaryDir dir;
    QString path;
};

// Writes the pattern file once for the tests that follow. The QFile closes on leaving, which
// flushes its bytes before any test reads them.
void TestPieceReads::initTestCase()
{
    QVERIFY(dir.isValid());
    path = dir.filePath("pieces.ter");
    QByteArray bytes(FileSize, 0);
    for (qint64 i = 0; i < FileSize; ++i)
        bytes[i] = ByteAt(i);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), FileSize);
}

void TestPieceReads::piecesHoldTheFileBytes_data()
{
    QTest::addColumn<ReadPath>("readPath");
    QTest::addColumn<Pieces>("pieces");
    Pieces scattered;
    // 200 pieces of 5 bytes, 1931 bytes apart. The last starts at 199 * 1931 = 384269, so the
    // remainder changes nothing yet; it would keep the pieces inside the file from the 214th on.
    for (int i = 0; i < 200; ++i)
        scattered.append({ (i * 1931) % (FileSize - 5), 5 });
    // Offsets and sizes may overlap, repeat, be empty or pass the end. The piece at FileSize - 10
    // of size 30, for example, must come back as 10 pattern bytes and 20 zeros.
    const QList<QPair<const char *, Pieces>> cases {
        { "one piece", { { 1000, 2050 } } },
        { "two pieces", { { 128, 514 }, { 128 + 16 * 514, 514 } } },
        { "more pieces than one batch", scattered },
        { "overlapping pieces", { { 10, 100 }, { 50, 100 }, { 10, 100 } } },
        { "a piece across the end", { { FileSize - 10, 30 }, { 0, 16 }, { 20, 16 } } },
        { "pieces past the end", { { FileSize, 8 }, { FileSize + 5000, 8 } } },
        { "empty pieces", { { 0, 0 }, { 300, 0 }, { 7, 3 } } },
        { "large pieces", { { 3, 300 * 1024 }, { 0, 2 }, { 100, 90 * 1024 } } },
    };
    // Where the kernel offers no ring, both ways read with pread; here both run.
    for (const auto &[name, pieces] : cases) {
        QTest::addRow("%s, ring", name) << ReadPath::Ring << pieces;
        QTest::addRow("%s, pread", name) << ReadPath::Pread << pieces;
    }
}

void TestPieceReads::piecesHoldTheFileBytes()
{
    QFETCH(ReadPath, readPath);
    QFETCH(Pieces, pieces);
    const TerrainFileReader file(TerrainPath(path));
    QVERIFY(file.isOpen());
    std::vector<QByteArray> buffers;
    std::vector<FilePiece> reads;
    // The buffers start as 0xaa, so a byte left unwritten past the end is not mistaken for a zero.
    // The vector is complete before the next loop takes pointers into its arrays, which must
    // outlive the read.
    for (const auto &[offset, size] : pieces)
        buffers.emplace_back(size, '\xaa');
    for (size_t i = 0; i < buffers.size(); ++i)
        reads.push_back({ pieces[qsizetype(i)].first, buffers[i].data(), buffers[i].size() });
    if (readPath == ReadPath::Ring) {
        file.readZeroFilled(reads);
    } else {
        int setupError = 0;
        // The direct call shows that the refusal is really in force: setupError stays 0 if the
        // kernel grants a ring, and the comparison with ENOSYS then fails. errno is saved at once,
        // before the read can change it.
        QVERIFY(RunWithoutIoUring([&] {
            io_uring_params params {};
            if (syscall(__NR_io_uring_setup, 1, &params) < 0)
                setupError = errno;
            file.readZeroFilled(reads);
        }));
        QCOMPARE(setupError, ENOSYS);
    }
    for (size_t i = 0; i < reads.size(); ++i) {
        for (qint64 j = 0; j < reads[i].size; ++j) {
            const qint64 offset = reads[i].offset + j;
            // Past the end of the file the piece must hold zeros. An empty piece has no byte to
            // check and only has to do no harm to the others.
            const char expected = offset < FileSize ? ByteAt(offset) : '\0';
            if (buffers[i][j] != expected)
                QFAIL(qPrintable(QString("piece %1 differs at file offset %2").arg(i).arg(offset)));
        }
    }
}

// A reader that could not open its file still has to overwrite the buffers in full, so that a
// caller finds zeros and not the earlier 0xaa.
void TestPieceReads::unopenedFileReadsAsZeros()
{
    const TerrainFileReader file(TerrainPath(dir.filePath("missing.ter")));
    QVERIFY(!file.isOpen());
    QByteArray first(100, '\xaa');
    QByteArray second(100, '\xaa');
    const FilePiece reads[] = { { 0, first.data(), 100 }, { 500, second.data(), 100 } };
    file.readZeroFilled(reads);
    QCOMPARE(first, QByteArray(100, '\0'));
    QCOMPARE(second, QByteArray(100, '\0'));
}

QTEST_GUILESS_MAIN(TestPieceReads)
#include "tst_piecereads.moc"
