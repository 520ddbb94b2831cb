#include "controls/StatusPanels.h"
#include "landscape/LandscapeBox.h"
#include "landscape/LandscapeForm.h"
#include "platform/Registry.h"
#include "tests/common/SettingsSandbox.h"
#include "tests/common/TerrainFixtures.h"
#include "tests/landscape/HillTerrain.h"

#include <QAccessible>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <memory>

using namespace fixtures;
using namespace hillterrain;

namespace {

LandscapeView View(double turn, double tilt, double distance, double exaggeration)
{
    LandscapeView view;
    view.turn = turn;
    view.tilt = tilt;
    view.distance = distance;
    view.exaggeration = exaggeration;
    return view;
}

} // namespace

Q_DECLARE_METATYPE(LandscapeView)

// Qt's modified mark "[*]" in a file name, where the system allows a "*" in one.
#ifdef Q_OS_WIN
const QString HillName = QStringLiteral("hill.ter");
#else
const QString HillName = QStringLiteral("hill [*].ter");
#endif

class TestLandscapeWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<SettingsSandbox> settings;
    QTemporaryDir folder;
    QString terrain;

    std::unique_ptr<TfrmLandscape> Shown()
    {
        auto window = std::make_unique<TfrmLandscape>();
        window->ShowTerrain(terrain, true, 0);
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("the window never showed");
        return window;
    }

    static LandscapeBox *Box(TfrmLandscape &window)
    {
        return window.findChild<LandscapeBox *>("pbxLandscape");
    }
    static QString Heights(TfrmLandscape &window)
    {
        return window.findChild<StatusPanels *>("sbrLandscape")->panelText(0);
    }

