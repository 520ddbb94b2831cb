#pragma once

#include <QPoint>
#include <QWidget>

class QMouseEvent;
class QPaintEvent;
class QPainter;

// A bare drawing surface that leaves its painting and its pointer moves to its owner. It reports
// moves with no button held, and while a button is held also beyond its edges.
class PaintBox : public QWidget
{
    Q_OBJECT

public:
    explicit PaintBox(QWidget *parent = nullptr);

signals:
    void Paint(QPainter &painter);
    void MouseMove(QPoint position);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
};
