/*
 * Turns a wanted outer size into the inner size Qt takes: each setter fits at once with the
 * margins known so far, and the first expose fits again with the frame's real ones.
 */
#include "OuterSize.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

OuterSize::OuterSize(QWidget &window)
    : QObject(&window)
    , m_window(window)
{
}

void OuterSize::setWidth(int width)
{
    m_width = width;
    watchFirstShow();
    fit();
}

void OuterSize::setHeight(int height)
{
    m_height = height;
    watchFirstShow();
    fit();
}

void OuterSize::watchFirstShow()
{
    // The m_watching flag keeps the second setter from installing the filter again.
    if (m_watching || m_window.isVisible())
        return;
    // The native window, so that a system that knows its frame already tells it.
    m_window.winId();
    if (QWindow *window = m_window.windowHandle()) {
        window->installEventFilter(this);
        m_watching = true;
    }
}

void OuterSize::fit()
{
    const QWindow *window = m_window.windowHandle();
    const QMargins frame = window ? window->frameMargins() : QMargins();
    QSize inner = m_window.size();
    // A width of 800 outside with 8 of frame on each side gives 784.
    if (m_width)
        inner.setWidth(*m_width - frame.left() - frame.right());
    if (m_height)
        inner.setHeight(*m_height - frame.top() - frame.bottom());
    m_window.resize(inner);
}

bool OuterSize::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Expose && watched == m_window.windowHandle()
        && m_window.windowHandle()->isExposed()) {
        // Runs before the resets, as it reads both sizes.
        fit();
        m_width.reset();
        m_height.reset();
        watched->removeEventFilter(this);
        m_watching = false;
    }
    return false;
}
