#include "controls/OuterBounds.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

// The screen a window with these bounds opens on: the one under its centre, else the one it
// overlaps most, else the primary screen.
const QScreen *ScreenFor(const QRect &bounds)
{
    if (const QScreen *screen = QGuiApplication::screenAt(bounds.center()))
        return screen;
    const QScreen *best = QGuiApplication::primaryScreen();
    qint64 bestArea = 0;
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect common = screen->geometry().intersected(bounds);
        const qint64 area = qint64(common.width()) * common.height();
        if (area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    return best;
}

} // namespace

QRect FitIntoArea(const QRect &bounds, const QRect &area)
{
    if (area.isEmpty() || area.contains(bounds))
        return bounds;
    QRect fitted = bounds;
    fitted.moveLeft(
        std::max(area.left(), std::min(bounds.left(), area.right() + 1 - bounds.width())));
    fitted.moveTop(
        std::max(area.top(), std::min(bounds.top(), area.bottom() + 1 - bounds.height())));
    fitted.setWidth(std::min(bounds.width(), area.width()));
    fitted.setHeight(std::min(bounds.height(), area.height()));
    return fitted;
}

OuterBounds::OuterBounds(QWidget &window)
    : QObject(&window)
    , m_window(window)
{
    // The native window exists from the first show on; its first expose follows.
    m_window.installEventFilter(this);
}

void OuterBounds::setLeft(int x)
{
    m_left = x;
    place();
}

void OuterBounds::setTop(int y)
{
    m_top = y;
    place();
}

void OuterBounds::setWidth(int width)
{
    m_width = width;
    place();
}

void OuterBounds::setHeight(int height)
{
    m_height = height;
    place();
}

void OuterBounds::place()
{
    // Before the first show a move places the frame.
    const QRect frame = m_window.frameGeometry();
    if (m_left || m_top)
        m_window.move(m_left.value_or(frame.x()), m_top.value_or(frame.y()));
#ifdef Q_OS_WIN
    // Windows frames a window as soon as it is made: made now, after the move, it opens at its
    // stored size at once.
    m_window.winId();
#endif
    // Where the frame is not known yet, the outer size stands for the inner one until the first
    // expose.
    if (m_width || m_height) {
        const QWindow *native = m_window.windowHandle();
        const QSize outer(m_width.value_or(frame.width()), m_height.value_or(frame.height()));
        m_window.resize(outer.shrunkBy(native ? native->frameMargins() : QMargins()));
    }
}

void OuterBounds::fitToFrame()
{
    const QRect frame = m_window.frameGeometry();
    const QRect outer(m_left.value_or(frame.x()), m_top.value_or(frame.y()),
        m_width.value_or(frame.width()), m_height.value_or(frame.height()));
    const QScreen *screen = ScreenFor(outer);
    const QRect bounds = screen ? FitIntoArea(outer, screen->availableGeometry()) : outer;
    if (bounds.size() != frame.size()) {
        const QMargins margins = m_window.windowHandle()->frameMargins();
        m_window.resize(bounds.size().shrunkBy(margins));
    }
    // Where the window system placed the client rather than the frame, the frame moves there now.
    if (m_window.frameGeometry().topLeft() != bounds.topLeft())
        m_window.move(bounds.topLeft());
    m_left.reset();
    m_top.reset();
    m_width.reset();
    m_height.reset();
}

bool OuterBounds::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_window && event->type() == QEvent::Show) {
        m_window.removeEventFilter(this);
        if (QWindow *window = m_window.windowHandle())
            window->installEventFilter(this);
    } else if (event->type() == QEvent::Expose && watched == m_window.windowHandle()
        && m_window.windowHandle()->isExposed()) {
        watched->removeEventFilter(this);
        fitToFrame();
    }
    return false;
}
