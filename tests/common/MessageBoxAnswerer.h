#pragma once

#include "dialogs/MessageBox.h"
#include "tests/common/UnansweredWindows.h"

#include <QPushButton>
#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <functional>

// The stand-in for the user at the program's message boxes. While it lives, every message box that
// shows is handed to the answer as the program asked for it, once the box runs its own loop, and
// is closed with the answer's button: the box is real, with its loop, only no one reads it.
class MessageBoxAnswerer : public QObject
{
public:
    using Answer = std::function<QMessageBox::StandardButton(const MessageBoxRequest &)>;

    explicit MessageBoxAnswerer(Answer answer)
        : m_answer(std::move(answer))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    // The answer for the boxes that show from now on.
    void setAnswer(Answer answer) { m_answer = std::move(answer); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        auto *box = qobject_cast<QMessageBox *>(watched);
        if (!box || !box->isWindow())
            return false;
        box->setProperty(TestAnswersProperty, box->property(TestAnswersProperty).toInt() + 1);
        QTimer::singleShot(0, box, [self = QPointer(this), box] {
            if (self)
                self->answer(*box);
        });
        return false;
    }

private:
    void answer(QMessageBox &box)
    {
        const QVariant asked = box.property(MessageBoxRequestTextProperty);
        QPushButton *current = box.defaultButton();
        const MessageBoxRequest request { box.icon(), box.windowTitle(),
            asked.isValid() ? asked.toString() : box.text(), box.standardButtons(),
            current ? box.standardButton(current) : QMessageBox::NoButton };
        // A copy, so that the answer may give way to another while it answers.
        const Answer answer = m_answer;
        const QMessageBox::StandardButton button = answer(request);
        if (QAbstractButton *press = box.button(button))
            press->click();
        else
            box.done(int(button));
    }

    Answer m_answer;
};
