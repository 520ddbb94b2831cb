#include "landscape/LandscapeForm.h"

#include "ui_LandscapeForm.h"

#include "controls/OuterBounds.h"
#include "controls/WheelNotches.h"
#include "dialogs/CentreOnScreen.h"
#include "dialogs/MessageBox.h"
#include "dialogs/ReadAside.h"
#include "landscape/LandscapeTerrain.h"
#include "platform/Registry.h"
#include "platform/SettingNames.h"
#include "sources/HeightfieldSource.h"

#include <QAccessibleWidget>
#include <QApplication>

#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>

namespace {

// Degrees per logical pixel dragged, and per arrow key.
constexpr double TurnPerPixel = 0.4;
constexpr double TiltPerPixel = 0.3;
constexpr double TurnPerKey = 15;
constexpr double TiltPerKey = 5;
// A moving view rests once no move has come for this long.
constexpr int StillAfterMs = 150;
constexpr int HeightsPanelWidth = 120;

// The first view of a terrain; the exaggeration stays as the user set it.
LandscapeView FirstView(double exaggeration)
{
    // The defaults of LandscapeView are the first view: turn 0, tilt 30, distance 1.
    LandscapeView view;
    view.exaggeration = exaggeration;
    return view;
}

// A window of its own is a frame to assistive technology, as the browser's is, not a bare
// widget's filler.
QAccessibleInterface *LandscapeWindowFactory(const QString &key, QObject *object)
{
    if (key == QLatin1String("TfrmLandscape"))
        if (auto *window = qobject_cast<QWidget *>(object))
            return new QAccessibleWidget(window, QAccessible::Window);
    return nullptr;
}

void InstallWindowAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(LandscapeWindowFactory);
        return true;
    }();
    (void)installed;
}

QString HeightsText(double exaggeration)
{
    //: The status bar: how many times the heights are exaggerated; %1 is the factor
    return TfrmLandscape::tr("Heights × %1").arg(QLocale().toString(exaggeration));
}

} // namespace

