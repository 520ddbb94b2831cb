#include "viewer/PaintBox.h"

#include "viewer/PaintBoxAccessible.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

#include <algorithm>

namespace {

constexpr int CursorPage = 8;
constexpr int CrossArm = 6;

} // namespace

PaintBox::PaintBox(QWidget *parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    // The owner paints every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Tab only: a click on the picture leaves the focus where it was (the slider's arrow keys).
    setFocusPolicy(Qt::TabFocus);
    InstallPaintBoxAccessibility();
}

void PaintBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    emit Paint(painter);
    if (!hasFocus() || m_cursor.x() < 0)
        return;
    // A cross in black under white: seen on dark ground and light alike.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QPoint at = m_cursor;
    for (const auto &[colour, width] : { std::pair { Qt::black, 3 }, std::pair { Qt::white, 1 } }) {
        painter.setPen(QPen(colour, width));
        painter.drawLine(at.x() - CrossArm, at.y(), at.x() + CrossArm, at.y());
        painter.drawLine(at.x(), at.y() - CrossArm, at.x(), at.y() + CrossArm);
    }
}

void PaintBox::mouseMoveEvent(QMouseEvent *event)
{
    // The pixel the pointer is in, also where the position has fractions (scaled screens).
    const QPointF position = event->position();
    emit MouseMove(QPoint(qFloor(position.x()), qFloor(position.y())));
}

void PaintBox::keyPressEvent(QKeyEvent *event)
{
    const int step = event->modifiers() & Qt::ShiftModifier ? CursorPage : 1;
    QPoint by;
    switch (event->key()) {
    case Qt::Key_Left:
        by = { -step, 0 };
        break;
    case Qt::Key_Right:
        by = { step, 0 };
        break;
    case Qt::Key_Up:
        by = { 0, -step };
        break;
    case Qt::Key_Down:
        by = { 0, step };
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    const QPoint moved(std::clamp(m_cursor.x() + by.x(), 0, width() - 1),
        std::clamp(m_cursor.y() + by.y(), 0, height() - 1));
    if (moved == m_cursor)
        return;
    m_cursor = moved;
    update();
    emit CursorMove(m_cursor, true);
}

void PaintBox::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    if (m_cursor.x() < 0)
        m_cursor = QPoint(width() / 2, height() / 2);
    update();
    // The point under the cursor, as it stands when the picture takes the focus.
    emit CursorMove(m_cursor, false);
}

void PaintBox::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}
