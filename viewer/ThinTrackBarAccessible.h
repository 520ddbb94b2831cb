#pragma once

// What assistive technology sees of a TThinTrackBar: a slider named as the widget is, whose value
// is what its position stands for (the viewer's water altitude rather than the raw position), so
// that a screen reader reads that as the slider moves.

// Makes the slider's accessible interface known to Qt; once is enough.
void InstallThinTrackBarAccessibility();
