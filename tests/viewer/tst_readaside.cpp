#include "viewer/ReadAside.h"

#include <QTest>
#include <QThread>
#include <QTimer>

#include <condition_variable>
#include <mutex>

// Work read aside runs on a thread of its own while the window's thread goes on with its events,
// and ReadAside returns only once the work is done.
class TestReadAside : public QObject
{
    Q_OBJECT

private slots:
    void eventsRunWhileTheWorkWaits();
    void workDoneAtOnceReturns();
};

// The work waits for a timer of the window's thread to fire: it can end only if the message loop
// runs while the work does.
void TestReadAside::eventsRunWhileTheWorkWaits()
{
    std::mutex lock;
    std::condition_variable changed;
    bool timerFired = false;
    bool workSawTimer = false;
    bool workOnOwnThread = false;
    QThread *const windowThread = QThread::currentThread();
    QTimer::singleShot(0, [&] {
        const std::lock_guard<std::mutex> guard(lock);
        timerFired = true;
        changed.notify_all();
    });
    bool done = false;
    ReadAside(
        [&] {
            workOnOwnThread = QThread::currentThread() != windowThread;
            std::unique_lock<std::mutex> guard(lock);
            // Bounded, so that a loop that never ran fails the test instead of hanging it.
            workSawTimer
                = changed.wait_for(guard, std::chrono::seconds(20), [&] { return timerFired; });
            done = true;
        },
        QStringLiteral("Reading"), nullptr);
    QVERIFY(done);
    QVERIFY(workOnOwnThread);
    QVERIFY(workSawTimer);
}

void TestReadAside::workDoneAtOnceReturns()
{
    int runs = 0;
    ReadAside([&] { ++runs; }, QStringLiteral("Reading"), nullptr);
    QCOMPARE(runs, 1);
}

QTEST_MAIN(TestReadAside)
#include "tst_readaside.moc"
