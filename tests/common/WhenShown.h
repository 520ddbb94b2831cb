#pragma once

#include "tests/common/UnansweredWindows.h"

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs an action each time a window shows, once a modal window has entered its own loop: the
// test's stand-in for the user who answers it.
class WhenShown : public QObject
{
public:
    WhenShown(QWidget &window, std::function<void()> action)
        : m_answers(window)
        , m_action(std::move(action))
    {
        window.installEventFilter(this);
    }
    int shown = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            QTimer::singleShot(0, this, [this] {
                ++shown;
                m_action();
            });
        }
        return false;
    }

private:
    AnswersWindow m_answers;
    std::function<void()> m_action;
};
