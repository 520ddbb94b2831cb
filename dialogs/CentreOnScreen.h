#pragma once

class QWidget;

// Moves a window so that its frame is centred on the available area of the screen that holds its
// owner, the main window (its own screen when it has no owner).
void CentreOnScreen(QWidget &window);
