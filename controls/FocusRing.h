#pragma once

class QPainter;
class QWidget;

// Draws a ring two pixels wide just inside the widget's edge in the palette's highlight colour:
// what shows that it has the keyboard focus, however it got it (the style's own mark is faint,
// and waits for Tab to be pressed first).
void DrawFocusRing(QPainter &painter, const QWidget &widget);
