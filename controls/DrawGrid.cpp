#include "controls/DrawGrid.h"

#include "controls/DrawGridAccessible.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

DrawGrid::DrawGrid(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setTracking(true);
    viewport()->setBackgroundRole(QPalette::Button);
    setFocusPolicy(Qt::StrongFocus);
    updateScrollBar();
    InstallDrawGridAccessibility();
}

void DrawGrid::setColCount(int count)
{
    count = std::max(1, count);
    if (count == m_colCount)
        return;
    m_colCount = count;
    viewport()->update();
    clampCurrent();
}

void DrawGrid::setRowCount(int count)
{
    count = std::max(1, count);
    if (count == m_rowCount)
        return;
    m_rowCount = count;
    // The new range must stand before clampCurrent runs, as the bar cuts any value that scrolling
    // asks for to its range.
    updateScrollBar();
    viewport()->update();
    clampCurrent();
}

void DrawGrid::setDefaultColWidth(int width)
{
    m_colWidth = std::max(0, width);
    viewport()->update();
}

void DrawGrid::setDefaultRowHeight(int height)
{
    m_rowHeight = std::max(0, height);
    updateScrollBar();
    viewport()->update();
}

bool DrawGrid::setCurrentCell(int col, int row)
{
    return moveCurrent(col, row, true);
}

QRect DrawGrid::cellRect(int col, int row) const
{
    // With a row height of 24 the pitch is 25, so row 3 at scroll value 10 starts at y = 3 * 25 -
    // 10 = 65.
    return QRect(
        col * colPitch(), row * rowPitch() - verticalScrollBar()->value(), m_colWidth, m_rowHeight);
}

QPoint DrawGrid::cellAt(const QPoint &pos) const
{
    const int y = pos.y() + verticalScrollBar()->value();
    // Negative positions are turned away before the division, which rounds towards zero: with a
    // pitch of 65, x = -5 would give column 0.
    if (pos.x() < 0 || y < 0 || colPitch() <= 0 || rowPitch() <= 0)
        return QPoint(-1, -1);
    const int col = pos.x() / colPitch();
    const int row = y / rowPitch();
    if (col >= m_colCount || row >= m_rowCount)
        return QPoint(-1, -1);
    return QPoint(col, row);
}

int DrawGrid::clientWidth() const
{
    return viewport()->width();
}

bool DrawGrid::contains(int col, int row) const
{
    return col >= 0 && row >= 0 && col < m_colCount && row < m_rowCount;
}

bool DrawGrid::moveCurrent(int col, int row, bool show)
{
    if (!contains(col, row))
        return false;
    if (col != m_col || row != m_row) {
        bool canSelect = true;
        emit selectCell(col, row, &canSelect);
        if (!canSelect)
            return false;
        m_col = col;
        m_row = row;
        viewport()->update();
        emit currentCellChanged(col, row);
        AnnounceCurrentCell(*this);
    }
    if (show)
        ensureRowVisible(row);
    return true;
}

void DrawGrid::clampCurrent()
{
    // With the current row at 7 and the count cut to 5, row 4 is offered; a column still inside
    // the grid is kept.
    if (!contains(m_col, m_row))
        moveCurrent(std::min(m_col, m_colCount - 1), std::min(m_row, m_rowCount - 1), true);
}

void DrawGrid::ensureRowVisible(int row)
{
    QScrollBar *bar = verticalScrollBar();
    const int top = row * rowPitch();
    const int bottom = top + m_rowHeight;
    const int height = viewport()->height();
    // A row taller than the viewport is aligned by its top, since aligning its bottom would hide
    // where it begins. Otherwise the bar moves just far enough: with a pitch of 25 and a viewport
    // of 100, row 5 ends at 149, so value 0 becomes 49.
    if (top < bar->value() || m_rowHeight > height)
        bar->setValue(top);
    else if (bottom > bar->value() + height)
        bar->setValue(bottom - height);
}

void DrawGrid::updateScrollBar()
{
    QScrollBar *bar = verticalScrollBar();
    const int height = viewport()->height();
    // Ten rows at a pitch of 25 in a viewport of 100 give 0 to 150; rows that all fit give an
    // empty range, which hides the bar.
    bar->setRange(0, std::max(0, m_rowCount * rowPitch() - height));
    bar->setPageStep(height);
    // Three wheel steps (one notch on most desktops) scroll about one row.
    bar->setSingleStep(std::max(1, rowPitch() / 3));
}

void DrawGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBar();
}

void DrawGrid::scrollContentsBy(int, int)
{
    viewport()->update();
}

