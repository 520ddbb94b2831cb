#include "browser/MainForm.h"
#include "controls/OuterBounds.h"
#include "dialogs/InfoForm.h"
#include "landscape/LandscapeForm.h"
#include "platform/Registry.h"
#include "platform/SettingNames.h"
#include "tests/common/SettingsSandbox.h"
#include "tests/common/TerrainFixtures.h"

#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <memory>

using namespace fixtures;

namespace {

// The four values that hold a window's outer bounds.
struct BoundsNames
{
    QString x, y, width, height;
};

const BoundsNames BrowserBounds { SettingName::X, SettingName::Y, SettingName::Width,
    SettingName::Height };
const BoundsNames LandscapeBounds { SettingName::LandscapeX, SettingName::LandscapeY,
    SettingName::LandscapeWidth, SettingName::LandscapeHeight };

QRect StoredBounds(const BoundsNames &names)
{
    TRegistry registry;
    registry.OpenKey(OrvanelKey, false);
    return QRect(registry.ReadInteger(names.x), registry.ReadInteger(names.y),
        registry.ReadInteger(names.width), registry.ReadInteger(names.height));
}

void StoreBounds(const BoundsNames &names, const QRect &bounds)
{
    TRegistry registry;
    registry.OpenKey(OrvanelKey, false);
    registry.WriteInteger(names.x, bounds.x());
    registry.WriteInteger(names.y, bounds.y());
    registry.WriteInteger(names.width, bounds.width());
    registry.WriteInteger(names.height, bounds.height());
}

QRect ScreenArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Bounds inside the screen's area, by fractions of it: the tests run on screens of any size.
QRect Within(double left, double top, double width, double height)
{
    const QRect area = ScreenArea();
    return QRect(area.x() + int(left * area.width()), area.y() + int(top * area.height()),
        int(width * area.width()), int(height * area.height()));
}

// Until the window system has framed a shown window, Qt reports its frame as the client area.
bool Framed(const QWidget &window)
{
    return window.windowHandle() && !window.windowHandle()->frameMargins().isNull();
}

} // namespace

Q_DECLARE_METATYPE(BoundsNames)

// The browser and the landscape window placed by their outer bounds on a real desktop (a window
// manager under X11, the Windows platform itself): what a close stores the next start gives back,
// start after start, and bounds that no longer fit the screen come back inside it. The dialogs
// are centred by their frames from their first showing on.
class TestWindowPlaces : public QObject
{
    Q_OBJECT

    std::unique_ptr<SettingsSandbox> settings;
    QTemporaryDir folder;
    QString terrain;

    // One start of the window whose bounds the names hold: made as the program makes it at start,
    // shown, and left once it stands where it will stay.
    std::unique_ptr<QWidget> Start(const BoundsNames &names)
    {
        std::unique_ptr<QWidget> window;
        if (names.x == BrowserBounds.x) {
            window = std::make_unique<TfrmMain>();
            window->show();
        } else {
            auto landscape = std::make_unique<TfrmLandscape>();
            landscape->ShowTerrain(terrain, true, 0);
            window = std::move(landscape);
        }
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("the window never showed");
        return window;
    }

    // Starts the window with the stored bounds and checks that it opens at the expected ones,
    // then closes it as the user does, which stores its bounds again.
    void StartAt(const BoundsNames &names, const QRect &expected)
    {
        auto window = Start(names);
        QTRY_VERIFY(Framed(*window));
        QTRY_COMPARE(window->frameGeometry(), expected);
        window->close();
    }

    // Ten starts and closes in a row, each opening at the expected bounds and storing them again.
    void TenStartsAt(const BoundsNames &names, const QRect &expected)
    {
        for (int start = 1; start <= 10; ++start) {
            StartAt(names, expected);
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(StoredBounds(names), expected);
        }
    }

private slots:
    void init()
    {
        settings = std::make_unique<SettingsSandbox>();
        QVERIFY(settings->isValid());
        terrain = folder.filePath("hill.ter");
        QVERIFY(WriteFile(terrain, UniformTerrain(120, 33)));
        // A later start's settings, on a folder of the test's own.
        TRegistry registry;
        QVERIFY(registry.OpenKey(OrvanelKey, true));
        registry.WriteString(SettingName::LastDir, folder.path());
        registry.WriteBool(SettingName::ShowRaw, true);
        registry.WriteBool(SettingName::FlipVert, true);
        registry.WriteInteger(SettingName::TreeWidth, 150);
        registry.CloseKey();
        StoreBounds(BrowserBounds, Within(0.33, 0.31, 0.44, 0.42));
        StoreBounds(LandscapeBounds, Within(0.2, 0.2, 0.4, 0.4));
    }
    void cleanup() { settings.reset(); }

