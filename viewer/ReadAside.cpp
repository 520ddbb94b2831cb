#include "viewer/ReadAside.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>

#include <memory>

namespace {

// Shorter reads go by without the indication flickering up.
constexpr int PatienceMs = 400;

} // namespace

void ReadAside(const std::function<void()> &work, const QString &text, QWidget *parent)
{
    std::unique_ptr<QThread> thread(QThread::create(work));
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    // No cancel button: the read cannot be stopped part way.
    QProgressDialog progress(text, QString(), 0, 0, parent);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(PatienceMs);
    thread->start();
    if (!thread->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    thread->wait();
}
