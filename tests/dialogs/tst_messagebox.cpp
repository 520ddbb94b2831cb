/*
 * Checks message boxes by two routes. In one, a MessageBoxAnswerer passes the request to a
 * callback, so a test sees what the program asked for; in the other, BoxClicker reads the
 * QMessageBox widget on screen and presses a button. Either helper has to exist before
 * ShowMessageBox or ShowErrorBox is called, because the call returns only after the box is
 * answered or closed. What the helpers recorded during the call is compared after it.
 */
#include "dialogs/MessageBox.h"

#include "tests/common/MessageBoxAnswerer.h"
#include "tests/common/UnansweredWindows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <optional>

namespace {

// What a shown box looked like when the test found it.
struct SeenBox
{
    // Copied out as values, so that they can still be compared after the click has closed the box.
    QMessageBox::Icon icon;
    QString title, text;
    Qt::TextFormat format;
    QMessageBox::StandardButtons buttons;
    // NoButton if the box had no default button.
    QMessageBox::StandardButton defaultButton;
};

// Waits for the next modal message box, notes what it shows and clicks the given button.
class BoxClicker : public QObject
{
public:
    // Polling starts before the box exists. The timer then fires from the event loop that runs
    // while the box is modal, which is how the click happens although the test itself is still
    // inside ShowMessageBox.
    explicit BoxClicker(QMessageBox::StandardButton click)
        : m_click(click)
    {
        connect(&m_poll, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // With no modal window, or one of another kind, the cast gives null and the next tick
            // tries again 10 ms later.
            if (!box || !box->isVisible())
                return;
            // Stopped before the click, so that a later tick can neither overwrite what was seen
            // nor press a button of another box.
            m_poll.stop();
            QAbstractButton *current = box->defaultButton();
            seen = SeenBox { box->icon(), box->windowTitle(), box->text(), box->textFormat(),
                box->standardButtons(),
                current ? box->standardButton(current) : QMessageBox::NoButton };
            // The button must be one that the box was asked to show: QMessageBox::button() returns
            // null for others.
            box->button(m_click)->click();
        });
        m_poll.start(10);
    }

    // Empty until a box has been found, so tests verify it before reading through it.
    std::optional<SeenBox> seen;

private:
    AnswersMessageBoxes m_answers;
    QMessageBox::StandardButton m_click;
    QTimer m_poll;
};

} // namespace

