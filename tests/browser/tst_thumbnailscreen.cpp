/*
 * Moves the browser window from a screen of ratio 1 to one of ratio 2 and back, and checks that
 * its thumbnails are remade each time while listing and selection stay. Each move first waits for
 * the form to report the new screen, then for thumbnails of the matching size and ratio.
 */
#include "browser/MainForm.h"

#include "tests/browser/MainFormSandbox.h"
#include "tests/common/BrowserWindow.h"
#include "tests/common/TerrainFolders.h"
#include "tests/common/TwoScreens.h"

#include <QScreen>
#include <QTest>

using namespace fixtures;

namespace {
// Initialised at namespace scope, so it runs before QTEST_MAIN creates the application;
// initTestCase then checks the result.
const bool TwoScreens = UseTwoScreens();
}

// The browser follows its window to a screen of another device pixel ratio.
class TestThumbnailScreen : public QObject, private MainFormSandbox
{
    Q_OBJECT

    static bool ThumbnailsAt(const TfrmMain &form, int side, qreal ratio)
    {
        for (int i = 0; i < form.Files().size(); ++i) {
            const QImage thumbnail = form.Thumbnails().image(i);
            if (thumbnail.size() != QSize(side, side) || thumbnail.devicePixelRatio() != ratio)
                return false;
        }
        // With no files listed the loop checks nothing, and the count alone decides.
        return form.Thumbnails().count() == form.Files().size();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(TwoScreens);
        QCOMPARE(QGuiApplication::screens().size(), 2);
    }
    void init() { startTest(); }
    void cleanup() { endTest(); }

    void redrawsThumbnailsAtTheNewRatio()
    {
        const QString folder = NumberedFolder("three", 3);
        auto form = Open();
        form->move(ScreenAtRatio(1)->geometry().topLeft() + QPoint(50, 50));
        QTRY_COMPARE(form->screen(), ScreenAtRatio(1));
        QVERIFY(ListFolder(*form, folder, 3));
        // Column 1 of row 0, which is file index 1, checked again after the move.
        BrowserGrid(*form)->setCurrentCell(1, 0);
        QVERIFY(ThumbnailsAt(*form, 64, 1));

        form->move(ScreenAtRatio(2)->geometry().topLeft() + QPoint(50, 50));
        QTRY_COMPARE(form->screen(), ScreenAtRatio(2));
        // 64 logical pixels at ratio 2 make 128 device pixels a side.
        QVERIFY(QTest::qWaitFor([&] { return ThumbnailsAt(*form, 128, 2); }));
        // The files stay as listed, and so does the selection.
        QCOMPARE(Names(*form), QStringList({ "t00.ter", "t01.ter", "t02.ter" }));
        QCOMPARE(form->SelectedIndex(), 1);
        // Pixel 127 is the last of 128 in each direction, a corner that a 64-pixel picture does
        // not have.
        QCOMPARE(qRed(form->Thumbnails().image(2).pixel(127, 127)), 30);

        form->move(ScreenAtRatio(1)->geometry().topLeft() + QPoint(50, 50));
        QTRY_COMPARE(form->screen(), ScreenAtRatio(1));
        QVERIFY(QTest::qWaitFor([&] { return ThumbnailsAt(*form, 64, 1); }));
    }
};

QTEST_MAIN(TestThumbnailScreen)
#include "tst_thumbnailscreen.moc"
