#pragma once

#include <QSlider>

#include <functional>

class QPaintEvent;

// A slider that draws its channel as a thin sunken line instead of the style's broad groove; the
// handle and the tick marks stay the style's, so dragging and clicking work as in any slider.
class TThinTrackBar : public QSlider
{
    Q_OBJECT

public:
    explicit TThinTrackBar(QWidget *parent = nullptr);

    // What a position stands for, as assistive technology reads the slider's value, and the
    // smallest step of it that is told apart (its decimals); the position itself while unset.
    void SetValueMeaning(std::function<double(int position)> meaning, double step);
    double ValueAt(int position) const;
    double ValueStep() const { return m_valueMeaning ? m_valueStep : 1; }

    // Where the channel is drawn: a strip ChannelWidth pixels across, centred on the groove.
    QRect ChannelRect() const;
    static constexpr int ChannelWidth = 4;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<double(int)> m_valueMeaning;
    double m_valueStep = 1;
};
