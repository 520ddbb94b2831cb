#include "tests/common/TwoScreens.h"
#include "tests/viewer/ViewerSandbox.h"

#include <QScreen>

using namespace fixtures;

namespace {
const bool TwoScreens = UseTwoScreens();
}

// The viewer follows its window to a screen of another device pixel ratio.
class TestViewerScreen : public QObject, private ViewerSandbox
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(TwoScreens);
        QCOMPARE(QGuiApplication::screens().size(), 2);
        startTestCase();
    }
    void init() { startTest(); }
    void cleanup() { endTest(); }

    void redrawsAtTheNewRatio()
    {
        Store(StoredOptions { 0, false, false, true });
        auto f = make();
        f->viewer.LoadTerrain(file("Striped.ter", StripedTer()));
        QVERIFY(f->showAndWait());
        f->viewer.move(ScreenAtRatio(1)->geometry().topLeft() + QPoint(50, 50));
        QTRY_COMPARE(f->viewer.screen(), ScreenAtRatio(1));
        const QImage atRatio1 = f->shown();
        QCOMPARE(atRatio1.size(), QSize(257, 257));

        // Stretched, the 257-pixel picture would show every other column twice; drawn again it
        // shows the columns that it skipped.
        f->viewer.move(ScreenAtRatio(2)->geometry().topLeft() + QPoint(50, 50));
        QTRY_COMPARE(f->viewer.screen(), ScreenAtRatio(2));
        const QImage atRatio2 = f->shown();
        QCOMPARE(atRatio2.size(), QSize(514, 514));
        QCOMPARE(qRed(atRatio2.pixel(10, 100)), 60);
        QCOMPARE(qRed(atRatio2.pixel(11, 100)), 180);

        f->viewer.move(ScreenAtRatio(1)->geometry().topLeft() + QPoint(50, 50));
        QTRY_COMPARE(f->viewer.screen(), ScreenAtRatio(1));
        QCOMPARE(f->shown(), atRatio1);
    }
};

QTEST_MAIN(TestViewerScreen)
#include "tst_viewerscreen.moc"
