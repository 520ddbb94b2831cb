#include "dialogs/WriteAside.h"

#include "dialogs/InputHold.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>

namespace {

constexpr int ProgressStepMs = 100;
// The bar's range, whatever the work counts in.
constexpr int BarSteps = 1000;

// What the work's thread and the window's thread share.
struct Shared
{
    std::atomic<qint64> done { 0 };
    std::atomic<qint64> total { 0 };
    std::atomic<bool> stop { false };
    bool result = false;
};

} // namespace

bool WriteAside(
    std::function<bool(const WorkProgress &)> work, const QString &text, QWidget *parent)
{
    auto shared = std::make_shared<Shared>();
    QThread *thread = QThread::create([shared, work = std::move(work)] {
        shared->result = work([&shared = *shared](qint64 done, qint64 total) {
            shared.done = done;
            shared.total = total;
            return !shared.stop;
        });
    });
    bool finished = false;
    QEventLoop loop;
    QObject::connect(thread, &QThread::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    InputHold hold(loop);
    QTimer::singleShot(AsidePatienceMs, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec();

    std::unique_ptr<QProgressDialog> progress;
    QTimer steps;
    if (!finished && !hold.gaveUp()) {
        progress = std::make_unique<QProgressDialog>(
            text, QCoreApplication::translate("WriteAside", "Cancel"), 0, BarSteps, parent);
        progress->setWindowModality(Qt::ApplicationModal);
        progress->setMinimumDuration(0);
        progress->setAutoClose(false);
        progress->setAutoReset(false);
        hold.letThrough(progress.get());
        QObject::connect(&steps, &QTimer::timeout, progress.get(), [&] {
            const qint64 total = shared->total;
            if (total > 0)
                progress->setValue(int(shared->done * BarSteps / total));
        });
        // Esc rejects the dialog; its button cancels it.
        QObject::connect(progress.get(), &QProgressDialog::canceled, &loop, &QEventLoop::quit);
        QObject::connect(progress.get(), &QDialog::rejected, &loop, &QEventLoop::quit);
        steps.start(ProgressStepMs);
        progress->show();
        loop.exec();
    }
    // Given up on: the work is asked to stop, and what it leaves is settled before returning.
    shared->stop = true;
    steps.stop();
    if (progress)
        progress->setLabelText(QCoreApplication::translate("WriteAside", "Stopping..."));
    while (!finished)
        loop.exec();
    thread->wait();
    delete thread;
    return shared->result;
}
