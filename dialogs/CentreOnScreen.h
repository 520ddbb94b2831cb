#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

// The available area of the screen that holds the window's owner, the main window (its own
// screen when it has no owner); empty without a screen.
QRect OwnerScreenArea(const QWidget &window);

// The window's frame. Before the window system has framed it (under X11 until its first showing
// is mapped), its owner's: the same window manager frames both alike.
QMargins ExpectedFrame(const QWidget &window);

// Moves a window so that its frame is centred on the available area of the screen that holds its
// owner, the first showing as every later one.
void CentreOnScreen(QWidget &window);
