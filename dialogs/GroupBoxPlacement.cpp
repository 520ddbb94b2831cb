#include "dialogs/GroupBoxPlacement.h"

#include <QGroupBox>

namespace {
// Where the design's client area began: a caption line of 13 pixels and a 3D frame of 2.
constexpr QPoint DesignClientOrigin(2, 15);
} // namespace

void PlaceInClientArea(QGroupBox &box)
{
    const QPoint shift = box.contentsRect().topLeft() - DesignClientOrigin;
    for (QWidget *child : box.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        child->move(child->pos() + shift);
}