TfrmLandscape::TfrmLandscape(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , ui(std::make_unique<Ui::TfrmLandscape>())
{
    ui->setupUi(this);
    ui->sbrLandscape->addPanel(
        HeightsText(ViewShown.exaggeration), HeightsPanelWidth, StatusPanels::Announced::Yes);
    InstallWindowAccessibility();
    // The words lie over the picture; dragging and the wheel still reach it.
    ui->lblNoSurface->setAttribute(Qt::WA_TransparentForMouseEvents);
    tmrStill.setSingleShot(true);
    tmrStill.setInterval(StillAfterMs);

    connect(ui->pbxLandscape, &LandscapeBox::Paint, this, &TfrmLandscape::pbxLandscapePaint);
    connect(ui->pbxLandscape, &LandscapeBox::Resized, this, &TfrmLandscape::pbxLandscapeResized);
    connect(ui->pbxLandscape, &LandscapeBox::Dragged, this, &TfrmLandscape::pbxLandscapeDragged);
    connect(
        ui->pbxLandscape, &LandscapeBox::DragEnded, this, &TfrmLandscape::pbxLandscapeDragEnded);
    connect(ui->pbxLandscape, &LandscapeBox::Wheel, this, &TfrmLandscape::pbxLandscapeWheel);
    connect(
        ui->pbxLandscape, &LandscapeBox::DoubleClicked, this, &TfrmLandscape::pbxLandscapeDblClick);
    connect(ui->actClose, &QAction::triggered, this, &TfrmLandscape::actCloseClick);
    connect(&tmrStill, &QTimer::timeout, this, &TfrmLandscape::tmrStillTimer);

    FormCreate();
}

// Defined here, where ui_LandscapeForm.h has made Ui::TfrmLandscape a complete type; the
// unique_ptr could not delete it from the header alone.
TfrmLandscape::~TfrmLandscape() = default;

void TfrmLandscape::FormCreate()
{
    // Newer than the other values: without them the window opens at its designed size, centred.
    try {
        TRegistry registry;
        registry.OpenKey(OrvanelKey, false);
        // The X value stands for all four, which FormClose writes together. Placed keeps showEvent
        // from centring the window over the place read here.
        if (registry.ValueExists(SettingName::LandscapeX)) {
            Placed = true;
            auto *bounds = new OuterBounds(*this);
            bounds->setLeft(registry.ReadInteger(SettingName::LandscapeX));
            bounds->setTop(registry.ReadInteger(SettingName::LandscapeY));
            bounds->setWidth(registry.ReadInteger(SettingName::LandscapeWidth));
            bounds->setHeight(registry.ReadInteger(SettingName::LandscapeHeight));
        }
        registry.CloseKey();
    } catch (const ERegistryException &error) {
        ShowErrorBox(QString::fromUtf8(error.what()));
    }
}

void TfrmLandscape::FormClose()
{
    // x() and y() give the corner of the window's frame, so the size is taken from frameGeometry()
    // too and not from the smaller client area. Registry errors pass to closeEvent, which reports
    // them.
    TRegistry registry;
    registry.OpenKey(OrvanelKey, false);
    registry.WriteInteger(SettingName::LandscapeX, x());
    registry.WriteInteger(SettingName::LandscapeY, y());
    registry.WriteInteger(SettingName::LandscapeWidth, frameGeometry().width());
    registry.WriteInteger(SettingName::LandscapeHeight, frameGeometry().height());
    registry.CloseKey();
}

void TfrmLandscape::ShowTerrain(const QString &path, bool flipRaw, int waterLevel)
{
    // A large heightfield may take seconds to sample: it is read aside, while the windows stay
    // drawn. Given up on, the window stays as it was.
    const std::shared_ptr<const HeightfieldSource> source = OpenHeightfieldSource(path, flipRaw);
    const auto grid = std::make_shared<HeightGrid>();
    if (!ReadAside([source, grid] { *grid = source->landscapeGrid(); },
            //: %1 is a file name
            tr("Reading %1").arg(QFileInfo(path).fileName()),
            isVisible() ? this : QApplication::activeWindow()))
        return;
    // "[*]" in a title is Qt's placeholder for the modified mark; doubled it reads as itself.
    //: The window's title; %1 is the file's name
    setWindowTitle(tr("Terrain Perspective - %1")
                       .arg(QFileInfo(path).fileName())
                       .replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")));
    // What a screen reader says of the picture.
    ui->pbxLandscape->setAccessibleName(tr("Terrain in perspective"));
    //: %1 is the file's name, %2 its kind: Terragen terrain, raw heightmap, GeoTIFF heightfield
    ui->pbxLandscape->setAccessibleDescription(
        tr("%1, a %2, seen in perspective from the south, lit from the north-east")
            .arg(source->caption(), source->kindName()));
    const QString noSurface = NoSurfaceText(*grid);
    ui->lblNoSurface->setText(noSurface);
    ui->lblNoSurface->setVisible(!noSurface.isEmpty());
    Renderer = LandscapeRenderer(std::move(*grid));
    Renderer.setWaterLevel(waterLevel);
    Renderer.setScaledWater(ScaledWater);
    tmrStill.stop();
    ViewShown = FirstView(ViewShown.exaggeration);
    show();
    raise();
    activateWindow();
    Redraw(FrameQuality::Full);
}

void TfrmLandscape::SetWaterLevel(int waterLevel)
{
    // A hidden window only stores the level; ShowTerrain draws afresh when it next opens.
    Renderer.setWaterLevel(waterLevel);
    if (isVisible())
        Redraw(FrameQuality::Full);
}

void TfrmLandscape::SetScaledWater(bool scaled)
{
    // Kept in the form as well, because ShowTerrain replaces the renderer and with it the
    // renderer's copy.
    ScaledWater = scaled;
    Renderer.setScaledWater(scaled);
    if (isVisible())
        Redraw(FrameQuality::Full);
}

void TfrmLandscape::ChangeView(const LandscapeView &view, FrameQuality quality)
{
    if (view.exaggeration != ViewShown.exaggeration) {
        ui->sbrLandscape->setPanelText(0, HeightsText(view.exaggeration));
        ui->sbrLandscape->announcePanel(0);
    }
    ViewShown = view;
    Redraw(quality);
    if (quality == FrameQuality::Draft)
        tmrStill.start();
}

void TfrmLandscape::Redraw(FrameQuality quality)
{
    // Drawn at the device pixels the surface covers.
    const qreal ratio = devicePixelRatioF();
    // The product is rounded to whole pixels: 801 logical pixels at a ratio of 1.25 make 1001. The
    // image is allocated anew only when size or ratio differ, so turning the view reuses it.
    const QSize size = ui->pbxLandscape->size() * ratio;
    if (Frame.size() != size || Frame.devicePixelRatio() != ratio) {
        Frame = QImage(size, QImage::Format_RGB32);
        // With the ratio set, drawImage at 0, 0 covers the box's logical size and not a larger
        // area.
        Frame.setDevicePixelRatio(ratio);
    }
    RenderLandscape(Renderer, ViewShown, Frame, quality);
    ui->pbxLandscape->update();
}

void TfrmLandscape::pbxLandscapePaint(QPainter &painter)
{
    painter.drawImage(0, 0, Frame);
}

void TfrmLandscape::pbxLandscapeResized()
{
    if (isVisible())
        ChangeView(ViewShown, FrameQuality::Draft);
}

// Ten pixels to the right add 4° of turn. Ten pixels up arrive as -10, since y grows downwards,
// and add 3° of tilt.
void TfrmLandscape::pbxLandscapeDragged(QPoint by)
{
    // Dragging right turns the terrain's near edge to the right; dragging up raises the camera.
    ChangeView(
        Turned(ViewShown, by.x() * TurnPerPixel, -by.y() * TiltPerPixel), FrameQuality::Draft);
}

void TfrmLandscape::pbxLandscapeDragEnded()
{
    // The full picture is drawn right now, so the pending timeout would only repeat it.
    tmrStill.stop();
    Redraw(FrameQuality::Full);
}

void TfrmLandscape::pbxLandscapeWheel(int angle, Qt::KeyboardModifiers modifiers)
{
    const int notches = Wheel.take(angle);
    if (notches == 0)
        return;
    LandscapeView view = ViewShown;
    if (modifiers & Qt::ControlModifier) {
        // Exaggerated moves one entry of its table per call, so three notches from 1 lead over 1.5
        // and 2 to 3. Closer takes the whole number of steps at once.
        for (int i = 0; i < std::abs(notches); ++i)
            view = Exaggerated(view, notches > 0 ? 1 : -1);
    } else {
        view = Closer(view, notches);
    }
    ChangeView(view, FrameQuality::Draft);
}

void TfrmLandscape::pbxLandscapeDblClick()
{
    ChangeView(FirstView(ViewShown.exaggeration), FrameQuality::Full);
}

void TfrmLandscape::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        return ChangeView(Turned(ViewShown, -TurnPerKey, 0), FrameQuality::Full);
    case Qt::Key_Right:
        return ChangeView(Turned(ViewShown, TurnPerKey, 0), FrameQuality::Full);
    case Qt::Key_Up:
        return ChangeView(Turned(ViewShown, 0, TiltPerKey), FrameQuality::Full);
    case Qt::Key_Down:
        return ChangeView(Turned(ViewShown, 0, -TiltPerKey), FrameQuality::Full);
    case Qt::Key_PageUp:
        return ChangeView(Closer(ViewShown, 1), FrameQuality::Full);
    case Qt::Key_PageDown:
        return ChangeView(Closer(ViewShown, -1), FrameQuality::Full);
    // On many keyboards + is the shifted =, so accepting both spares the user the Shift key.
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        return ChangeView(Exaggerated(ViewShown, 1), FrameQuality::Full);
    case Qt::Key_Minus:
        return ChangeView(Exaggerated(ViewShown, -1), FrameQuality::Full);
    case Qt::Key_Home:
        return pbxLandscapeDblClick();
    default:
        // The base class ignores keys it has no use for, which lets them travel on to the parent.
        QWidget::keyPressEvent(event);
    }
}

void TfrmLandscape::actCloseClick()
{
    // Goes through closeEvent, so the place is saved as with the title bar's button.
    close();
}

void TfrmLandscape::tmrStillTimer()
{
    Redraw(FrameQuality::Full);
}

void TfrmLandscape::showEvent(QShowEvent *event)
{
    // Only the first show without stored settings centres the window; later shows leave it where
    // the user put it.
    if (!Placed) {
        Placed = true;
        CentreOnScreen(*this);
    }
    QWidget::showEvent(event);
}

void TfrmLandscape::closeEvent(QCloseEvent *event)
{
    tmrStill.stop();
    // A failure to save is reported, but the window still closes.
    try {
        FormClose();
    } catch (const ERegistryException &error) {
        ShowErrorBox(QString::fromUtf8(error.what()));
    }
    event->accept();
}
