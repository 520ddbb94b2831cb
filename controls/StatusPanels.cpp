#include "controls/StatusPanels.h"

#include "controls/PartAccessible.h"

#include <QAccessibleWidget>
#include <QFrame>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionFrame>

namespace {
constexpr int BarHeight = 19;
constexpr int PanelGap = 2;
constexpr int TextInset = 3;
// A panel as assistive technology reads it: its text.
class PanelAccessible : public PartAccessible<StatusPanels>
{
public:
    PanelAccessible(StatusPanels *bar, int index)
        : PartAccessible(bar)
        , m_index(index)
    {
    }
    bool isValid() const override { return m_owner && m_index < m_owner->panelCount(); }
    QString text(QAccessible::Text t) const override
    {
        return isValid() && t == QAccessible::Name ? m_owner->panelText(m_index) : QString();
    }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect box = m_owner->panelRect(m_index);
        return QRect(m_owner->mapToGlobal(box.topLeft()), box.size());
    }
    QAccessible::Role role() const override
    {
        return isValid() && m_owner->isAnnounced(m_index) ? QAccessible::Notification
                                                          : QAccessible::StaticText;
    }
    // Shown only while its bar is: a hidden bar's panels are not on the screen.
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        state.invisible = !isValid() || !m_owner->isVisible();
        return state;
    }

private:
    int m_index;
};

class PanelsAccessible : public QAccessibleWidget
{
public:
    explicit PanelsAccessible(StatusPanels *bar)
        : QAccessibleWidget(bar, QAccessible::StatusBar)
    {
    }
    ~PanelsAccessible() override
    {
        for (const QAccessible::Id id : std::as_const(m_panels))
            QAccessible::deleteAccessibleInterface(id);
    }
    int childCount() const override { return bar()->panelCount(); }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        while (m_panels.size() <= index)
            m_panels.append(QAccessible::registerAccessibleInterface(
                new PanelAccessible(bar(), int(m_panels.size()))));
        return QAccessible::accessibleInterface(m_panels[index]);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (int i = 0; i < m_panels.size(); ++i) {
            if (QAccessible::accessibleInterface(m_panels[i]) == child)
                return i;
        }
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QPoint at = bar()->mapFromGlobal(QPoint(x, y));
        for (int i = 0; i < childCount(); ++i) {
            if (bar()->panelRect(i).contains(at))
                return child(i);
        }
        return nullptr;
    }

private:
    StatusPanels *bar() const { return static_cast<StatusPanels *>(widget()); }
    mutable QList<QAccessible::Id> m_panels;
};

QAccessibleInterface *PanelsFactory(const QString &key, QObject *object)
{
    if (key == QLatin1String("StatusPanels"))
        if (auto *bar = qobject_cast<StatusPanels *>(object))
            return new PanelsAccessible(bar);
    return nullptr;
}

} // namespace

StatusPanels::StatusPanels(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    static const bool accessible = [] {
        QAccessible::installFactory(PanelsFactory);
        return true;
    }();
    (void)accessible;
}

QRect StatusPanels::panelRect(int index) const
{
    int left = 0;
    for (int i = 0; i < index; ++i)
        left += m_panels.at(i).width;
    return QRect(left, 1, std::max(0, m_panels.at(index).width - PanelGap), height() - 2);
}

int StatusPanels::addPanel(const QString &text, int width, Announced announced)
{
    m_panels.append({ text, width, announced });
    update();
    return panelCount() - 1;
}

void StatusPanels::announcePanel(int index)
{
    if (!QAccessible::isActive() || !isAnnounced(index) || panelText(index).isEmpty())
        return;
    // A notification is spoken as it is shown (AT-SPI's "showing" state), in what it names.
    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(this);
    if (QAccessibleInterface *panel = bar ? bar->child(index) : nullptr) {
        QAccessibleEvent shown(panel, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }
}

void StatusPanels::setPanelText(int index, const QString &text)
{
    if (m_panels[index].text == text)
        return;
    m_panels[index].text = text;
    update();
    // Assistive technology keeps names it has read until it is told they changed.
    if (QAccessible::isActive()) {
        QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(this);
        if (QAccessibleInterface *panel = bar ? bar->child(index) : nullptr) {
            QAccessibleEvent renamed(panel, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&renamed);
        }
    }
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
    for (int i = 0; i < panelCount(); ++i) {
        const Panel &panel = m_panels.at(i);
        const QRect box = panelRect(i);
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
    }
}
