#include "dialogs/ReadAside.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <QWindow>

namespace {

// Shorter reads go by without the indication flickering up.
constexpr int PatienceMs = 400;

bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

// While the work runs, the user's input reaches nothing but the busy indication, so that nothing
// else starts meanwhile; it is taken at once rather than left waiting, and Esc gives up waiting,
// whether the indication shows yet or not.
class InputHold : public QObject
{
public:
    explicit InputHold(QEventLoop &loop)
        : m_loop(loop)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    void letThrough(QWidget *indication) { m_indication = indication; }
    bool gaveUp() const { return m_gaveUp; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!IsUserInput(event->type()) || isIndication(watched))
            return false;
        if (event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            m_gaveUp = true;
            m_loop.quit();
        }
        return true;
    }

private:
    bool isIndication(QObject *watched) const
    {
        if (!m_indication)
            return false;
        if (watched == m_indication->windowHandle())
            return true;
        return watched->isWidgetType()
            && (watched == m_indication
                || m_indication->isAncestorOf(static_cast<QWidget *>(watched)));
    }

    QEventLoop &m_loop;
    QPointer<QWidget> m_indication;
    bool m_gaveUp = false;
};

} // namespace

bool ReadAside(std::function<void()> work, const QString &text, QWidget *parent)
{
    // The thread outlives this call when the user gives up on it: it deletes itself once done.
    QThread *thread = QThread::create(std::move(work));
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    bool done = false;
    QEventLoop loop;
    QObject::connect(thread, &QThread::finished, &loop, [&] {
        done = true;
        loop.quit();
    });
    InputHold hold(loop);
    QTimer::singleShot(PatienceMs, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec();
    if (done || hold.gaveUp())
        return done;
    QProgressDialog progress(text, QProgressDialog::tr("Cancel"), 0, 0, parent);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    hold.letThrough(&progress);
    // Esc rejects the dialog; its button cancels it.
    QObject::connect(&progress, &QProgressDialog::canceled, &loop, &QEventLoop::quit);
    QObject::connect(&progress, &QDialog::rejected, &loop, &QEventLoop::quit);
    progress.show();
    loop.exec();
    return done;
}
