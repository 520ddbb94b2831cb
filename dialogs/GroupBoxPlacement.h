#pragma once

class QGroupBox;

// Moves the widgets inside a group box from the positions its design gave them (measured from the
// box's top-left corner, with the client area under a 13-pixel caption starting at (2, 15)) to the
// same places in this style's client area. A style that draws a taller caption, or the frame line
// under it, moves them down with it, so no text touches the frame. Call once, after setupUi.
void PlaceInClientArea(QGroupBox &box);
