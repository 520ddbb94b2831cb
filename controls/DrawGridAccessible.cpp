#include "controls/DrawGridAccessible.h"

#include "controls/DrawGrid.h"
#include "controls/PartAccessible.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QHash>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>

namespace {

// A menu item's text as it is read out: without the & of its mnemonic.
QString ActionName(const QAction *action)
{
    QString text = action->text();
    return text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
}

class CellAccessible : public PartAccessible<DrawGrid>,
                       public QAccessibleTableCellInterface,
                       public QAccessibleActionInterface
{
public:
    CellAccessible(DrawGrid *grid, int col, int row)
        : PartAccessible(grid)
        , m_col(col)
        , m_row(row)
    {
    }

    bool isValid() const override
    {
        return m_owner && m_col < m_owner->colCount() && m_row < m_owner->rowCount();
    }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        const DrawGrid::CellText cell = m_owner->cellText(m_col, m_row);
        switch (t) {
        case QAccessible::Name:
            return cell.name;
        case QAccessible::Description:
            return cell.description;
        default:
            return {};
        }
    }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect cell = m_owner->cellRect(m_col, m_row);
        return QRect(m_owner->viewport()->mapToGlobal(cell.topLeft()), cell.size());
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid())
            return state;
        const bool holds = !m_owner->cellText(m_col, m_row).name.isEmpty();
        state.selectable = holds;
        state.focusable = holds;
        state.selected = holds && isSelected();
        state.focused = state.selected && m_owner->hasFocus();
        state.invisible = !m_owner->viewport()->rect().intersects(m_owner->cellRect(m_col, m_row));
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface *>(this);
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    bool isSelected() const override
    {
        return isValid() && m_owner->col() == m_col && m_owner->row() == m_row;
    }
    QList<QAccessibleInterface *> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_col; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

    // The owner's menu's commands: for the current cell those enabled for it; for another, all,
    // since what is enabled is known only once it is current (asking must not move it).
    QStringList actionNames() const override
    {
        QStringList names;
        const bool current = isSelected();
        if (current)
            m_owner->refreshCellMenu();
        for (const QAction *action : commands()) {
            if (!current || action->isEnabled())
                names << ActionName(action);
        }
        return names;
    }
    // Makes the cell current, then does the command if it is enabled for it: once the call has
    // returned, since a command may open a modal window, and the assistive tool waits for its
    // answer.
    void doAction(const QString &name) override
    {
        if (commands().isEmpty() || !m_owner->setCurrentCell(m_col, m_row))
            return;
        m_owner->refreshCellMenu();
        for (QAction *action : commands()) {
            if (ActionName(action) == name && action->isEnabled()) {
                QMetaObject::invokeMethod(action, &QAction::trigger, Qt::QueuedConnection);
                return;
            }
        }
    }
    QStringList keyBindingsForAction(const QString &name) const override
    {
        for (const QAction *action : commands()) {
            if (ActionName(action) == name && !action->shortcut().isEmpty())
                return { action->shortcut().toString(QKeySequence::NativeText) };
        }
        return {};
    }

private:
    // The menu's items, none for a cell that holds nothing.
    QList<QAction *> commands() const
    {
        QList<QAction *> items;
        if (!isValid() || m_owner->cellText(m_col, m_row).name.isEmpty() || !m_owner->cellMenu())
            return items;
        for (QAction *action : m_owner->cellMenu()->actions()) {
            if (!action->isSeparator() && !action->menu() && action->isVisible())
                items << action;
        }
        return items;
    }

    int m_col;
    int m_row;
};

class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit GridAccessible(DrawGrid *grid)
        : QAccessibleWidget(grid, QAccessible::Table)
    {
    }
    ~GridAccessible() override
    {
        for (const QAccessible::Id id : std::as_const(m_cells))
            QAccessible::deleteAccessibleInterface(id);
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The cells are its children, row by row.
    int childCount() const override { return grid()->colCount() * grid()->rowCount(); }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        return cellAt(index / grid()->colCount(), index % grid()->colCount());
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const auto *cell
            = child ? const_cast<QAccessibleInterface *>(child)->tableCellInterface() : nullptr;
        if (!cell || child->parent() != this)
            return -1;
        return cell->rowIndex() * grid()->colCount() + cell->columnIndex();
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QPoint at = grid()->cellAt(grid()->viewport()->mapFromGlobal(QPoint(x, y)));
        return at.x() < 0 ? nullptr : cellAt(at.y(), at.x());
    }
    QAccessibleInterface *focusChild() const override
    {
        return grid()->hasFocus() ? current() : nullptr;
    }

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override
    {
        if (row < 0 || column < 0 || row >= grid()->rowCount() || column >= grid()->colCount())
            return nullptr;
        const int key = row * grid()->colCount() + column;
        // Cells keep their identity while the grid keeps its columns.
        auto found = m_cells.constFind(key);
        if (found != m_cells.cend()) {
            QAccessibleInterface *cell = QAccessible::accessibleInterface(*found);
            QAccessibleTableCellInterface *place = cell ? cell->tableCellInterface() : nullptr;
            if (place && place->rowIndex() == row && place->columnIndex() == column)
                return cell;
            QAccessible::deleteAccessibleInterface(*found);
        }
        auto *cell = new CellAccessible(grid(), column, row);
        m_cells.insert(key, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }
    int selectedCellCount() const override { return current() ? 1 : 0; }
    QList<QAccessibleInterface *> selectedCells() const override
    {
        if (QAccessibleInterface *cell = current())
            return { cell };
        return {};
    }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return grid()->colCount(); }
    int rowCount() const override { return grid()->rowCount(); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *) override { }

    // The current cell, when it holds something.
    QAccessibleInterface *current() const
    {
        QAccessibleInterface *cell = cellAt(grid()->row(), grid()->col());
        return cell && !cell->text(QAccessible::Name).isEmpty() ? cell : nullptr;
    }

private:
    DrawGrid *grid() const { return static_cast<DrawGrid *>(widget()); }

    mutable QHash<int, QAccessible::Id> m_cells;
};

QAccessibleInterface *GridFactory(const QString &key, QObject *object)
{
    if (key == QLatin1String("DrawGrid"))
        if (auto *grid = qobject_cast<DrawGrid *>(object))
            return new GridAccessible(grid);
    return nullptr;
}

} // namespace

void InstallDrawGridAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(GridFactory);
        return true;
    }();
    (void)installed;
}

void AnnounceCurrentCell(DrawGrid &grid)
{
    if (!QAccessible::isActive())
        return;
    auto *table = static_cast<GridAccessible *>(QAccessible::queryAccessibleInterface(&grid));
    QAccessibleInterface *cell = table ? table->current() : nullptr;
    if (!cell)
        return;
    QAccessibleEvent selection(cell, QAccessible::Selection);
    QAccessible::updateAccessibility(&selection);
    if (grid.hasFocus()) {
        QAccessibleEvent focus(cell, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}
