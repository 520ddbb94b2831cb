#pragma once

#include <QSlider>

class QPaintEvent;

// A slider that draws its channel as a thin sunken line instead of the style's broad groove; the
// handle and the tick marks stay the style's, so dragging and clicking work as in any slider.
class TThinTrackBar : public QSlider
{
    Q_OBJECT

public:
    explicit TThinTrackBar(QWidget *parent = nullptr);

    // Where the channel is drawn: a strip ChannelWidth pixels across, centred on the groove.
    QRect ChannelRect() const;
    static constexpr int ChannelWidth = 4;

protected:
    void paintEvent(QPaintEvent *event) override;
};
