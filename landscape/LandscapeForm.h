#pragma once

#include "controls/WheelNotches.h"
#include "landscape/LandscapeRenderer.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <memory>

class QPainter;

namespace Ui {
class TfrmLandscape;
}

// The terrain in 3D, as the landscape it will become: turned with the mouse or the
// arrow keys, with the water at the viewer's level. Created once and reused; its place and size
// are read from the settings as it is created and written when it closes.
class TfrmLandscape : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmLandscape(QWidget *parent = nullptr);
    ~TfrmLandscape() override;

    // Shows the terrain of a listed file from the first view, the water at the viewer's level
    // (0 to 255); a raw heightmap's first row to the north when flipRaw is set.
    void ShowTerrain(const QString &path, bool flipRaw, int waterLevel);
    // The viewer's water level has moved.
    void SetWaterLevel(int waterLevel);
    // The viewer's Scaled Water option: the water tinted as the viewer tints it.
    void SetScaledWater(bool scaled);

    const LandscapeView &View() const { return ViewShown; }
    // The picture on show, at the window's device pixels.
    const QImage &Picture() const { return Frame; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormCreate();
    void FormClose();
    void pbxLandscapePaint(QPainter &painter);
    void pbxLandscapeResized();
    void pbxLandscapeDragged(QPoint by);
    void pbxLandscapeDragEnded();
    void pbxLandscapeWheel(int angle, Qt::KeyboardModifiers modifiers);
    void pbxLandscapeDblClick();
    void actCloseClick();
    void tmrStillTimer();

    // A moving view is drawn as a draft first, and in full once it rests.
    void ChangeView(const LandscapeView &view, FrameQuality quality);
    void Redraw(FrameQuality quality);

    std::unique_ptr<Ui::TfrmLandscape> ui;
    LandscapeRenderer Renderer;
    LandscapeView ViewShown;
    QImage Frame;
    QTimer tmrStill;
    bool ScaledWater = true;
    WheelNotches Wheel;
    bool Placed = false; // by the settings, or centred at the first show
};
