#include "viewer/ThinTrackBar.h"

#include "controls/FocusRing.h"
#include "viewer/ThinTrackBarAccessible.h"

#include <QStyleOptionSlider>
#include <QStylePainter>
#include <qdrawutil.h>

TThinTrackBar::TThinTrackBar(QWidget *parent)
    : QSlider(parent)
{
    InstallThinTrackBarAccessibility();
}

void TThinTrackBar::SetValueMeaning(std::function<double(int)> meaning, double step)
{
    m_valueMeaning = std::move(meaning);
    m_valueStep = step;
}

double TThinTrackBar::ValueAt(int position) const
{
    return m_valueMeaning ? m_valueMeaning(position) : position;
}

QRect TThinTrackBar::ChannelRect() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove
        = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    QRect channel = groove;
    if (orientation() == Qt::Vertical) {
        channel.setWidth(ChannelWidth);
        // A groove from 0 to 19 has its centre at 9, so the channel starts at 9 - 2 + 1 = 8 and
        // covers 8 to 11.
        channel.moveLeft(groove.center().x() - ChannelWidth / 2 + 1);
    } else {
        channel.setHeight(ChannelWidth);
        channel.moveTop(groove.center().y() - ChannelWidth / 2 + 1);
    }
    return channel;
}

void TThinTrackBar::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    qDrawShadePanel(&painter, ChannelRect(), palette(), true, 1);

    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_SliderHandle | QStyle::SC_SliderTickmarks;
    painter.drawComplexControl(QStyle::CC_Slider, option);
    if (hasFocus())
        DrawFocusRing(painter, *this);
}
