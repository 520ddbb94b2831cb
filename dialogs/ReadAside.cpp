#include "dialogs/ReadAside.h"

#include "dialogs/InputHold.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>
#include <QThreadPool>
#include <QTimer>

#include <memory>

namespace {

// The threads work aside runs on, never ended before the program ends: on Windows a thread that
// ends after running GDAL (which throws and catches C++ exceptions inside) leaves MinGW's lock of
// its thread keys held, and the program then hangs as it exits.
QThreadPool &AsideThreads()
{
    static QThreadPool *const threads = [] {
        auto *pool = new QThreadPool;
        pool->setExpiryTimeout(-1);
        return pool;
    }();
    return *threads;
}

// What the window's thread hears of the work: whether it is done, and the wait to end then.
struct Waiting
{
    bool done = false;
    QPointer<QEventLoop> loop;
};

} // namespace

bool ReadAside(std::function<void()> work, const QString &text, QWidget *parent)
{
    // The work runs to its end when the user gives up on it; only the window's thread touches
    // what it tells.
    auto waiting = std::make_shared<Waiting>();
    QEventLoop loop;
    waiting->loop = &loop;
    AsideThreads().start([work = std::move(work), waiting] {
        work();
        if (QCoreApplication *program = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                program,
                [waiting] {
                    waiting->done = true;
                    if (waiting->loop)
                        waiting->loop->quit();
                },
                Qt::QueuedConnection);
    });
    InputHold hold(loop);
    QTimer::singleShot(AsidePatienceMs, &loop, &QEventLoop::quit);
    loop.exec();
    if (waiting->done || hold.gaveUp())
        return waiting->done;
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
    return waiting->done;
}
