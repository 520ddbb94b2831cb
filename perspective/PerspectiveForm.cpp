/*
 * A window that shows one terrain in perspective and lets the mouse and keyboard move the view.
 * Input becomes a new PerspectiveView, ChangeView stores it in ViewShown, and Redraw renders it
 * into Frame; painting only copies Frame to the box. Continuous moves draw drafts and restart a
 * timer, whose end brings the full-quality frame. The window's place is read while it is
 * constructed and written when it closes, and Placed tells showEvent whether it still has to be
 * centred.
 */
#include "perspective/PerspectiveForm.h"

#include "ui_PerspectiveForm.h"

#include "controls/OuterSize.h"
#include "dialogs/CentreOnScreen.h"
#include "dialogs/MessageBox.h"
#include "perspective/PerspectiveTerrain.h"
#include "platform/Registry.h"
#include "platform/SettingNames.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>

namespace {

constexpr int WheelNotch = 120; // QWheelEvent::angleDelta of one notch
// Degrees per logical pixel dragged, and per arrow key.
constexpr double TurnPerPixel = 0.4;
constexpr double TiltPerPixel = 0.3;
constexpr double TurnPerKey = 15;
constexpr double TiltPerKey = 5;
// A moving view rests once no move has come for this long.
constexpr int StillAfterMs = 150;
constexpr int HeightsPanelWidth = 120;

// The first view of a terrain; the exaggeration stays as the user set it.
PerspectiveView FirstView(double exaggeration)
{
    PerspectiveView view;
    view.exaggeration = exaggeration;
    return view;
}

QString HeightsText(double exaggeration)
{
    return QStringLiteral("Heights × %1").arg(QLocale().toString(exaggeration));
}

} // namespace

