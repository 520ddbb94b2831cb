#pragma once

#include "tests/common/UnansweredWindows.h"

#include <QCoreApplication>
#include <QEvent>
#include <QProgressDialog>

#include <optional>

// The test's user answers the busy indication or progress bar, which ReadAside and WriteAside
// make themselves: it is claimed as it shows, before the watch for unanswered windows sees it.
class AnswersIndication : public QObject
{
public:
    AnswersIndication() { QCoreApplication::instance()->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && !m_answer)
            if (auto *progress = qobject_cast<QProgressDialog *>(watched))
                m_answer.emplace(*progress);
        return false;
    }

private:
    std::optional<AnswersWindow> m_answer;
};
