#include "dialogs/CentreOnScreen.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

const QWidget &Owner(const QWidget &window)
{
    return window.parentWidget() ? *window.parentWidget()->window() : window;
}

QMargins FrameOf(const QWidget &window)
{
    const QWindow *handle = window.windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

// Centres the window again once it is shown with its own frame, where that differs from its
// owner's (a dialog that cannot be resized has no resize handle).
class CentreWhenFramed : public QObject
{
public:
    CentreWhenFramed(QWidget &window, const QMargins &expected)
        : QObject(window.windowHandle())
        , m_window(window)
        , m_expected(expected)
    {
        window.windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && !FrameOf(m_window).isNull()) {
            if (FrameOf(m_window) != m_expected)
                CentreOnScreen(m_window);
            deleteLater();
        }
        return false;
    }

private:
    QWidget &m_window;
    QMargins m_expected;
};

} // namespace

QRect OwnerScreenArea(const QWidget &window)
{
    const QWidget &owner = Owner(window);
    const QScreen *screen = QGuiApplication::screenAt(owner.frameGeometry().center());
    if (!screen)
        screen = owner.screen();
    return screen ? screen->availableGeometry() : QRect();
}

QMargins ExpectedFrame(const QWidget &window)
{
    const QMargins own = FrameOf(window);
    return own.isNull() ? FrameOf(Owner(window)) : own;
}

void CentreOnScreen(QWidget &window)
{
    const QRect area = OwnerScreenArea(window);
    if (area.isEmpty())
        return;
    const QMargins frame = ExpectedFrame(window);
    QRect outer = window.geometry().marginsAdded(frame);
    outer.moveCenter(area.center());
    if (!FrameOf(window).isNull()) {
        window.move(outer.topLeft());
        return;
    }
    // A window that has no frame yet is placed by its client area.
    window.move(outer.topLeft() + QPoint(frame.left(), frame.top()));
    if (window.windowHandle())
        new CentreWhenFramed(window, frame);
}