void DrawGrid::paintEvent(QPaintEvent *event)
{
    if (colPitch() <= 0 || rowPitch() <= 0)
        return;
    QPainter painter(viewport());
    const QRect dirty = event->rect();
    const int offset = verticalScrollBar()->value();
    const int firstCol = std::max(0, dirty.left() / colPitch());
    const int lastCol = std::min(m_colCount - 1, dirty.right() / colPitch());
    // At offset 60 and a pitch of 25, a dirty top of 0 starts at row 2, which is partly scrolled
    // out. Below the last row the first index exceeds the last and the loops do nothing.
    const int firstRow = std::max(0, (dirty.top() + offset) / rowPitch());
    const int lastRow = std::min(m_rowCount - 1, (dirty.bottom() + offset) / rowPitch());

    // Lines first: text that runs over a cell's side is drawn over them.
    const QColor lineColour = palette().color(QPalette::Mid);
    const int line = gridLineWidth();
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int col = firstCol; col <= lastCol; ++col) {
            const QRect rect = cellRect(col, row);
            // QRect's right() is the last pixel inside, so the line starts one further on. This
            // strip is longer by the line's width to fill the corner that the strip below the cell
            // leaves out.
            painter.fillRect(
                QRect(rect.right() + 1, rect.top(), line, rect.height() + line), lineColour);
            painter.fillRect(QRect(rect.left(), rect.bottom() + 1, rect.width(), line), lineColour);
        }
    }
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int col = firstCol; col <= lastCol; ++col)
            paintCell(painter, col, row);
    }
}

void DrawGrid::paintCell(QPainter &painter, int col, int row)
{
    const QRect rect = cellRect(col, row);
    const bool current = col == m_col && row == m_row;
    const QColor background = palette().color(current ? QPalette::Highlight : QPalette::Button);
    const QColor text = palette().color(current ? QPalette::HighlightedText : QPalette::WindowText);

    painter.save();
    painter.fillRect(rect, background);
    painter.setPen(text);
    painter.setBrush(background);
    painter.setBackground(background);
    painter.setBackgroundMode(Qt::OpaqueMode);
    emit drawCell(painter, col, row, rect);
    painter.restore();

    // Drawn after the owner's painting so that it stays on top. The outline from drawRect reaches
    // one pixel past the rectangle's width and height, hence the -1.
    if (current && hasFocus()) {
        painter.save();
        painter.setPen(QPen(text, 0, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        painter.restore();
    }
}

void DrawGrid::handlePress(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    m_dragFrom.reset();
    if (event->button() == Qt::LeftButton) {
        const QPoint cell = cellAt(pos);
        if (cell.x() >= 0) {
            moveCurrent(cell.x(), cell.y(), false);
            m_dragFrom = pos;
        }
    }
    emit mousePressed(event->button(), event->modifiers(), pos);
}

void DrawGrid::mousePressEvent(QMouseEvent *event)
{
    handlePress(event);
}

void DrawGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt sends the second press as a double click instead of a press, so it gets the same handling
    // here.
    handlePress(event);
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

void DrawGrid::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragFrom || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint pos = event->position().toPoint();
    if ((pos - *m_dragFrom).manhattanLength() < QApplication::startDragDistance())
        return;
    const QPoint cell = cellAt(*m_dragFrom);
    // Cleared before the signal, so moves handled while the receiver runs a drag cannot start
    // another.
    m_dragFrom.reset();
    emit dragStarted(cell.x(), cell.y());
}

void DrawGrid::keyPressEvent(QKeyEvent *event)
{
    // Windows turns Shift+F10 into a context menu event itself; X11 hands it on as a key.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        askForMenu();
        event->accept();
        return;
    }
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // Whole rows that fit: 110 pixels at a pitch of 25 give 4, and at least 1 so that the key
    // still moves.
    const int page = std::max(1, viewport()->height() / std::max(1, rowPitch()));
    int col = m_col;
    int row = m_row;
    switch (event->key()) {
    case Qt::Key_Left:
        --col;
        break;
    case Qt::Key_Right:
        ++col;
        break;
    case Qt::Key_Up:
        --row;
        break;
    case Qt::Key_Down:
        ++row;
        break;
    case Qt::Key_PageUp:
        row -= page;
        break;
    case Qt::Key_PageDown:
        row += page;
        break;
    case Qt::Key_Home:
        col = 0;
        if (ctrl)
            row = 0;
        break;
    case Qt::Key_End:
        col = m_colCount - 1;
        if (ctrl)
            row = m_rowCount - 1;
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // From a current cell left outside the grid, keys lead back into it.
    moveCurrent(std::clamp(col, 0, m_colCount - 1), std::clamp(row, 0, m_rowCount - 1), true);
    event->accept();
}

void DrawGrid::contextMenuEvent(QContextMenuEvent *event)
{
    // A right-click is a button press (mousePressed); this is the menu key.
    if (event->reason() != QContextMenuEvent::Keyboard) {
        event->ignore();
        return;
    }
    askForMenu();
    event->accept();
}

void DrawGrid::askForMenu()
{
    if (!contains(m_col, m_row))
        return;
    // Scrolling comes first because cellRect depends on the bar's value.
    ensureRowVisible(m_row);
    emit menuKeyPressed(cellRect(m_col, m_row).center());
}

void DrawGrid::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
    // Qt tells of the grid's own focus after this handler: the current cell's comes next.
    QMetaObject::invokeMethod(
        this, [this] { AnnounceFocusedCell(*this); }, Qt::QueuedConnection);
}

void DrawGrid::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}
