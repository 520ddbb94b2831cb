#include "controls/DrawGridAccessible.h"

#include "controls/DrawGrid.h"
#include "controls/PartAccessible.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QCoreApplication>
#include <QHash>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>

#include <algorithm>

namespace {

// A menu item's text as it is read out: without the & of its mnemonic.
QString MenuText(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
}

// A command of the menu, or of one of its submenus.
struct Command
{
    QAction *action;
    QString name; // "Refresh List", or with its submenu's title: "Raw Files: Show"
};

// The cells that hold something are the first ones, row by row: the grid reads as a list of them
// (as file managers' icon views read), each item one cell that keeps its row and column.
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
        return m_owner && m_col < m_owner->colCount() && m_row < m_owner->rowCount()
            && m_row * m_owner->colCount() + m_col < m_owner->itemCount();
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
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid())
            return state;
        state.selectable = true;
        state.focusable = true;
        state.selected = isSelected();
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
        for (const Command &command : commands()) {
            if (!current || command.action->isEnabled())
                names << command.name;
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
        for (const Command &command : commands()) {
            if (command.name == name && command.action->isEnabled()) {
                QMetaObject::invokeMethod(command.action, &QAction::trigger, Qt::QueuedConnection);
                return;
            }
        }
    }
    QStringList keyBindingsForAction(const QString &name) const override
    {
        for (const Command &command : commands()) {
            if (command.name == name && !command.action->shortcut().isEmpty())
                return { command.action->shortcut().toString(QKeySequence::NativeText) };
        }
        return {};
    }

private:
    // The menu's items and those of its submenus, in the menu's order.
    QList<Command> commands() const
    {
        QList<Command> items;
        if (isValid() && m_owner->cellMenu())
            AddCommands(*m_owner->cellMenu(), QString(), items);
        return items;
    }
    // The commands of a submenu are named with its title: "Raw Files: Show".
    static void AddCommands(const QMenu &menu, const QString &submenu, QList<Command> &items)
    {
        for (QAction *action : menu.actions()) {
            if (action->isSeparator() || !action->isVisible())
                continue;
            const QString name
                = MenuText(action->menu() ? action->menu()->title() : action->text());
            //: A command of a submenu as a screen reader names it: %1 is the submenu's title, %2
            //: the command ("Raw Files: Show")
            const QString named = submenu.isEmpty()
                ? name
                : QCoreApplication::translate("DrawGrid", "%1: %2").arg(submenu, name);
            if (action->menu())
                AddCommands(*action->menu(), named, items);
            else
                items.append({ action, named });
        }
    }

    int m_col;
    int m_row;
};

class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit GridAccessible(DrawGrid *grid)
        : QAccessibleWidget(grid, QAccessible::List)
    {
    }
    ~GridAccessible() override
    {
        for (const Cell &cell : std::as_const(m_cells))
            QAccessible::deleteAccessibleInterface(cell.id);
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // Its own description only: the tooltip is a mouse user's hint, which a screen reader would
    // read at every return to the grid.
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Description)
            return widget()->accessibleDescription();
        return QAccessibleWidget::text(t);
    }

    // The cells that hold something are its children, row by row.
    int childCount() const override { return items(); }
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
        if (!cell || child->parent() != this || !child->isValid())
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
        if (key >= items())
            return nullptr;
        // A cell keeps its identity while it keeps its place and its entry; another entry in its
        // place is another item, which a screen reader reads afresh when it takes the focus.
        const QString name = grid()->cellText(column, row).name;
        auto found = m_cells.constFind(key);
        if (found != m_cells.cend()) {
            QAccessibleInterface *cell = QAccessible::accessibleInterface(found->id);
            QAccessibleTableCellInterface *place = cell ? cell->tableCellInterface() : nullptr;
            if (place && place->rowIndex() == row && place->columnIndex() == column
                && found->name == name)
                return cell;
            QAccessible::deleteAccessibleInterface(found->id);
        }
        auto *cell = new CellAccessible(grid(), column, row);
        m_cells.insert(key, { QAccessible::registerAccessibleInterface(cell), name });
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
    // Only as many as the items take: an empty grid has none.
    int columnCount() const override { return items() > 0 ? grid()->colCount() : 0; }
    int rowCount() const override
    {
        const int columns = grid()->colCount();
        return std::min(grid()->rowCount(), (items() + columns - 1) / columns);
    }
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
    QAccessibleInterface *current() const { return cellAt(grid()->row(), grid()->col()); }

private:
    DrawGrid *grid() const { return static_cast<DrawGrid *>(widget()); }
    int items() const
    {
        return std::clamp(grid()->itemCount(), 0, grid()->colCount() * grid()->rowCount());
    }

    struct Cell
    {
        QAccessible::Id id;
        QString name;
    };
    mutable QHash<int, Cell> m_cells;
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

void AnnounceFocusedCell(DrawGrid &grid)
{
    if (!QAccessible::isActive() || !grid.hasFocus())
        return;
    auto *table = static_cast<GridAccessible *>(QAccessible::queryAccessibleInterface(&grid));
    if (QAccessibleInterface *cell = table ? table->current() : nullptr) {
        QAccessibleEvent focus(cell, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}