    void tenStartsKeepTheStoredBounds_data()
    {
        QTest::addColumn<BoundsNames>("names");
        QTest::addColumn<QRect>("stored");
        QTest::newRow("browser") << BrowserBounds << Within(0.33, 0.31, 0.44, 0.42);
        QTest::newRow("browser at the screen's corner") << BrowserBounds << Within(0, 0, 0.4, 0.4);
        QTest::newRow("landscape") << LandscapeBounds << Within(0.6, 0.55, 0.375, 0.415);
    }
    void tenStartsKeepTheStoredBounds()
    {
        QFETCH(BoundsNames, names);
        QFETCH(QRect, stored);
        StoreBounds(names, stored);
        TenStartsAt(names, stored);
    }

    // The bounds stored at a maximised close come back as a normal window with those bounds,
    // inside the screen, and stay so.
    void startsAfterAMaximisedClose_data()
    {
        QTest::addColumn<BoundsNames>("names");
        QTest::newRow("browser") << BrowserBounds;
        QTest::newRow("landscape") << LandscapeBounds;
    }
    void startsAfterAMaximisedClose()
    {
        QFETCH(BoundsNames, names);
        {
            auto window = Start(names);
            QTRY_VERIFY(Framed(*window));
            window->setWindowState(Qt::WindowMaximized);
            QTRY_VERIFY(window->frameGeometry().width() > ScreenArea().width() / 2
                && window->frameGeometry().height() > ScreenArea().height() / 2);
            window->close();
        }
        const QRect maximised = StoredBounds(names);
        const QRect expected = FitIntoArea(maximised, ScreenArea());
        QVERIFY(ScreenArea().contains(expected));
        TenStartsAt(names, expected);
    }

    // Stored at another display scale or on a larger monitor: moved, then shrunk, into the screen.
    void boundsBeyondTheScreenComeInside_data()
    {
        QTest::addColumn<BoundsNames>("names");
        QTest::addColumn<QRect>("stored");
        const QRect area = ScreenArea();
        QTest::newRow("browser larger than the screen")
            << BrowserBounds
            << QRect(area.x() + 2, area.y() + 3, area.width() + 4, area.height() + 67);
        QTest::newRow("landscape mostly off the screen")
            << LandscapeBounds << QRect(area.right() - 40, area.bottom() - 30, 640, 480);
        QTest::newRow("browser above the screen")
            << BrowserBounds
            << QRect(area.x() - 1, area.y() - 20, area.width() / 2, area.height() / 2);
    }
    void boundsBeyondTheScreenComeInside()
    {
        QFETCH(BoundsNames, names);
        QFETCH(QRect, stored);
        StoreBounds(names, stored);
        const QRect expected = FitIntoArea(stored, ScreenArea());
        QVERIFY(expected != stored && ScreenArea().contains(expected));
        StartAt(names, expected);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(StoredBounds(names), expected);
        StartAt(names, expected);
    }

    // Centred by its frame at its first showing, and at the same place at the next.
    void dialogCentredFromItsFirstShowing()
    {
        auto main = Start(BrowserBounds);
        QTRY_VERIFY(Framed(*main));
        TfrmInfo info(main.get());
        info.SetHeader({});
        info.SetFileName(terrain);
        QPoint first;
        for (int showing = 1; showing <= 2; ++showing) {
            info.show();
            QVERIFY(QTest::qWaitForWindowExposed(&info));
            QTRY_VERIFY(Framed(info));
            const QPoint offCentre = info.frameGeometry().center() - ScreenArea().center();
            QTRY_VERIFY2(std::abs(offCentre.x()) <= 1 && std::abs(offCentre.y()) <= 1,
                qPrintable(QStringLiteral("frame %1, %2 from the centre")
                               .arg(offCentre.x())
                               .arg(offCentre.y())));
            if (showing == 1)
                first = info.frameGeometry().topLeft();
            QCOMPARE(info.frameGeometry().topLeft(), first);
            info.hide();
        }
    }
};

QTEST_MAIN(TestWindowPlaces)
#include "tst_windowplaces.moc"
