#include "tests/common/UnansweredWindows.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>

namespace {

int Answers(const QWidget &window)
{
    // A window that was never counted has no such property, and the invalid QVariant reads as 0.
    return window.property(TestAnswersProperty).toInt();
}

int MessageBoxAnswers = 0;

bool Answered(const QDialog &dialog)
{
    return Answers(dialog) > 0
        || (MessageBoxAnswers > 0 && qobject_cast<const QMessageBox *>(&dialog));
}

QString Describe(const QDialog &dialog)
{
    QString text = QStringLiteral("\"%1\" (%2)").arg(dialog.windowTitle(), dialog.objectName());
    if (const auto *box = qobject_cast<const QMessageBox *>(&dialog))
        text += QStringLiteral(": ") + box->text();
    return text;
}

class UnansweredWindowGuard : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (!dialog || !dialog->isWindow() || !dialog->isModal() || Answered(*dialog))
            return false;
        // A progress indication asks nothing: it goes by itself when its work ends (work read
        // aside shows one where the machine is slow, as wine is).
        if (qobject_cast<QProgressDialog *>(dialog))
            return false;
        const QByteArray message
            = ("A modal window opened that the test does not answer: " + Describe(*dialog))
                  .toUtf8();
        QTest::qFail(message.constData(), __FILE__, __LINE__);
        // Once its own loop runs, so that the code that opened it goes on.
        QTimer::singleShot(0, dialog, &QDialog::reject);
        return false;
    }
};

void InstallUnansweredWindowGuard()
{
    QCoreApplication *application = QCoreApplication::instance();
    application->installEventFilter(new UnansweredWindowGuard(application));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallUnansweredWindowGuard)

AnswersWindow::AnswersWindow(QWidget &window)
    : m_window(&window)
{
    window.setProperty(TestAnswersProperty, Answers(window) + 1);
}

AnswersWindow::~AnswersWindow()
{
    // The QPointer is null when the window was destroyed first.
    if (m_window)
        m_window->setProperty(TestAnswersProperty, Answers(*m_window) - 1);
}

AnswersMessageBoxes::AnswersMessageBoxes()
{
    ++MessageBoxAnswers;
}

AnswersMessageBoxes::~AnswersMessageBoxes()
{
    --MessageBoxAnswers;
}
