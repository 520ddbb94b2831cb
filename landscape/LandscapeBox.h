#pragma once

#include <QPoint>
#include <QWidget>

class QPainter;

// The landscape window's drawing surface: it leaves its painting to its owner and reports the
// pointer's drags, wheel turns and double-clicks.
class LandscapeBox : public QWidget
{
    Q_OBJECT

public:
    explicit LandscapeBox(QWidget *parent = nullptr);

signals:
    void Paint(QPainter &painter);
    void Resized();
    // A drag with the left button moved by `by` logical pixels.
    void Dragged(QPoint by);
    void DragEnded();
    // The wheel's turn in eighths of a degree (120 a notch), away from the user positive.
    void Wheel(int angle, Qt::KeyboardModifiers modifiers);
    void DoubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    bool m_dragging = false;
    QPoint m_last;
};
