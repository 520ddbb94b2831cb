#include "dialogs/ReadAside.h"
#include "tests/common/AnswersIndication.h"
#include "tests/common/UnansweredWindows.h"

#include <QApplication>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

namespace {

// Work that waits until the test lets it go; at most 20 s, so that a fault fails the test rather
// than hangs it.
class HeldWork
{
public:
    void run()
    {
        std::unique_lock<std::mutex> guard(m_lock);
        m_changed.wait_for(guard, std::chrono::seconds(20), [&] { return m_open; });
        m_finished = true;
    }
    void letGo()
    {
        {
            const std::lock_guard<std::mutex> guard(m_lock);
            m_open = true;
        }
        m_changed.notify_all();
    }
    bool finished()
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        return m_finished;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_open = false;
    bool m_finished = false;
};

} // namespace

// Work read aside runs on a thread of its own while the window's thread goes on with its events,
// and ReadAside returns once the work is done, or when the user gives up waiting.
class TestReadAside : public QObject
{
    Q_OBJECT

private slots:
    void eventsRunWhileTheWorkWaits();
    void workDoneAtOnceReturns();
    void givingUpReturnsWhileTheWorkGoesOn_data();
    void givingUpReturnsWhileTheWorkGoesOn();
    void inputBeforeTheIndicationStartsNothing();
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

void TestReadAside::givingUpReturnsWhileTheWorkGoesOn_data()
{
    QTest::addColumn<bool>("byButton");
    QTest::newRow("Esc") << false;
    QTest::newRow("Cancel") << true;
}

// The work waits until the test lets it go, which it does only after ReadAside has returned: a
// ReadAside that waited for the work would never return.
void TestReadAside::givingUpReturnsWhileTheWorkGoesOn()
{
    QFETCH(bool, byButton);
    auto work = std::make_shared<HeldWork>();
    bool indicationShown = false;
    AnswersIndication answers;
    QTimer giveUp;
    QObject::connect(&giveUp, &QTimer::timeout, [&] {
        auto *progress = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
        if (!progress || !progress->isVisible())
            return;
        giveUp.stop();
        indicationShown = progress->labelText() == QStringLiteral("Reading big.tif");
        if (byButton)
            progress->findChild<QPushButton *>()->click();
        else
            QTest::keyClick(progress, Qt::Key_Escape);
    });
    giveUp.start(20);
    const bool done
        = ReadAside([work] { work->run(); }, QStringLiteral("Reading big.tif"), nullptr);
    QVERIFY(!done);
    QVERIFY(indicationShown);
    QVERIFY(!work->finished());
    work->letGo();
    QTRY_VERIFY(work->finished());
}

// Before the indication shows, the user's input starts nothing: a key typed into a window is
// taken and goes nowhere, and Esc gives up at once, without waiting for the indication.
void TestReadAside::inputBeforeTheIndicationStartsNothing()
{
    QLineEdit edit;
    edit.show();
    QVERIFY(QTest::qWaitForWindowActive(&edit));
    auto work = std::make_shared<HeldWork>();
    AnswersIndication answers;
    bool indicationShown = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        indicationShown
            = indicationShown || qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
    });
    watch.start(5);
    QTimer::singleShot(0, [&] {
        QTest::keyClick(&edit, Qt::Key_A);
        QTest::keyClick(&edit, Qt::Key_Escape);
    });
    const bool done = ReadAside([work] { work->run(); }, QStringLiteral("Reading big.tif"), &edit);
    watch.stop();
    QVERIFY(!done);
    QVERIFY(!indicationShown);
    QCOMPARE(edit.text(), QString());
    work->letGo();
    QTRY_VERIFY(work->finished());
}

QTEST_MAIN(TestReadAside)
#include "tst_readaside.moc"
