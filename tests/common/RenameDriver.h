#pragma once

#include "dialogs/RenameForm.h"
#include "tests/common/UnansweredWindows.h"

#include <QEvent>
#include <QLineEdit>
#include <QObject>
#include <QTimer>

#include <functional>

// Answers the rename dialog each time it shows, once the dialog runs its own loop: answer() is
// given the dialog and returns the text to type and accept, or a null string to cancel.
class RenameDriver : public QObject
{
public:
    using Answer = std::function<QString(TfrmRename &)>;
    RenameDriver(TfrmRename &dialog, Answer answer)
        : m_dialog(dialog)
        , m_answers(dialog)
        , m_answer(std::move(answer))
    {
        dialog.installEventFilter(this);
    }
    int shown = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            QTimer::singleShot(0, this, [this] {
                ++shown;
                const QString text = m_answer(m_dialog);
                if (text.isNull()) {
                    m_dialog.reject();
                } else {
                    m_dialog.edtFilename()->setText(text);
                    m_dialog.accept();
                }
            });
        }
        return false;
    }

private:
    TfrmRename &m_dialog;
    AnswersWindow m_answers;
    Answer m_answer;
};
