#include "viewer/ViewerForm.h"

#include "ui_ViewerForm.h"

#include "dialogs/CentreOnScreen.h"
#include "dialogs/MessageBox.h"
#include "dialogs/NumberText.h"
#include "dialogs/ReadAside.h"
#include "platform/Registry.h"
#include "platform/SystemPaths.h"
#include "terrain/TerrainData.h"
#include "viewer/PaintBoxAccessible.h"
#include "viewer/ViewerReadout.h"

#include <QApplication>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace {

enum Panel { XPanel, YPanel, ZPanel, WaterPanel };
// They fill the client area's designed width, 297.
constexpr std::array<int, 4> DesignedPanelWidths { 50, 50, 60, 137 };

} // namespace

TfrmViewer::TfrmViewer(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TfrmViewer>())
{
    ui->setupUi(this);
    ui->lytWindow->setMenuBar(ui->mmuMain);
    ui->sbrCoordinates->addPanel(XReadout(QStringLiteral("0")), DesignedPanelWidths[XPanel]);
    ui->sbrCoordinates->addPanel(YReadout(QStringLiteral("0")), DesignedPanelWidths[YPanel]);
    // In the user's numbers from the start: "0,000" in German.
    ui->sbrCoordinates->addPanel(ZReadout(AltitudeText(0)), DesignedPanelWidths[ZPanel]);
    ui->sbrCoordinates->addPanel(
        WaterLevelReadout(AltitudeText(0)), DesignedPanelWidths[WaterPanel]);
    ui->sbrMapPosition->addPanel(QString(), ui->clientArea->width());
    // A fixed border with the system menu and close box, but no minimise or maximise box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Named, as the window's other components are.
    tmrWaterPause.setParent(this);
    tmrWaterPause.setObjectName(QStringLiteral("tmrWaterPause"));
    tmrWaterPause.setInterval(100);
    // Never early: the picture waits until the slider has rested a full 100 ms.
    tmrWaterPause.setTimerType(Qt::PreciseTimer);
    // A screen reader reads the water's altitude as the slider moves, to the status bar's three
    // decimals, rather than the bare position.
    ui->trkWaterLevel->SetValueMeaning(
        [this](int position) {
            return std::round(double(Drawn->waterAltitude(position)) * 1000) / 1000;
        },
        0.001);
    // Wheel notches over the slider move the water as they do over the rest of the window.
    ui->trkWaterLevel->installEventFilter(this);

    connect(ui->trkWaterLevel, &QSlider::valueChanged, this, &TfrmViewer::trkWaterLevelChange);
    connect(ui->pbxHeightmap, &PaintBox::MouseMove, this, &TfrmViewer::pbxHeightmapMouseMove);
    connect(ui->pbxHeightmap, &PaintBox::CursorMove, this, &TfrmViewer::pbxHeightmapCursorMove);
    connect(ui->pbxHeightmap, &PaintBox::Paint, this, &TfrmViewer::pbxHeightmapPaint);
    connect(ui->mmiReliefEffect, &QAction::triggered, this, &TfrmViewer::mmiReliefEffectClick);
    connect(ui->mmiScaledWater, &QAction::triggered, this, &TfrmViewer::mmiScaledWaterClick);
    connect(ui->mmiRealtimeWater, &QAction::triggered, this, &TfrmViewer::mmiRealtimeWaterClick);
    connect(ui->mmiLandscape, &QAction::triggered, this, &TfrmViewer::mmiLandscapeClick);
    connect(ui->mmiInfo, &QAction::triggered, this, &TfrmViewer::mmiInfoClick);
    connect(ui->mmiSaveAsTerrain, &QAction::triggered, this, &TfrmViewer::mmiSaveAsTerrainClick);
    connect(ui->mmiClose, &QAction::triggered, this, &TfrmViewer::mmiCloseClick);
    connect(&tmrWaterPause, &QTimer::timeout, this, &TfrmViewer::tmrWaterPauseTimer);

    FormCreate();
}

