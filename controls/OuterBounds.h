#pragma once

#include <QObject>
#include <QRect>

#include <optional>

class QWidget;

// Where a window lands when its stored bounds no longer fit the screen it opens on (another
// monitor, another display scale): moved into the area first, then shrunk to it. Bounds that fit
// come back unchanged.
QRect FitIntoArea(const QRect &bounds, const QRect &area);

// Places a window by its outer bounds, its frame included, as Windows reports a window's bounds and
// the settings store them, and keeps it on the screen it opens on. Set the parts that are known
// before the window is first shown; a part left unset keeps the window's own.
//
// Qt places a window that has not been shown by its frame, but sizes it without the frame, and
// learns the frame only once the window has one (under X11 once the window manager has framed
// it). So the window opens at the stored place with the stored size as its inner size; at its
// first expose, with the frame known, it gets the inner size that makes its outer bounds those
// asked for, and is moved and shrunk into its screen if they do not fit there. Under X11 its
// native window must not be made before it is shown: Qt would then forget that the place was the
// frame's. Windows frames a window as it is made, so there it is made at once and sized exactly.
class OuterBounds : public QObject
{
public:
    explicit OuterBounds(QWidget &window);

    void setLeft(int x);
    void setTop(int y);
    void setWidth(int width);
    void setHeight(int height);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();
    void fitToFrame();

    QWidget &m_window;
    std::optional<int> m_left, m_top, m_width, m_height; // asked for, until the first expose
};