private slots:
    void init()
    {
        settings = std::make_unique<SettingsSandbox>();
        // The browser makes the settings key at the first start.
        TRegistry registry;
        QVERIFY(registry.OpenKey(OrvanelKey, true));
        registry.CloseKey();
        terrain = folder.filePath(HillName);
        QVERIFY(WriteFile(terrain, HillTerrain()));
    }

    // A resizable window of 640 × 480 that draws at the screen's device pixels, twice as many
    // each way at ratio 2.
    void firstShow()
    {
        auto window = Shown();
        // The title bar shows the name as it is, Qt's modified mark "[*]" and all.
        QCOMPARE(window->windowHandle()->title(), "Terrain Perspective - " + HillName);
        QCOMPARE(window->size(), QSize(640, 480));
        QVERIFY(window->minimumSize() != window->maximumSize());
        QVERIFY(!window->isModal());
        const qreal ratio = qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble();
        QCOMPARE(window->devicePixelRatioF(), ratio);
        QCOMPARE(window->Picture().size(), Box(*window)->size() * ratio);
        QCOMPARE(window->Picture().devicePixelRatio(), ratio);
        QCOMPARE(window->View(), LandscapeView());
        QCOMPARE(Heights(*window), QString("Heights × 1"));
        // A screen reader names the picture and says what it shows of which file.
        QAccessibleInterface *picture = QAccessible::queryAccessibleInterface(Box(*window));
        QCOMPARE(picture->text(QAccessible::Name), QString("Terrain in perspective"));
        QCOMPARE(picture->text(QAccessible::Description),
            QFileInfo(HillName).completeBaseName()
                + ", a Terragen terrain, seen in perspective from the south, lit from the "
                  "north-east");

        // A larger window draws a larger picture.
        window->resize(800, 600);
        QTRY_COMPARE(window->Picture().size(), Box(*window)->size() * ratio);
    }

    // Esc closes the window, which stores its place and size; the next window starts there. The
    // place fits the offscreen screen at either scale (400 × 300 at scale 2): one that does not
    // fit would come back inside it.
    void escClosesAndStoresThePlace()
    {
        QPoint place;
        QSize outer;
        {
            auto window = Shown();
            window->move(40, 30);
            window->resize(300, 200);
            QTRY_COMPARE(window->pos(), QPoint(40, 30));
            outer = window->frameGeometry().size();
            place = window->pos();
            QTest::keyClick(window.get(), Qt::Key_Escape);
            QVERIFY(!window->isVisible());
        }
        TRegistry registry;
        QVERIFY(registry.OpenKey(OrvanelKey, false));
        QCOMPARE(registry.ReadInteger("PerspectiveX"), place.x());
        QCOMPARE(registry.ReadInteger("PerspectiveY"), place.y());
        QCOMPARE(registry.ReadInteger("PerspectiveWidth"), outer.width());
        QCOMPARE(registry.ReadInteger("PerspectiveHeight"), outer.height());
        registry.CloseKey();

        auto again = Shown();
        QCOMPARE(again->pos(), place);
        QCOMPARE(again->frameGeometry().size(), outer);
    }

    void keys_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<LandscapeView>("view");
        QTest::addColumn<QString>("heights");
        QTest::newRow("Left") << Qt::Key_Left << View(345, 30, 1, 1) << "Heights × 1";
        QTest::newRow("Right") << Qt::Key_Right << View(15, 30, 1, 1) << "Heights × 1";
        QTest::newRow("Up") << Qt::Key_Up << View(0, 35, 1, 1) << "Heights × 1";
        QTest::newRow("Down") << Qt::Key_Down << View(0, 25, 1, 1) << "Heights × 1";
        QTest::newRow("Page Up") << Qt::Key_PageUp << View(0, 30, 0.9, 1) << "Heights × 1";
        QTest::newRow("+") << Qt::Key_Plus << View(0, 30, 1, 1.5) << "Heights × 1.5";
        QTest::newRow("-") << Qt::Key_Minus << View(0, 30, 1, 1) << "Heights × 1";
        QTest::newRow("Home") << Qt::Key_Home << View(0, 30, 1, 1) << "Heights × 1";
    }

    // The keys move the view as the mouse does, and each change is drawn.
    void keys()
    {
        QFETCH(Qt::Key, key);
        QFETCH(LandscapeView, view);
        QFETCH(QString, heights);
        auto window = Shown();
        const QImage before = window->Picture();
        QTest::keyClick(window.get(), key);
        QCOMPARE(window->View().turn, view.turn);
        QCOMPARE(window->View().tilt, view.tilt);
        QVERIFY(qFuzzyCompare(window->View().distance, view.distance));
        QCOMPARE(window->View().exaggeration, view.exaggeration);
        QCOMPARE(Heights(*window), heights);
        QCOMPARE(window->Picture() != before, view != LandscapeView());
    }

    // A drag turns and tilts the view, the wheel brings it closer or, with Ctrl, raises the
    // heights; a double-click returns to the first view, the heights kept.
    void mouse()
    {
        auto window = Shown();
        LandscapeBox *box = Box(*window);
        const QPoint from = box->rect().center();
        QTest::mousePress(box, Qt::LeftButton, {}, from);
        QTest::mouseMove(box, from + QPoint(50, -20));
        QTest::mouseRelease(box, Qt::LeftButton, {}, from + QPoint(50, -20));
        QCOMPARE(window->View().turn, 20.0);
        QCOMPARE(window->View().tilt, 36.0);

        QWheelEvent closer(from, box->mapToGlobal(from), {}, { 0, 120 }, Qt::NoButton, {},
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &closer);
        QVERIFY(qFuzzyCompare(window->View().distance, 0.9));
        QWheelEvent higher(from, box->mapToGlobal(from), {}, { 0, 240 }, Qt::NoButton,
            Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &higher);
        QCOMPARE(window->View().exaggeration, 2.0);
        QCOMPARE(Heights(*window), QString("Heights × 2"));

        QTest::mouseDClick(box, Qt::LeftButton, {}, from);
        QCOMPARE(window->View(), View(0, 30, 1, 2));
    }

    // The water follows the viewer's level: raised to the top it covers the hill.
    void waterLevel()
    {
        auto window = Shown();
        const QImage &picture = window->Picture();
        const QPoint hill(picture.width() / 2, picture.height() / 2);
        QVERIFY(IsGrey(picture.pixel(hill)));
        window->SetWaterLevel(255);
        QVERIFY(!IsGrey(window->Picture().pixel(hill)));
        QVERIFY(qBlue(window->Picture().pixel(hill)) > qRed(window->Picture().pixel(hill)));
    }
};

QTEST_MAIN(TestLandscapeWindow)
#include "tst_landscapewindow.moc"
