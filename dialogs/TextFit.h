#pragma once

#include <QList>
#include <QRect>
#include <QSize>

class QAbstractButton;
class QGroupBox;
class QLabel;
class QWidget;

// Fits a window whose widgets the design places by hand to the texts of its labels in the font
// they really get. Wherever a text fits, the design stays to the pixel; only what must grow grows,
// and what lies below it or to its right makes room.
class TextFit
{
public:
    // Takes the window's size and the place of every widget in it as designed: call it once the
    // design is complete, after setupUi and the style's own moves (PlaceInClientArea).
    explicit TextFit(QWidget &window);

    // The window and every widget back as designed, before the texts are fitted afresh.
    void Restore();

    // A word-wrapped label grows in height to the lines it needs at its width; what lies below it
    // moves down by as much, and its parents and the window grow by as much.
    void GrowToLines(QLabel &label);

    // A one-line label grows to its text; what stands to its right moves right as far as it must.
    void GrowToWidth(QLabel &label);

    // A check box grows in width to its text, keeping the design's height; what stands to its
    // right moves right as far as it must.
    void GrowToWidth(QAbstractButton &box);

    // A one-line label grows to its text; the field after it starts later and keeps its right
    // edge.
    void GrowBeforeField(QLabel &label, QWidget &field);

    // The group box grows to hold its labels, with as much room right of them as left of them;
    // what stands to its right moves right as far as it must.
    void HoldLabels(QGroupBox &box);

    // The window grows until nothing passes its right or bottom edge, keeping there the room its
    // contents have on the left; the button keeps its distance to those edges, and a page that
    // fills the window fills it still.
    void GrowWindow(QWidget &button);

private:
    struct Placed
    {
        QWidget *widget;
        QRect designed;
    };

    void Note(QWidget &parent);
    QRect Designed(const QWidget &widget) const;
    bool FillsWindow(const Placed &placed) const;
    QList<QWidget *> Siblings(const QWidget &widget) const;
    void MakeRoomRightOf(const QWidget &widget);
    void MoveDownBelow(QWidget &widget, int oldBottom, int shift);

    QWidget &Window;
    QSize DesignedSize;
    QList<Placed> Widgets;
};
