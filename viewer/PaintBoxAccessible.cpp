#include "viewer/PaintBoxAccessible.h"

#include "controls/PartAccessible.h"
#include "viewer/PaintBox.h"

#include <QAccessibleWidget>

namespace {

// The point under the keyboard cursor, as a screen reader reads it.
class PointAccessible : public PartAccessible<PaintBox>
{
public:
    using PartAccessible::PartAccessible;

    bool isValid() const override { return m_owner && m_owner->hasFocus(); }
    QString text(QAccessible::Text t) const override
    {
        return isValid() && t == QAccessible::Name ? m_owner->cursorText() : QString();
    }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        return QRect(m_owner->mapToGlobal(m_owner->cursorPosition()), QSize(1, 1));
    }
    // A bare part of the picture: a screen reader reads its name alone.
    QAccessible::Role role() const override { return QAccessible::Client; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.focusable = true;
        state.focused = isValid();
        state.readOnly = true;
        state.invisible = !isValid();
        return state;
    }
};

class BoxAccessible : public QAccessibleWidget
{
public:
    explicit BoxAccessible(PaintBox *box)
        : QAccessibleWidget(box, QAccessible::Client)
    {
    }
    ~BoxAccessible() override { forget(); }

    int childCount() const override { return point() ? 1 : 0; }
    QAccessibleInterface *child(int index) const override { return index == 0 ? point() : nullptr; }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && child == point() ? 0 : -1;
    }
    QAccessibleInterface *focusChild() const override { return point(); }

    // Each point is an object of its own: a screen reader reads a focus that moves to a new one.
    QAccessibleInterface *renew()
    {
        forget();
        m_point = QAccessible::registerAccessibleInterface(
            new PointAccessible(static_cast<PaintBox *>(widget())));
        return point();
    }

private:
    QAccessibleInterface *point() const
    {
        QAccessibleInterface *point = m_point ? QAccessible::accessibleInterface(m_point) : nullptr;
        return point && point->isValid() ? point : nullptr;
    }
    void forget()
    {
        if (m_point)
            QAccessible::deleteAccessibleInterface(m_point);
        m_point = 0;
    }

    QAccessible::Id m_point = 0;
};

QAccessibleInterface *PaintBoxFactory(const QString &key, QObject *object)
{
    if (key == QLatin1String("PaintBox"))
        if (auto *box = qobject_cast<PaintBox *>(object))
            return new BoxAccessible(box);
    return nullptr;
}

} // namespace

void InstallPaintBoxAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(PaintBoxFactory);
        return true;
    }();
    (void)installed;
}

void AnnounceCursorPoint(PaintBox &box, const QString &text)
{
    box.setCursorText(text);
    if (!QAccessible::isActive() || !box.hasFocus())
        return;
    auto *boxInterface = static_cast<BoxAccessible *>(QAccessible::queryAccessibleInterface(&box));
    if (QAccessibleInterface *point = boxInterface ? boxInterface->renew() : nullptr) {
        QAccessibleEvent focus(point, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}
