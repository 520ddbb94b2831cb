#pragma once

#include <QAccessible>
#include <QPointer>
#include <QWidget>
#include <QWindow>

// A part of a widget drawn by the widget itself (a grid's cell, a status bar's panel) as
// assistive technology sees it: no object of its own and no children, in the widget's window,
// under the widget's own interface. Subclasses say what the part is, where, and what it reads.
template <typename Owner> class PartAccessible : public QAccessibleInterface
{
public:
    explicit PartAccessible(Owner *owner)
        : m_owner(owner)
    {
    }

    QObject *object() const override { return nullptr; }
    QWindow *window() const override
    {
        return m_owner ? m_owner->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_owner.data());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    void setText(QAccessible::Text, const QString &) override { }

protected:
    QPointer<Owner> m_owner;
};
