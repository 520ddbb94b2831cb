/*
 * Turns Qt's paint, resize, mouse and wheel events into signals for the owner. A drag runs from a
 * left press to a left release, with m_dragging and m_last carried between the events.
 */
#include "landscape/LandscapeBox.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

LandscapeBox::LandscapeBox(QWidget *parent)
    : QWidget(parent)
{
    // Every pixel is painted: nothing behind it needs drawing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void LandscapeBox::paintEvent(QPaintEvent *)
{
    // The painter lives only for this call, so a slot must be connected directly and finish
    // drawing before emit returns.
    QPainter painter(this);
    emit Paint(painter);
}

void LandscapeBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    emit Resized();
}

void LandscapeBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_dragging = true;
    m_last = event->position().toPoint();
}

void LandscapeBox::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return QWidget::mouseMoveEvent(event);
    const QPoint at = event->position().toPoint();
    // Steps are whole pixels between successive positions, so they add up to the whole drag; a
    // move within the same pixel reports nothing.
    if (at != m_last)
        emit Dragged(at - m_last);
    m_last = at;
}

void LandscapeBox::mouseReleaseEvent(QMouseEvent *event)
{
    // The release after a double-click ends here too, as its second press started no drag.
    if (event->button() != Qt::LeftButton || !m_dragging)
        return QWidget::mouseReleaseEvent(event);
    m_dragging = false;
    emit DragEnded();
}

void LandscapeBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseDoubleClickEvent(event);
    emit DoubleClicked();
}

void LandscapeBox::wheelEvent(QWheelEvent *event)
{
    emit Wheel(event->angleDelta().y(), event->modifiers());
    event->accept();
}
