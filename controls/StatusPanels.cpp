#include "controls/StatusPanels.h"

#include <QFrame>
#include <QPainter>
#include <QStyleOptionFrame>

namespace {
constexpr int BarHeight = 19;
constexpr int PanelGap = 2;
constexpr int TextInset = 3;
} // namespace

StatusPanels::StatusPanels(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

int StatusPanels::addPanel(const QString &text, int width)
{
    m_panels.append({ text, width });
    update();
    return panelCount() - 1;
}

void StatusPanels::setPanelText(int index, const QString &text)
{
    if (m_panels[index].text == text)
        return;
    m_panels[index].text = text;
    update();
}

void StatusPanels::setPanelWidth(int index, int width)
{
    if (m_panels[index].width == width)
        return;
    m_panels[index].width = width;
    update();
}

int StatusPanels::widthFor(const QString &text) const
{
    // The text starts TextInset into the panel's sunken box and stops a pixel short of its right
    // edge; the box stops PanelGap short of the next panel.
    return TextInset + fontMetrics().horizontalAdvance(text) + 1 + 1 + PanelGap;
}

QSize StatusPanels::sizeHint() const
{
    int width = 0;
    for (const Panel &panel : m_panels)
        width += panel.width;
    return { width, std::max(BarHeight, fontMetrics().height() + 4) };
}

void StatusPanels::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    int left = 0;
    for (const Panel &panel : std::as_const(m_panels)) {
        const QRect box(left, 1, std::max(0, panel.width - PanelGap), height() - 2);
        // A sunken panel, drawn as a QFrame panel is: styles such as Fusion draw nothing for a
        // status bar item's frame, which left the texts on a bare strip.
        QStyleOptionFrame frame;
        frame.initFrom(this);
        frame.rect = box;
        frame.frameShape = QFrame::Panel;
        frame.state |= QStyle::State_Sunken;
        frame.lineWidth = 1;
        frame.midLineWidth = 0;
        style()->drawControl(QStyle::CE_ShapedFrame, &frame, &painter, this);
        painter.setClipRect(box.adjusted(1, 1, -1, -1));
        painter.drawText(
            box.adjusted(TextInset, 0, -1, 0), Qt::AlignVCenter | Qt::AlignLeft, panel.text);
        painter.setClipping(false);
        left += panel.width;
    }
}
