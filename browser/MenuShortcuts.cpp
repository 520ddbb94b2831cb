/*
 * Catches a widget's key events before the widget does and turns them into triggers of menu items.
 * Both the override query and the press itself go through actionFor, which looks the key up in the
 * menu; only the press refreshes the menu and triggers.
 */
#include "MenuShortcuts.h"

#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

namespace {

// Depth first, in menu order: the first item with exactly this key sequence wins. An item that
// opens a submenu is searched through, not matched itself.
QAction *FindShortcut(const QMenu *menu, const QKeySequence &pressed)
{
    for (QAction *action : menu->actions()) {
        if (action->menu()) {
            if (QAction *inner = FindShortcut(action->menu(), pressed))
                return inner;
        } else if (!action->isSeparator() && action->shortcuts().contains(pressed)) {
            return action;
        }
    }
    return nullptr;
}

} // namespace

MenuShortcuts::MenuShortcuts(QWidget *widget, QMenu *menu, std::function<void()> refresh)
    : QObject(widget)
    , m_menu(menu)
    , m_refresh(std::move(refresh))
{
    widget->installEventFilter(this);
}

QAction *MenuShortcuts::actionFor(QEvent *event) const
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return nullptr;
    const auto *key = static_cast<QKeyEvent *>(event);
    // Return and the keypad's Enter are both Enter.
    const int code = key->key() == Qt::Key_Return ? int(Qt::Key_Enter) : key->key();
    // Without this, keypad keys would carry a modifier that the items' shortcuts lack, and would
    // not match.
    const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
    return FindShortcut(m_menu, QKeySequence(QKeyCombination(modifiers, Qt::Key(code))));
}

bool MenuShortcuts::eventFilter(QObject *, QEvent *event)
{
    QAction *action = actionFor(event);
    if (!action)
        return false;
    // Claim the key before any window-wide shortcut can take it; act on the press itself.
    event->accept();
    if (event->type() == QEvent::KeyPress) {
        m_refresh();
        if (action->isEnabled())
            action->trigger();
    }
    // A matched press is swallowed even when its item is disabled, so the widget does not act on
    // it.
    return event->type() == QEvent::KeyPress;
}
