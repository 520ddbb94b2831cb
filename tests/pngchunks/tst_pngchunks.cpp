#include "pngchunks/PngChunks.h"

#include "tests/common/PngFixtures.h"

#include <QBuffer>
#include <QTest>

using namespace pngfixtures;

// A PNG's chunks checked against what the file holds, before a decoder allocates what they claim.
class TestPngChunks : public QObject
{
    Q_OBJECT

private slots:
    void chunksFit_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("fit");
        const QByteArray png = ElevationPng();
        const qsizetype iend = png.size() - 12;
        QTest::newRow("whole") << png << true;
        QTest::newRow("a text chunk claiming 2 GiB") << ClaimingPng() << false;
        QTest::newRow("a text chunk claiming one byte more than follows")
            << ClaimingPng(png, 6) + QByteArray(4, 0) << false;
        QTest::newRow("a text chunk that fits")
            << png.left(33) + ChunkHead(5, "tEXt") + "Title" + "CRC!" + png.mid(33) << true;
        QTest::newRow("a length no chunk may have")
            << png.left(33) + ChunkHead(0x80000000u, "IDAT") + png.mid(41) << false;
        // The decoder reads image data as it comes, and says itself that the file is short.
        QTest::newRow("cut short in its image data") << png.left(iend - 20) << true;
        QTest::newRow("no end chunk") << png.left(iend) << true;
        QTest::newRow("no signature") << png.mid(1) << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void chunksFit()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, fit);
        QBuffer file(&bytes);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(PngChunksFit(file), fit);
    }
};

QTEST_MAIN(TestPngChunks)
#include "tst_pngchunks.moc"
