#pragma once

#include "controls/DrawGrid.h"

#include <QList>
#include <QPoint>
#include <QTest>

// What the grid's tests drive: a grid that holds files the way the browser's does.

using Cells = QList<QPoint>;

// Cell size plus the grid line, across and down.
inline constexpr int ColPitch = 97;
inline constexpr int RowPitch = 93;

// A grid showing `files` entries row by row; like the browser, it lets only cells that hold an
// entry become current, and records every cell offered to it.
struct FileGrid
{
    FileGrid(int cols, int rows, int fileCount)
        : files(fileCount)
    {
        QObject::connect(&grid, &DrawGrid::selectCell, &grid, [this](int col, int row, bool *ok) {
            offers.append(QPoint(col, row));
            const int index = row * grid.colCount() + col;
            if (index < 0 || index >= files)
                *ok = false;
        });
        grid.setFrameShape(QFrame::NoFrame);
        grid.setDefaultColWidth(ColPitch - 1);
        grid.setDefaultRowHeight(RowPitch - 1);
        grid.setColCount(cols);
        grid.setRowCount(rows);
    }

    bool show(int width, int height)
    {
        grid.resize(width, height);
        grid.show();
        return QTest::qWaitForWindowExposed(&grid);
    }

    QPoint current() const { return QPoint(grid.col(), grid.row()); }
    QPoint centre(int col, int row) const { return grid.cellRect(col, row).center(); }

    DrawGrid grid;
    int files;
    Cells offers;
};
