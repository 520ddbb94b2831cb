#pragma once

#include <QObject>

#include <functional>

class QAction;
class QMenu;
class QWidget;

// Carries out a popup menu's item shortcuts while a widget has the keyboard focus. Before each
// shortcut the menu's enabled states are brought up to date (the refresh callback), and the item
// acts only if it is then enabled. The menu itself is never opened by this.
class MenuShortcuts : public QObject
{
    Q_OBJECT

public:
    MenuShortcuts(QWidget *widget, QMenu *menu, std::function<void()> refresh);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *actionFor(QEvent *event) const;

    QMenu *m_menu;
    std::function<void()> m_refresh;
};
