#pragma once

#include <QAbstractScrollArea>
#include <QPoint>
#include <QRect>

#include <functional>
#include <optional>

class QMenu;
class QPainter;

// A grid of equally sized cells that the owner paints, with a current cell that the owner may
// refuse to move to. Cells are laid out row by row from the top-left corner, each followed by a
// grid line on its right and below it; the grid scrolls vertically only.
//
// All positions and rectangles are in viewport coordinates (what the user sees, scrolled).
//
// The signals selectCell and drawCell hand out a pointer and a painter that are only valid while
// the signal runs: connect them directly (the default for receivers in the same thread).
class DrawGrid : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit DrawGrid(QWidget *parent = nullptr);

    int colCount() const { return m_colCount; }
    int rowCount() const { return m_rowCount; }
    // A count below 1 becomes 1. When the current cell then lies outside the grid, it is offered
    // the nearest cell inside (column at most the last column, row at most the last row); if that
    // move is refused it stays where it was, outside the grid. Setting the count the grid already
    // has changes nothing and offers nothing. The grid starts with 1 column and 1 row.
    void setColCount(int count);
    void setRowCount(int count);

    int defaultColWidth() const { return m_colWidth; }
    int defaultRowHeight() const { return m_rowHeight; }
    void setDefaultColWidth(int width);
    void setDefaultRowHeight(int height);
    static constexpr int GridLineWidth = 1;
    int gridLineWidth() const { return GridLineWidth; }

    // The current cell; starts at (0, 0). It can lie outside the grid after the counts shrank.
    int col() const { return m_col; }
    int row() const { return m_row; }
    // Offers the move to selectCell and makes it unless refused; a cell outside the grid is never
    // offered, nor is the current cell itself. Returns whether (col, row) is now the current
    // cell. Scrolls it into view, as keyboard moves do; mouse clicks do not scroll.
    bool setCurrentCell(int col, int row);
    bool setCol(int col) { return setCurrentCell(col, m_row); }
    bool setRow(int row) { return setCurrentCell(m_col, row); }

    // The cell's rectangle without its grid lines, for any col and row.
    QRect cellRect(int col, int row) const;
    // (column, row) of the cell under pos, or (-1, -1) outside every cell. The grid line to the
    // right of a cell and the one below it count as part of that cell.
    QPoint cellAt(const QPoint &pos) const;

    int clientWidth() const;

    // How many cells, row by row from the first, hold an item (every cell unless the owner
    // says); assistive technology sees those alone.
    void setItemCounter(std::function<int()> counter) { m_itemCounter = std::move(counter); }
    int itemCount() const { return m_itemCounter ? m_itemCounter() : m_colCount * m_rowCount; }
    // What assistive technology is told of a cell that holds an item: its name and a
    // description, as the owner gives them.
    struct CellText
    {
        QString name;
        QString description;
    };
    void setCellDescriber(std::function<CellText(int col, int row)> describer)
    {
        m_describer = std::move(describer);
    }
    CellText cellText(int col, int row) const
    {
        return m_describer ? m_describer(col, row) : CellText {};
    }
    // The menu of the current cell's commands, which assistive technology offers as a cell's
    // actions (its enabled items once the cell is current, refresh bringing them up to date).
    void setCellMenu(QMenu *menu, std::function<void()> refresh)
    {
        m_cellMenu = menu;
        m_refreshCellMenu = std::move(refresh);
    }
    QMenu *cellMenu() const { return m_cellMenu; }
    void refreshCellMenu() const
    {
        if (m_refreshCellMenu)
            m_refreshCellMenu();
    }

signals:
    // Raised before every move of the current cell, whatever its cause. Set *canSelect to false
    // to refuse the move; it arrives true.
    void selectCell(int col, int row, bool *canSelect);
    // Raised for each visible cell after its default painting. The painter's pen, brush and
    // background are the cell's text and background colours (highlight colours for the current
    // cell) with an opaque background mode, so text drawn as it comes looks right. Changes to the
    // painter do not carry over to the next cell.
    void drawCell(QPainter &painter, int col, int row, const QRect &rect);
    void currentCellChanged(int col, int row);
    // Raised for every button press (after a left press has moved the current cell), and again
    // for the second press of a double click.
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &pos);
    // A double click of the left button anywhere on the grid.
    void doubleClicked();
    // The menu key or Shift+F10: the current cell's menu is asked for, at pos, the cell's centre
    // (scrolled into view first).
    void menuKeyPressed(const QPoint &pos);
    // The pointer moved further than the drag distance with the left button held since it was
    // pressed on the cell (col, row); raised once per press.
    void dragStarted(int col, int row);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    int colPitch() const { return m_colWidth + gridLineWidth(); }
    int rowPitch() const { return m_rowHeight + gridLineWidth(); }
    bool contains(int col, int row) const;
    bool moveCurrent(int col, int row, bool show);
    void clampCurrent();
    void handlePress(QMouseEvent *event);
    void ensureRowVisible(int row);
    void updateScrollBar();
    void paintCell(QPainter &painter, int col, int row);
    void askForMenu();

    int m_colCount = 1;
    int m_rowCount = 1;
    // A grid control's usual cell size; its owner sets the one it draws with.
    int m_colWidth = 64;
    int m_rowHeight = 24;
    int m_col = 0;
    int m_row = 0;
    // Where the left button went down on a cell, until a drag starts or the button is let go.
    std::optional<QPoint> m_dragFrom;
    std::function<CellText(int, int)> m_describer;
    std::function<int()> m_itemCounter;
    QMenu *m_cellMenu = nullptr;
    std::function<void()> m_refreshCellMenu;
};
