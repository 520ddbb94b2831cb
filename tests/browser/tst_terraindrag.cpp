#include "browser/TerrainDrag.h"

#include <QMimeData>
#include <QUrl>
#include <QtTest>

class TestTerrainDrag : public QObject
{
    Q_OBJECT

private slots:
    void carriesTheFileAsUrl();
};

void TestTerrainDrag::carriesTheFileAsUrl()
{
    const QString path = QStringLiteral("/home/ann/My Terrains/Big \"Rocky\" #1.ter");
    const auto data = TerrainFileMimeData(path);
    QCOMPARE(data->urls(), QList<QUrl> { QUrl::fromLocalFile(path) });
    QVERIFY(data->hasFormat("text/uri-list"));
    // The list a file manager reads: one percent-encoded file URL per line.
    QCOMPARE(data->data("text/uri-list").trimmed(),
        QByteArray("file:///home/ann/My%20Terrains/Big%20%22Rocky%22%20%231.ter"));
}

QTEST_GUILESS_MAIN(TestTerrainDrag)
#include "tst_terraindrag.moc"
