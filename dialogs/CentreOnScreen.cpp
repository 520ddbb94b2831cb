#include "dialogs/CentreOnScreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void CentreOnScreen(QWidget &window)
{
    const QWidget *owner = window.parentWidget() ? window.parentWidget()->window() : &window;
    const QScreen *screen = QGuiApplication::screenAt(owner->frameGeometry().center());
    if (!screen)
        screen = owner->screen();
    if (!screen)
        return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}
