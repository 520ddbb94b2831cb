#include "dialogs/TextFit.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>

#include <algorithm>
#include <climits>

namespace {

// The least room a widget keeps to one that grows towards it: the designs' gap between a caption
// and its field. Widgets designed closer keep their own gap.
constexpr int LeastGap = 8;

bool Beside(const QRect &a, const QRect &b)
{
    // QRect's bottom is the last row inside, so rows 10 to 29 and 30 to 49 are not beside each
    // other.
    return a.top() <= b.bottom() && b.top() <= a.bottom();
}

} // namespace

TextFit::TextFit(QWidget &window)
    : Window(window)
    , DesignedSize(window.size())
{
    Note(window);
}

// The widgets placed by hand: those of a layout or a scroll area are theirs to place.
void TextFit::Note(QWidget &parent)
{
    for (QWidget *child : parent.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow())
            continue;
        Widgets.append({ child, child->geometry() });
        if (!child->layout() && !qobject_cast<QAbstractScrollArea *>(child))
            Note(*child);
    }
}

void TextFit::Restore()
{
    Window.setFixedSize(DesignedSize);
    for (const Placed &placed : std::as_const(Widgets))
        placed.widget->setGeometry(placed.designed);
}

QRect TextFit::Designed(const QWidget &widget) const
{
    for (const Placed &placed : Widgets)
        if (placed.widget == &widget)
            return placed.designed;
    // A widget that was not noted, such as one inside a layout, counts as designed where it is
    // now.
    return widget.geometry();
}

bool TextFit::FillsWindow(const Placed &placed) const
{
    // Compares the designed place, so a page is still recognised after it or the window has grown.
    return placed.widget->parentWidget() == &Window
        && placed.designed == QRect(QPoint(), DesignedSize);
}

QList<QWidget *> TextFit::Siblings(const QWidget &widget) const
{
    // Tests isHidden and not isVisible, because no child is visible before the window is shown.
    QList<QWidget *> siblings;
    for (const Placed &placed : Widgets)
        if (placed.widget != &widget && placed.widget->parentWidget() == widget.parentWidget()
            && !placed.widget->isHidden())
            siblings.append(placed.widget);
    return siblings;
}

void TextFit::GrowToLines(QLabel &label)
{
    const QRect old = label.geometry();
    const int needed = label.heightForWidth(old.width());
    if (needed <= old.height())
        return;
    label.resize(old.width(), needed);
    // With 20 rows ending at 29 and 50 needed, a sibling at y 30 moves to 60, while one at 29
    // stays.
    MoveDownBelow(label, old.bottom(), needed - old.height());
}

void TextFit::MoveDownBelow(QWidget &widget, int oldBottom, int shift)
{
    for (QWidget *sibling : Siblings(widget))
        if (sibling->y() > oldBottom)
            sibling->move(sibling->x(), sibling->y() + shift);
    QWidget &parent = *widget.parentWidget();
    if (&parent == &Window) {
        Window.setFixedSize(Window.size() + QSize(0, shift));
        return;
    }
    // Taken before the resize, as the parent's own siblings are judged against its old bottom
    // edge.
    const int parentBottom = parent.geometry().bottom();
    parent.resize(parent.width(), parent.height() + shift);
    MoveDownBelow(parent, parentBottom, shift);
}

void TextFit::GrowToWidth(QLabel &label)
{
    const int oldWidth = label.width();
    label.resize(label.size().expandedTo(label.sizeHint()));
    if (label.width() > oldWidth)
        MakeRoomRightOf(label);
}

void TextFit::GrowToWidth(QAbstractButton &box)
{
    const int oldWidth = box.width();
    box.resize(std::max(oldWidth, box.sizeHint().width()), box.height());
    if (box.width() > oldWidth)
        MakeRoomRightOf(box);
}

void TextFit::GrowBeforeField(QLabel &label, QWidget &field)
{
    label.resize(label.size().expandedTo(label.sizeHint()));
    // The design's gap, at most 8: label right 99 and field left 104 give 4, so a label grown to
    // 129 starts the field at 134.
    const int gap = std::min(LeastGap, Designed(field).left() - Designed(label).right() - 1);
    QRect place = field.geometry();
    place.setLeft(std::max(place.left(), label.geometry().right() + 1 + gap));
    field.setGeometry(place);
}

// Moves what stands to the right of the widget (as designed, and beside it now) until it keeps
// its gap, and in turn what stands to the right of that.
void TextFit::MakeRoomRightOf(const QWidget &widget)
{
    const QRect designed = Designed(widget);
    for (QWidget *neighbour : Siblings(widget)) {
        // Judged by the design, since the widget may by now have grown over its neighbour.
        const QRect neighbourDesigned = Designed(*neighbour);
        if (neighbourDesigned.left() <= designed.right()
            || !Beside(neighbour->geometry(), widget.geometry()))
            continue;
        const int gap = std::min(LeastGap, neighbourDesigned.left() - designed.right() - 1);
        // With a designed right of 99 and a neighbour at 120 the gap is 8: growth to 111 shifts
        // nothing, growth to 119 shifts by 8.
        const int shift = widget.geometry().right() + 1 + gap - neighbour->x();
        if (shift > 0) {
            neighbour->move(neighbour->x() + shift, neighbour->y());
            MakeRoomRightOf(*neighbour);
        }
    }
}

void TextFit::HoldLabels(QGroupBox &box)
{
    int width = box.width();
    // A label at x 12 and 180 wide asks for 204, so the labels must have their final widths before
    // this call.
    for (const QLabel *label : box.findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
        if (!label->isHidden())
            width = std::max(width, label->x() + label->width() + label->x());
    if (width == box.width())
        return;
    box.resize(width, box.height());
    MakeRoomRightOf(box);
}

void TextFit::GrowWindow(QWidget &button)
{
    QRect contents;
    int leftRoom = INT_MAX;
    for (const Placed &placed : std::as_const(Widgets)) {
        QWidget &widget = *placed.widget;
        // A page that fills the window would bring the left room down to 0; the button is placed
        // from the edges afterwards.
        if (&widget == &button || FillsWindow(placed) || !widget.isVisibleTo(&Window))
            continue;
        const QRect inWindow(widget.mapTo(&Window, QPoint()), widget.size());
        contents |= inWindow;
        leftRoom = std::min(leftRoom, inWindow.left());
    }
    if (contents.isNull())
        return;

    const QRect buttonDesigned = Designed(button);
    const int rightOfButton = DesignedSize.width() - buttonDesigned.right() - 1;
    const int belowButton = DesignedSize.height() - buttonDesigned.bottom() - 1;
    // Contents ending at 419 with 16 free on the left need a width of 436.
    const QSize size(std::max(Window.width(), contents.right() + 1 + leftRoom),
        std::max(Window.height(), contents.bottom() + 1 + leftRoom));
    Window.setFixedSize(size);
    button.move(size.width() - rightOfButton - button.width(),
        size.height() - belowButton - button.height());
    for (const Placed &placed : std::as_const(Widgets))
        if (FillsWindow(placed))
            placed.widget->resize(size);
}