TfrmViewer::~TfrmViewer() = default;

void TfrmViewer::FormCreate()
{
    // Qt paints every widget double-buffered, the status bar included.
    MakePictures(devicePixelRatioF());

    // Setting the position redraws with the designed options when the stored level is not 0; the
    // window is not shown yet, so nothing of it is seen. A failed read leaves the later values at
    // their designed states.
    ViewerSettings settings = Settings();
    QString failure;
    try {
        TRegistry registry;
        registry.OpenKey(OrvanelKey, false);
        ReadViewerSettings(registry, settings);
        registry.CloseKey();
    } catch (const ERegistryException &error) {
        failure = QString::fromUtf8(error.what());
    }
    ui->trkWaterLevel->setValue(settings.waterLevel);
    ui->mmiReliefEffect->setChecked(settings.reliefEffect);
    ui->mmiScaledWater->setChecked(settings.scaledWater);
    ui->mmiRealtimeWater->setChecked(settings.realTimeWater);
    if (!failure.isEmpty())
        ShowErrorBox(failure);
}

ViewerSettings TfrmViewer::Settings() const
{
    return { ui->trkWaterLevel->value(), ui->mmiReliefEffect->isChecked(),
        ui->mmiScaledWater->isChecked(), ui->mmiRealtimeWater->isChecked() };
}

void TfrmViewer::WriteSettings(TRegistry &registry) const
{
    WriteViewerSettings(registry, Settings());
}

void TfrmViewer::MakePictures(qreal ratio)
{
    // Drawn at the device pixels the preview covers, and shown at 257 × 257 logical pixels.
    const int side = DevicePixels(PreviewSide, ratio);
    for (QImage *image : { &BaseImage, &ReliefImage, &DisplayImage }) {
        *image = QImage(side, side, QImage::Format_RGB32);
        image->setDevicePixelRatio(ratio);
        image->fill(Qt::black);
    }
}

