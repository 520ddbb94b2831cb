#pragma once

#include <QPoint>
#include <QWidget>

class QKeyEvent;
class QMouseEvent;
class QPaintEvent;
class QPainter;

// A bare drawing surface that leaves its painting and its pointer moves to its owner. It reports
// moves with no button held, and while a button is held also beyond its edges.
//
// It takes the focus with Tab too: then the arrow keys move a keyboard cursor over it (Shift: a page of 8
// pixels), drawn as a cross over what the owner painted, and each move is reported as a pointer
// move is. What a screen reader reads at the cursor's point is the owner's to say
// (AnnounceCursorPoint).
class PaintBox : public QWidget
{
    Q_OBJECT

public:
    explicit PaintBox(QWidget *parent = nullptr);

    // Starts at the surface's centre.
    QPoint cursorPosition() const { return m_cursor; }
    // What a screen reader reads at the cursor's point, as the owner last said.
    QString cursorText() const { return m_cursorText; }
    void setCursorText(const QString &text) { m_cursorText = text; }

signals:
    void Paint(QPainter &painter);
    void MouseMove(QPoint position);
    // The keyboard cursor's point: moved by a key, or shown as the surface took the focus.
    void CursorMove(QPoint position, bool moved);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QPoint m_cursor { -1, -1 };
    QString m_cursorText;
};
