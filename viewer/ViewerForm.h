#pragma once

#include "controls/WheelNotches.h"
#include "platform/SourceStamp.h"
#include "sources/HeightfieldSource.h"
#include "viewer/ViewerSettings.h"

#include <QDialog>
#include <QImage>
#include <QTimer>

#include <functional>
#include <memory>

class QPainter;
class QShowEvent;
class QWheelEvent;
class TRegistry;

namespace Ui {
class TfrmViewer;
}

// Shows one terrain at 257 × 257 logical pixels, drawn at the screen's device pixels, with relief
// shading and a water level set with a slider. Created once and reused for every view: the water
// level, the options and the pointer readouts carry over from one view to the next.
class TfrmViewer : public QDialog
{
    Q_OBJECT

public:
    // Reads the stored water level and options as it is created.
    explicit TfrmViewer(QWidget *parent = nullptr);
    ~TfrmViewer() override;

    // Draws the terrain of a .ter or .raw file, or a heightfield of another format; the caller
    // shows the window afterwards, unless this is false: the user gave up waiting for a long read.
    bool LoadTerrain(const QString &path);
    // Loads the terrain and shows the window modally.
    void ViewTerrain(const QString &path);
    // The browser's Flip Vertical state, asked at each load of a raw file (not flipped while
    // unset).
    void SetFlipVerticalSource(std::function<bool()> flipVertical);

    // Writes the water level and the options into the open settings key.
    void WriteSettings(TRegistry &registry) const;
    int WaterLevelPosition() const;
    bool ScaledWaterChecked() const;

signals:
    // Terrain Info and Landscape: the program's windows show them.
    void InformationRequested(const QString &path);
    void LandscapeRequested(const QString &path, bool flipRaw, int waterLevel);
    void SaveAsTerrainRequested(const QString &path, bool flipRaw);
    // The water's level (0 to 255) and tint, which the landscape follows.
    void WaterLevelChanged(int waterLevel);
    void ScaledWaterChanged(bool scaled);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void FormCreate();
    // The water level and the options as they stand now.
    ViewerSettings Settings() const;
    void FormMouseWheelUp();
    void FormMouseWheelDown();
    void trkWaterLevelChange();
    void tmrWaterPauseTimer();
    void mmiReliefEffectClick();
    void mmiScaledWaterClick();
    void mmiRealtimeWaterClick();
    void mmiLandscapeClick();
    void mmiInfoClick();
    void mmiSaveAsTerrainClick();
    void mmiCloseClick();
    void pbxHeightmapMouseMove(QPoint position);
    void pbxHeightmapCursorMove(QPoint position, bool moved);
    void pbxHeightmapPaint(QPainter &painter);
    void MakePictures(qreal ratio);
    bool DrawPictures();
    bool DrawAside();
    void FollowScreen();
    void RedrawPreview();
    void TakeWheel(QWheelEvent *event);
    QString WaterText() const;
    void FitPanels();
    void ShowReadout(const PointerReadout &readout);

    std::unique_ptr<Ui::TfrmViewer> ui;
    QTimer tmrWaterPause;
    std::function<bool()> FlipVertical;
    WheelNotches Wheel;

    QImage BaseImage; // the terrain's grey levels, unshaded
    QImage ReliefImage; // BaseImage with relief shading, made once per load
    QImage DisplayImage; // what the preview shows: the water composed over one of the two
    QString TerrainPath;
    bool Flipped = false; // the browser's Flip Vertical when the file was loaded
    std::shared_ptr<const HeightfieldSource> Source;
    // The file as it was when the picture was drawn: Save as Terrain saves what the viewer shows.
    SourceStamp DrawnStamp;
    // What the picture shows: its readout, its water and its relief follow the file's scale.
    std::unique_ptr<DrawnHeightfield> Drawn = NothingDrawn();
};
