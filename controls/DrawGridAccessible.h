#pragma once

class DrawGrid;

// What assistive technology (AT-SPI on Linux, UI Automation on Windows) sees of a DrawGrid: a list
// of the cells that hold items, row by row, as file managers' icon views read (a table's cells
// would be read a whole row at a time), each item named and described as the grid's owner says
// and keeping its row and column; the current cell selected and focused, and an item's actions
// the commands of the owner's menu and its submenus.

// Makes DrawGrid's accessible interface known to Qt; once is enough.
void InstallDrawGridAccessibility();

// Tells assistive technology that the grid's current cell moved, when a bridge listens.
void AnnounceCurrentCell(DrawGrid &grid);
// Tells assistive technology that the current cell has the focus: sent once the grid's own focus
// has been told, so that the cell, not the bare list, is what is read.
void AnnounceFocusedCell(DrawGrid &grid);
