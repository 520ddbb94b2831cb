#pragma once

class DrawGrid;

// What assistive technology (AT-SPI on Linux, UI Automation on Windows) sees of a DrawGrid: a
// table of its cells, each named and described as the grid's owner says, the current cell
// selected and focused, and a cell's actions the enabled commands of the owner's menu for it.

// Makes DrawGrid's accessible interface known to Qt; once is enough.
void InstallDrawGridAccessibility();

// Tells assistive technology that the grid's current cell moved, when a bridge listens.
void AnnounceCurrentCell(DrawGrid &grid);