class TestMessageBox : public QObject
{
    Q_OBJECT

private slots:
    // What a test's stand-in for the user reads: the request as the program made it, carriage
    // returns and all, though the box shows them as line breaks.
    void answererReceivesRequestAsGiven()
    {
        // Declared before the answerer, whose callback appends to it by reference.
        QList<MessageBoxRequest> requests;
        MessageBoxAnswerer answerer([&](const MessageBoxRequest &request) {
            requests.append(request);
            return QMessageBox::No;
        });
        const MessageBoxRequest request { QMessageBox::Warning, "Confirm",
            "Delete 'a.ter'?\rIt cannot be undone.", QMessageBox::Yes | QMessageBox::No,
            QMessageBox::No };

        QCOMPARE(ShowMessageBox(nullptr, request), QMessageBox::No);

        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].icon, QMessageBox::Warning);
        QCOMPARE(requests[0].title, QString("Confirm"));
        QCOMPARE(requests[0].text, QString("Delete 'a.ter'?\rIt cannot be undone."));
        QCOMPARE(requests[0].buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(requests[0].defaultButton, QMessageBox::No);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    void errorBox()
    {
        QList<MessageBoxRequest> requests;
        MessageBoxAnswerer answerer([&](const MessageBoxRequest &request) {
            requests.append(request);
            return QMessageBox::Ok;
        });

        ShowErrorBox("Failed to get data for 'x'");

        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].icon, QMessageBox::Critical);
        QCOMPARE(requests[0].title, QString("Orvanel"));
        QCOMPARE(requests[0].text, QString("Failed to get data for 'x'"));
        // The single button is wrapped as flags because QCOMPARE wants both sides of the same
        // type; Yes | No is already a flags value.
        QCOMPARE(requests[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }

    // The button travels as an int and is cast back to the enum in shownBox.
    void shownBox_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("click");

        QTest::newRow("carriage return breaks the line")
            << "first\rsecond"
            << "first\nsecond" << int(QMessageBox::Yes);
        // Replacing only the first carriage return would leave "a\nb\rc" and fail here.
        QTest::newRow("two lines broken twice") << "a\rb\rc"
                                                << "a\nb\nc" << int(QMessageBox::No);
        QTest::newRow("markup shown as written") << "<b>x</b>.ter"
                                                 << "<b>x</b>.ter" << int(QMessageBox::No);
    }

    void shownBox()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(int, click);
        // Has to be in place before ShowMessageBox blocks.
        BoxClicker clicker { QMessageBox::StandardButton(click) };

        const QMessageBox::StandardButton answer = ShowMessageBox(nullptr,
            { QMessageBox::Warning, "Confirm", text, QMessageBox::Yes | QMessageBox::No,
                QMessageBox::No });

        // A failed QVERIFY returns from the test, so the lines below never read an empty optional.
        QVERIFY(clicker.seen);
        QCOMPARE(answer, QMessageBox::StandardButton(click));
        QCOMPARE(clicker.seen->icon, QMessageBox::Warning);
        QCOMPARE(clicker.seen->title, QString("Confirm"));
        QCOMPARE(clicker.seen->text, shown);
        // The text alone proves nothing about markup: a rich text box returns the same string from
        // text() but draws x in bold.
        QCOMPARE(clicker.seen->format, Qt::PlainText);
        QCOMPARE(clicker.seen->buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(clicker.seen->defaultButton, QMessageBox::No);
    }

    void shownErrorBox()
    {
        BoxClicker clicker { QMessageBox::Ok };

        ShowErrorBox("Invalid data type for 'ShowRaw'");

        QVERIFY(clicker.seen);
        QCOMPARE(clicker.seen->icon, QMessageBox::Critical);
        QCOMPARE(clicker.seen->title, QString("Orvanel"));
        QCOMPARE(clicker.seen->text, QString("Invalid data type for 'ShowRaw'"));
        QCOMPARE(clicker.seen->buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }

    // A box shown while the answer runs (the answer acts, and the program asks again) is answered
    // by the answer of that moment.
    void answerMayGiveWayWhileItAnswers()
    {
        int calls = 0;
        QMessageBox::StandardButton inner = QMessageBox::NoButton;
        const MessageBoxRequest request { QMessageBox::Warning, "t", "x",
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No };
        MessageBoxAnswerer answerer([&](const MessageBoxRequest &) { return QMessageBox::No; });
        // Replaces the constructor's answer before any box has been asked for.
        answerer.setAnswer([&](const MessageBoxRequest &) {
            ++calls;
            // The running lambda still uses its captures after replacing itself, so the answerer
            // must keep it alive until it returns.
            answerer.setAnswer([](const MessageBoxRequest &) { return QMessageBox::Yes; });
            inner = ShowMessageBox(nullptr, request);
            return QMessageBox::No;
        });

        // The outer box gets No from the first lambda, the inner one Yes from its replacement. A
        // count of 1 shows that the first lambda was not entered again for the inner box.
        QCOMPARE(ShowMessageBox(nullptr, request), QMessageBox::No);
        QCOMPARE(inner, QMessageBox::Yes);
        QCOMPARE(calls, 1);
    }

    // A box that nothing answers would wait for a user forever: every test program fails the
    // test at once instead, and closes the box so that the test goes on.
    void unansweredBoxFailsTheTestAtOnce()
    {
        // The next check that Qt Test makes uses up this expectation. If nothing failed inside
        // ShowMessageBox, the comparison below would take it, pass unexpectedly and so fail the
        // test.
        QEXPECT_FAIL("", "nothing answers the box", Continue);
        const QMessageBox::StandardButton answer = ShowMessageBox(nullptr,
            { QMessageBox::Warning, "Confirm", "Nobody answers", QMessageBox::Ok,
                QMessageBox::Ok });
        // Closed, with no button pressed.
        QCOMPARE(answer, QMessageBox::NoButton);
    }
};

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
