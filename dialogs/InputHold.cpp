#include "dialogs/InputHold.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWindow>

namespace {

bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

} // namespace

InputHold::InputHold(QEventLoop &loop)
    : m_loop(loop)
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool InputHold::eventFilter(QObject *watched, QEvent *event)
{
    if (!IsUserInput(event->type()) || isIndication(watched))
        return false;
    if (event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        m_gaveUp = true;
        m_loop.quit();
    }
    return true;
}

bool InputHold::isIndication(QObject *watched) const
{
    if (!m_indication)
        return false;
    if (watched == m_indication->windowHandle())
        return true;
    return watched->isWidgetType()
        && (watched == m_indication || m_indication->isAncestorOf(static_cast<QWidget *>(watched)));
}