TfrmPerspective::TfrmPerspective(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , ui(std::make_unique<Ui::TfrmPerspective>())
{
    ui->setupUi(this);
    // ChangeView rewrites this text as panel 0.
    ui->sbrPerspective->addPanel(HeightsText(ViewShown.exaggeration), HeightsPanelWidth);
    // Starting a running timer begins its wait again, so a stream of drafts puts off the full
    // frame until the moves stop.
    tmrStill.setSingleShot(true);
    tmrStill.setInterval(StillAfterMs);

    connect(
        ui->pbxPerspective, &PerspectiveBox::Paint, this, &TfrmPerspective::pbxPerspectivePaint);
    connect(ui->pbxPerspective, &PerspectiveBox::Resized, this,
        &TfrmPerspective::pbxPerspectiveResized);
    connect(ui->pbxPerspective, &PerspectiveBox::Dragged, this,
        &TfrmPerspective::pbxPerspectiveDragged);
    connect(ui->pbxPerspective, &PerspectiveBox::DragEnded, this,
        &TfrmPerspective::pbxPerspectiveDragEnded);
    connect(
        ui->pbxPerspective, &PerspectiveBox::Wheel, this, &TfrmPerspective::pbxPerspectiveWheel);
    connect(ui->pbxPerspective, &PerspectiveBox::DoubleClicked, this,
        &TfrmPerspective::pbxPerspectiveDblClick);
    connect(ui->actClose, &QAction::triggered, this, &TfrmPerspective::actCloseClick);
    connect(&tmrStill, &QTimer::timeout, this, &TfrmPerspective::tmrStillTimer);

    // Comes after setupUi, so that a stored size replaces the designed one.
    FormCreate();
}

// Defined here, where the generated form class is complete and can be deleted.
TfrmPerspective::~TfrmPerspective() = default;

void TfrmPerspective::FormCreate()
{
    // Newer than the other values: without them the window opens at its designed size, centred.
    try {
        TRegistry registry;
        registry.OpenKey(OrvanelKey, false);
        // This one value stands for all four, which FormClose writes together.
        if (registry.ValueExists(SettingName::PerspectiveX)) {
            // Keeps showEvent from centring the window over the stored position.
            Placed = true;
            // FormClose stores the size with the window frame, whereas resize() would take it
            // without.
            auto *outerSize = new OuterSize(*this);
            move(registry.ReadInteger(SettingName::PerspectiveX),
                registry.ReadInteger(SettingName::PerspectiveY));
            outerSize->setWidth(registry.ReadInteger(SettingName::PerspectiveWidth));
            outerSize->setHeight(registry.ReadInteger(SettingName::PerspectiveHeight));
        }
        registry.CloseKey();
    } catch (const ERegistryException &error) {
        // Runs inside the constructor: an exception let out of here would leave no window at all.
        ShowErrorBox(QString::fromUtf8(error.what()));
    }
}

// Registry errors pass to closeEvent, which reports them.
void TfrmPerspective::FormClose()
{
    TRegistry registry;
    registry.OpenKey(OrvanelKey, false);
    // x() and y() include the window frame, as move() expects in FormCreate.
    registry.WriteInteger(SettingName::PerspectiveX, x());
    registry.WriteInteger(SettingName::PerspectiveY, y());
    registry.WriteInteger(SettingName::PerspectiveWidth, frameGeometry().width());
    registry.WriteInteger(SettingName::PerspectiveHeight, frameGeometry().height());
    registry.CloseKey();
}

void TfrmPerspective::ShowTerrain(const QString &path, bool flipRaw, int waterLevel)
{
    // "[*]" in a title is Qt's placeholder for the modified mark; doubled it reads as itself.
    setWindowTitle(QStringLiteral("Terrain Perspective - %1")
                       .arg(QFileInfo(path).fileName())
                       .replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")));
    Renderer = PerspectiveRenderer(LoadPerspectiveGrid(path, flipRaw));
    // The renderer was just replaced, so it has to be given the level again.
    Renderer.setWaterLevel(waterLevel);
    // A rest still pending from the previous terrain would only draw an extra frame.
    tmrStill.stop();
    // The exaggeration carries over, so the status panel's text still holds.
    ViewShown = FirstView(ViewShown.exaggeration);
    // Shown before drawing, because Redraw takes its size and pixel ratio from the widgets as they
    // stand on the screen.
    show();
    raise();
    activateWindow();
    Redraw(FrameQuality::Full);
}

// While the window is hidden only the renderer takes the level; ShowTerrain draws when the window
// is next used.
void TfrmPerspective::SetWaterLevel(int waterLevel)
{
    Renderer.setWaterLevel(waterLevel);
    if (isVisible())
        Redraw(FrameQuality::Full);
}

// The one way for input to change the view, so the panel text, ViewShown and the picture stay in
// step. A draft also starts the wait for the full frame.
void TfrmPerspective::ChangeView(const PerspectiveView &view, FrameQuality quality)
{
    // Compared before ViewShown is overwritten, and the text is set only when the factor changes.
    if (view.exaggeration != ViewShown.exaggeration)
        ui->sbrPerspective->setPanelText(0, HeightsText(view.exaggeration));
    ViewShown = view;
    Redraw(quality);
    if (quality == FrameQuality::Draft)
        tmrStill.start();
}

void TfrmPerspective::Redraw(FrameQuality quality)
{
    // Drawn at the device pixels the surface covers.
    const qreal ratio = devicePixelRatioF();
    // A box of 800 × 600 at ratio 1.5 needs 1200 × 900 pixels.
    const QSize size = ui->pbxPerspective->size() * ratio;
    // The image is reused while it fits. The ratio is compared as well, since the same pixel size
    // can belong to another ratio.
    if (Frame.size() != size || Frame.devicePixelRatio() != ratio) {
        Frame = QImage(size, QImage::Format_RGB32);
        Frame.setDevicePixelRatio(ratio);
    }
    RenderPerspective(Renderer, ViewShown, Frame, quality);
    // Only asks for a repaint; pbxPerspectivePaint copies the frame when Qt gets to it.
    ui->pbxPerspective->update();
}

void TfrmPerspective::pbxPerspectivePaint(QPainter &painter)
{
    // The frame carries its pixel ratio, so it is drawn at the box's logical size without scaling
    // by hand.
    painter.drawImage(0, 0, Frame);
}

void TfrmPerspective::pbxPerspectiveResized()
{
    // Layout can resize the box before the window is shown; ShowTerrain draws then. The view is
    // unchanged here, but ChangeView also starts the timer that ends a run of drafts.
    if (isVisible())
        ChangeView(ViewShown, FrameQuality::Draft);
}

// Each movement is added to the current view: 50 pixels to the right turn it by 20°, and 10 pixels
// up add 3° of tilt.
void TfrmPerspective::pbxPerspectiveDragged(QPoint by)
{
    // Dragging right turns the terrain's near edge to the right; dragging up raises the camera.
    ChangeView(
        Turned(ViewShown, by.x() * TurnPerPixel, -by.y() * TiltPerPixel), FrameQuality::Draft);
}

void TfrmPerspective::pbxPerspectiveDragEnded()
{
    // The full frame is drawn now, so the timer need not draw it again.
    tmrStill.stop();
    Redraw(FrameQuality::Full);
}

void TfrmPerspective::pbxPerspectiveWheel(int angle, Qt::KeyboardModifiers modifiers)
{
    // Fine-grained wheels send parts of a notch; whole notches count.
    WheelRemainder += angle;
    // Division drops the fraction and the remainder keeps its sign, so both directions add up
    // alike. Three events of 50 give no notch, no notch, then one with 30 left over.
    const int notches = WheelRemainder / WheelNotch;
    WheelRemainder -= notches * WheelNotch;
    if (notches == 0)
        return;
    // Changed as a copy, so several notches cost one redraw.
    PerspectiveView view = ViewShown;
    // With Ctrl the wheel changes the heights instead of the distance.
    if (modifiers & Qt::ControlModifier) {
        for (int i = 0; i < std::abs(notches); ++i)
            view = Exaggerated(view, notches > 0 ? 1 : -1);
    } else {
        view = Closer(view, notches);
    }
    ChangeView(view, FrameQuality::Draft);
}

// The Home key comes here too.
void TfrmPerspective::pbxPerspectiveDblClick()
{
    ChangeView(FirstView(ViewShown.exaggeration), FrameQuality::Full);
}

void TfrmPerspective::keyPressEvent(QKeyEvent *event)
{
    // A key press is a single step, so it draws at full quality at once and needs no timer.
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
    case Qt::Key_Plus:
    // On many keyboards plus is Shift with this key, so it works without Shift as well.
    case Qt::Key_Equal:
        return ChangeView(Exaggerated(ViewShown, 1), FrameQuality::Full);
    case Qt::Key_Minus:
        return ChangeView(Exaggerated(ViewShown, -1), FrameQuality::Full);
    case Qt::Key_Home:
        return pbxPerspectiveDblClick();
    default:
        QWidget::keyPressEvent(event);
    }
}

void TfrmPerspective::actCloseClick()
{
    // Goes through closeEvent, so the window's place is saved on this way out too.
    close();
}

void TfrmPerspective::tmrStillTimer()
{
    Redraw(FrameQuality::Full);
}

void TfrmPerspective::showEvent(QShowEvent *event)
{
    // Only the first showing without a stored place centres the window; later ones leave it where
    // the user put it.
    if (!Placed) {
        Placed = true;
        CentreOnScreen(*this);
    }
    QWidget::showEvent(event);
}

void TfrmPerspective::closeEvent(QCloseEvent *event)
{
    // Keeps a pending rest from drawing into a closed window.
    tmrStill.stop();
    try {
        FormClose();
    } catch (const ERegistryException &error) {
        // Failing to save the place is reported, but the window still closes.
        ShowErrorBox(QString::fromUtf8(error.what()));
    }
    event->accept();
}
