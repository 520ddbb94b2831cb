#pragma once

class PaintBox;
class QString;

// What assistive technology sees of a PaintBox: the widget, named and described as it is, and
// while it has the focus one child, the point under its keyboard cursor, named by what the owner
// says is there ("X: 12, Y: 40, Z: 103.500").

// Makes PaintBox's accessible interface known to Qt; once is enough.
void InstallPaintBoxAccessibility();

// The cursor's point has moved, and this is what lies there: a new point takes the focus, so that
// a screen reader reads it.
void AnnounceCursorPoint(PaintBox &box, const QString &text);
