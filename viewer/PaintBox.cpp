#include "viewer/PaintBox.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

PaintBox::PaintBox(QWidget *parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    // The owner paints every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PaintBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    emit Paint(painter);
}

void PaintBox::mouseMoveEvent(QMouseEvent *event)
{
    // The pixel the pointer is in, also where the position has fractions (scaled screens).
    const QPointF position = event->position();
    emit MouseMove(QPoint(qFloor(position.x()), qFloor(position.y())));
}
