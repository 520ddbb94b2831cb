#include "dialogs/ReadAside.h"

#include "dialogs/InputHold.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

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
    QTimer::singleShot(AsidePatienceMs, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec();
    if (done || hold.gaveUp())
        return done;
    QProgressDialog progress(
        text, QCoreApplication::translate("ReadAside", "Cancel"), 0, 0, parent);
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
