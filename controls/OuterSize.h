#pragma once

#include <QObject>

#include <optional>

class QWidget;

// Sizes a window by its outer size, its frame included, as Windows reports a window's bounds and
// the settings store them. Qt places a window by its frame but sizes it without, and learns the
// frame's size only once the window has one: on Windows as soon as it is created, under X11 once
// the window manager has framed it. A size set before that is set again, with the frame the
// window then has, when it is first shown.
class OuterSize : public QObject
{
public:
    explicit OuterSize(QWidget &window);

    void setWidth(int width);
    void setHeight(int height);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchFirstShow();
    void fit();

    QWidget &m_window;
    std::optional<int> m_width, m_height; // the outer size asked for, until the first show
    bool m_watching = false;
};