bool TfrmViewer::LoadTerrain(const QString &path)
{
    TerrainPath = path;
    Flipped = FlipVertical && FlipVertical();
    // "[*]" in a title is Qt's placeholder for the modified mark; doubled it reads as itself.
    setWindowTitle(ViewerCaption(path).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")));
    Source = OpenHeightfieldSource(path, Flipped);
    ui->mmiInfo->setEnabled(Source->hasInformation());
    // What a screen reader says of the picture.
    //: %1 is the file's name, %2 its kind: Terragen terrain, raw heightmap, GeoTIFF heightfield
    ui->pbxHeightmap->setAccessibleDescription(
        tr("%1, a %2, seen from above in grey, higher ground lighter, with relief "
           "shading and water")
            .arg(Source->caption(), Source->kindName()));
    return DrawPictures();
}

void TfrmViewer::ViewTerrain(const QString &path)
{
    if (LoadTerrain(path))
        exec();
}

bool TfrmViewer::DrawPictures()
{
    // Taken before the read: a change made meanwhile draws the picture again before a save.
    DrawnStamp = StampOfSource(TerrainPath);
    if (Source->readsTakeLong()) {
        if (!DrawAside())
            return false;
    } else {
        Drawn = Source->drawPicture(BaseImage);
    }
    FitPanels();
    ui->sbrCoordinates->setPanelText(WaterPanel, WaterText());
    if (const std::optional<PointerReadout> opening = Drawn->openingReadout())
        ShowReadout(*opening);
    ui->sbrMapPosition->setVisible(Drawn->placedOnMap());
    // The only place the relief filter runs: later changes only recompose the display image.
    ApplyRelief(BaseImage, ReliefImage, Drawn->reliefStrength());
    RedrawPreview();
    return true;
}

bool TfrmViewer::DrawAside()
{
    // A large file may take seconds to decode: it is read aside, into a picture of the read's
    // own, while the windows behind stay drawn. A read given up on keeps it to itself.
    struct Read
    {
        QImage base;
        std::unique_ptr<DrawnHeightfield> drawn;
    };
    auto read = std::make_shared<Read>();
    read->base = BaseImage.copy();
    QWidget *shown = isVisible() ? this : QApplication::activeWindow();
    if (!ReadAside([read, source = Source] { read->drawn = source->drawPicture(read->base); },
            //: %1 is a file name
            tr("Reading %1").arg(FileNamePart(TerrainPath)), shown))
        return false;
    BaseImage = read->base;
    Drawn = std::move(read->drawn);
    return true;
}

void TfrmViewer::FollowScreen()
{
    const qreal ratio = devicePixelRatioF();
    if (ratio == BaseImage.devicePixelRatio())
        return;
    MakePictures(ratio);
    // Before the first load there is nothing to draw but black.
    // Giving up on the read closes the window, as Esc does.
    if (!TerrainPath.isEmpty() && !DrawPictures())
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

void TfrmViewer::SetFlipVerticalSource(std::function<bool()> flipVertical)
{
    FlipVertical = std::move(flipVertical);
}

int TfrmViewer::WaterLevelPosition() const
{
    return ui->trkWaterLevel->value();
}

bool TfrmViewer::ScaledWaterChecked() const
{
    return ui->mmiScaledWater->isChecked();
}

void TfrmViewer::RedrawPreview()
{
    const QImage &shade = ui->mmiReliefEffect->isChecked() ? ReliefImage : BaseImage;
    ApplyWater(BaseImage, shade, DisplayImage, ui->mmiScaledWater->isChecked(),
        std::abs(ui->trkWaterLevel->value()));
    ui->pbxHeightmap->repaint();
}

QString TfrmViewer::WaterText() const
{
    return Drawn->waterText(ui->trkWaterLevel->value());
}

void TfrmViewer::FitPanels()
{
    // The widest texts this file can give: its point counts, its lowest and highest altitudes.
    const std::array<QStringList, 4> widest = Drawn->widestTexts();
    std::array<int, 4> needed {};
    for (int panel = XPanel; panel <= WaterPanel; ++panel)
        for (const QString &text : widest[size_t(panel)])
            needed[size_t(panel)]
                = std::max(needed[size_t(panel)], ui->sbrCoordinates->widthFor(text));
    const std::array<int, 4> widths = FitPanelWidths(DesignedPanelWidths, needed);
    int clientWidth = 0;
    for (int panel = XPanel; panel <= WaterPanel; ++panel) {
        ui->sbrCoordinates->setPanelWidth(panel, widths[size_t(panel)]);
        clientWidth += widths[size_t(panel)];
    }
    // Wider only where a text would not fit otherwise.
    ui->clientArea->setFixedWidth(clientWidth);
    ui->bvlMenu->resize(clientWidth, ui->bvlMenu->height());
    ui->sbrCoordinates->resize(clientWidth, ui->sbrCoordinates->height());
    ui->sbrMapPosition->setPanelWidth(0, clientWidth);
}

void TfrmViewer::trkWaterLevelChange()
{
    ui->sbrCoordinates->setPanelText(WaterPanel, WaterText());
    // The landscape shows the same water, at once.
    emit WaterLevelChanged(std::abs(ui->trkWaterLevel->value()));
    if (ui->mmiRealtimeWater->isChecked()) {
        RedrawPreview();
    } else {
        // Every change within the pause starts it again: a burst of changes costs one redraw.
        tmrWaterPause.stop();
        tmrWaterPause.start();
    }
}

void TfrmViewer::tmrWaterPauseTimer()
{
    tmrWaterPause.stop();
    RedrawPreview();
}

// The menu items are checkable actions: Qt has inverted the check mark before they trigger.
void TfrmViewer::mmiReliefEffectClick()
{
    RedrawPreview();
}

void TfrmViewer::mmiScaledWaterClick()
{
    emit ScaledWaterChanged(ui->mmiScaledWater->isChecked());
    RedrawPreview();
}

void TfrmViewer::mmiRealtimeWaterClick()
{
    // Drops a pending delayed redraw; the picture waits for the next change.
    tmrWaterPause.stop();
}

void TfrmViewer::mmiLandscapeClick()
{
    if (!TerrainPath.isEmpty())
        emit LandscapeRequested(TerrainPath, Flipped, std::abs(ui->trkWaterLevel->value()));
}

void TfrmViewer::mmiInfoClick()
{
    // The dialog reads the header afresh; the viewer's own stays as it is.
    emit InformationRequested(TerrainPath);
}

void TfrmViewer::mmiSaveAsTerrainClick()
{
    if (TerrainPath.isEmpty())
        return;
    // A file replaced since it was drawn is shown as it is now before it is saved, so that what
    // is saved is what the viewer shows. Giving up on the read saves nothing.
    if (StampOfSource(TerrainPath) != DrawnStamp && !DrawPictures())
        return;
    emit SaveAsTerrainRequested(TerrainPath, Flipped);
}

void TfrmViewer::mmiCloseClick()
{
    close();
}

void TfrmViewer::pbxHeightmapMouseMove(QPoint position)
{
    ShowReadout(Drawn->readout(position, BaseImage));
}

void TfrmViewer::pbxHeightmapCursorMove(QPoint position, bool moved)
{
    // The keyboard cursor reads the point as the pointer does, and a screen reader hears it.
    const PointerReadout readout = Drawn->readout(position, BaseImage);
    ShowReadout(readout);
    QStringList parts { readout.x, readout.y, readout.z };
    if (!readout.map.isEmpty())
        parts << readout.map;
    QString text = parts.takeFirst();
    for (const QString &part : std::as_const(parts))
        //: How a screen reader reads the values at the viewer's keyboard cursor; %1 is one, %2
        //: the next ("X: 12, Y: 40")
        text = tr("%1, %2").arg(text, part);
    ui->pbxHeightmap->setCursorText(text);
    if (moved)
        AnnounceCursorPoint(*ui->pbxHeightmap, text);
}

void TfrmViewer::ShowReadout(const PointerReadout &readout)
{
    ui->sbrCoordinates->setPanelText(XPanel, readout.x);
    ui->sbrCoordinates->setPanelText(YPanel, readout.y);
    ui->sbrCoordinates->setPanelText(ZPanel, readout.z);
    ui->sbrMapPosition->setPanelText(0, readout.map);
}

void TfrmViewer::pbxHeightmapPaint(QPainter &painter)
{
    painter.drawImage(0, 0, DisplayImage);
}

void TfrmViewer::FormMouseWheelUp()
{
    // Raises the water by a page; the slider clamps, and nothing follows when it cannot move.
    ui->trkWaterLevel->setValue(ui->trkWaterLevel->value() - ui->trkWaterLevel->pageStep());
}

void TfrmViewer::FormMouseWheelDown()
{
    ui->trkWaterLevel->setValue(ui->trkWaterLevel->value() + ui->trkWaterLevel->pageStep());
}

void TfrmViewer::TakeWheel(QWheelEvent *event)
{
    // Each whole notch is one call.
    for (int notches = Wheel.take(event->angleDelta().y()); notches != 0;
         notches -= notches > 0 ? 1 : -1) {
        if (notches > 0)
            FormMouseWheelUp();
        else
            FormMouseWheelDown();
    }
    event->accept();
}

void TfrmViewer::wheelEvent(QWheelEvent *event)
{
    TakeWheel(event);
}

bool TfrmViewer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->trkWaterLevel && event->type() == QEvent::Wheel) {
        TakeWheel(static_cast<QWheelEvent *>(event));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmViewer::showEvent(QShowEvent *event)
{
    CentreOnScreen(*this);
    // Made before the window had a screen, the pictures may be at another screen's ratio.
    FollowScreen();
    QDialog::showEvent(event);
}

bool TfrmViewer::event(QEvent *event)
{
    // Sent when the window has moved to another screen, whose ratio may differ.
    if (event->type() == QEvent::ScreenChangeInternal)
        FollowScreen();
    return QDialog::event(event);
}
