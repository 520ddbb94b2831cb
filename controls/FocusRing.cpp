#include "controls/FocusRing.h"

#include <QPainter>
#include <QWidget>

void DrawFocusRing(QPainter &painter, const QWidget &widget)
{
    constexpr int Width = 2;
    const QRect r = widget.rect();
    const QColor colour = widget.palette().color(QPalette::Active, QPalette::Highlight);
    painter.fillRect(QRect(r.left(), r.top(), r.width(), Width), colour);
    painter.fillRect(QRect(r.left(), r.bottom() - Width + 1, r.width(), Width), colour);
    painter.fillRect(QRect(r.left(), r.top(), Width, r.height()), colour);
    painter.fillRect(QRect(r.right() - Width + 1, r.top(), Width, r.height()), colour);
}
