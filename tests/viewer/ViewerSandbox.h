#pragma once

#include "viewer/ViewerForm.h"

#include "controls/StatusPanels.h"
#include "dialogs/InfoForm.h"
#include "platform/Registry.h"
#include "tests/common/MessageBoxAnswerer.h"
#include "tests/common/SettingsSandbox.h"
#include "tests/common/TerrainFixtures.h"
#include "viewer/PaintBox.h"
#include "viewer/ThinTrackBar.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <functional>
#include <memory>
#include <optional>

// The viewer's tests: the viewer with its information form, its stored options, the terrains it
// is shown, and what it should show for them.

inline const QString SettingsKey = "Software\\Orvanel";

// The stored viewer options; an absent entry is not written at all.
struct StoredOptions
{
    std::optional<int> waterLevel = 0;
    std::optional<bool> relief = true, scaled = true, realtime = true;
};

Q_DECLARE_METATYPE(StoredOptions)

inline void Store(const StoredOptions &options)
{
    TRegistry registry;
    QVERIFY(registry.OpenKey(SettingsKey, true));
    if (options.waterLevel)
        registry.WriteInteger("GlobalWaterLevel", *options.waterLevel);
    if (options.relief)
        registry.WriteBool("ReliefEffect", *options.relief);
    if (options.scaled)
        registry.WriteBool("ScaledWater", *options.scaled);
    if (options.realtime)
        registry.WriteBool("RealTimeWater", *options.realtime);
}

// Grey level of a .ter fixture at image (x, y): the file's first row is drawn at the bottom.
inline int TerLevel(int x, int fileRow)
{
    return (3 * x + 5 * fileRow) % 256;
}

inline QByteArray GradientTer(int points, int heightScale = 500, int baseHeight = -20)
{
    return fixtures::TerrainBytes(
        points, points,
        [](int row, int column) { return fixtures::ElevationOfLevel(TerLevel(column, row)); }, -1,
        heightScale, baseHeight);
}

// A 513 × 513 terrain whose columns alternate between levels 60 and 180.
inline QByteArray StripedTer()
{
    return fixtures::TerrainBytes(513, 513,
        [](int, int column) { return fixtures::ElevationOfLevel(column % 2 ? 180 : 60); });
}

inline QByteArray GradientRaw()
{
    QByteArray bytes(257 * 257, 0);
    for (int row = 0; row < 257; ++row) {
        for (int column = 0; column < 257; ++column)
            bytes[row * 257 + column] = char((column + 7 * row) % 256);
    }
    return bytes;
}

inline QImage Black()
{
    QImage image(257, 257, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

// What the viewer should show, made with the terrain unit's functions.
struct Expected
{
    QImage base = Black(), relief = Black();
    TerrainHeader header {};

    Expected(const QString &path, bool flip = false)
    {
        if (path.endsWith(".ter", Qt::CaseInsensitive))
            DrawTerTerrain(path, header, base);
        else
            DrawRawTerrain(path, header, base, flip);
        ApplyRelief(base, relief, header.HeightScale * 255 / 4096.0f);
    }

    QImage display(bool reliefEffect, bool scaledWater, int level) const
    {
        QImage image = Black();
        ApplyWater(base, reliefEffect ? relief : base, image, scaledWater, level);
        return image;
    }

    QString altitude(int level) const
    {
        const double value = header.BaseHeight + (level - 128) * header.HeightScale / 256.0;
        return QString::number(value, 'f', 3);
    }
};

// Counts the times the preview is painted.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *box)
    {
        box->installEventFilter(this);
        timer.start();
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++count;
            paintedAt << timer.elapsed();
        }
        return false;
    }
    int count = 0;
    QList<qint64> paintedAt; // milliseconds on timer
    QElapsedTimer timer;
};

// Settings and files of their own for the viewer's tests, and a viewer made as the program makes
// it. A test class takes this on and calls its start and end functions from its own init slots.
class ViewerSandbox
{
protected:
    std::unique_ptr<SettingsSandbox> m_settings;
    QTemporaryDir m_files;
    QStringList m_errors;
    std::unique_ptr<MessageBoxAnswerer> m_answerer;
    std::function<bool()> m_flip = [] { return false; };

    struct Fixture
    {
        TfrmInfo info;
        TfrmViewer viewer;
        PaintBox *box() { return viewer.findChild<PaintBox *>("pbxHeightmap"); }
        TThinTrackBar *slider() { return viewer.findChild<TThinTrackBar *>("trkWaterLevel"); }
        QTimer *waterPause() { return viewer.findChild<QTimer *>("tmrWaterPause"); }
        bool checked(const char *item) { return viewer.findChild<QAction *>(item)->isChecked(); }
        QAction *action(const char *name) { return viewer.findChild<QAction *>(name); }
        QString panel(int i)
        {
            return viewer.findChild<StatusPanels *>("sbrCoordinates")->panelText(i);
        }
        QImage shown() { return box()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
        bool showAndWait()
        {
            viewer.show();
            return QTest::qWaitForWindowActive(&viewer);
        }
        void moveTo(QPoint point, Qt::MouseButtons buttons = Qt::NoButton)
        {
            QMouseEvent move(QEvent::MouseMove, point, box()->mapToGlobal(point), Qt::NoButton,
                buttons, Qt::NoModifier);
            QApplication::sendEvent(box(), &move);
        }
        // Whether the target took the wheel; one that does not passes it on to its parents.
        bool wheel(QWidget *target, int delta)
        {
            const QPointF at(target->width() / 2.0, target->height() / 2.0);
            QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
            event.ignore();
            QApplication::sendEvent(target, &event);
            return event.isAccepted();
        }
    };

    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_files.filePath(name);
        if (!fixtures::WriteFile(path, bytes))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    std::unique_ptr<Fixture> make()
    {
        auto fixture = std::make_unique<Fixture>();
        fixture->viewer.SetFlipVerticalSource([this] { return m_flip(); });
        QObject::connect(&fixture->viewer, &TfrmViewer::InformationRequested, &fixture->info,
            [info = &fixture->info](const QString &path) { ShowTerrainInformation(*info, path); });
        return fixture;
    }

    void startTestCase()
    {
        QVERIFY(m_files.isValid());
        m_answerer = std::make_unique<MessageBoxAnswerer>([this](const MessageBoxRequest &request) {
            m_errors << request.title + ": " + request.text;
            return QMessageBox::Ok;
        });
    }

    void startTest()
    {
        // Settings of each test's own, as at a first start.
        m_settings.reset();
        m_settings = std::make_unique<SettingsSandbox>();
        QVERIFY(m_settings->isValid());
        m_errors.clear();
        m_flip = [] { return false; };
        QLocale::setDefault(QLocale::c());
    }

    void endTest() { QLocale::setDefault(QLocale::c()); }
};
