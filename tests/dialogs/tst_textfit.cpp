#include "dialogs/TextFit.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

// The fitting rules on small windows of their own, where each rule shows alone: a label's text is
// made longer than its designed place, and the test checks what moves and by how much.
class TestTextFit : public QObject
{
    Q_OBJECT

private slots:
    // A wrapped label in a group box: what lies below it in the box moves down, the box grows,
    // and what lies below the box and the window grow by as much; what lies beside it stays.
    void growsDownThroughItsParents()
    {
        QWidget window;
        window.resize(300, 200);
        QGroupBox box(&window);
        box.setGeometry(10, 10, 200, 100);
        QLabel wrapped(&box);
        wrapped.setWordWrap(true);
        wrapped.setGeometry(8, 20, 150, 20);
        QLabel under(QStringLiteral("Under"), &box);
        under.setGeometry(8, 50, 100, 15);
        QLabel beside(QStringLiteral("Beside"), &window);
        beside.setGeometry(220, 10, 60, 15);
        QPushButton button(&window);
        button.setGeometry(100, 150, 75, 25);
        TextFit fit(window);

        wrapped.setText(QString("words ").repeated(60).trimmed());
        fit.GrowToLines(wrapped);

        const int grows = wrapped.heightForWidth(150) - 20;
        QVERIFY(grows > 0);
        QCOMPARE(wrapped.geometry(), QRect(8, 20, 150, 20 + grows));
        QCOMPARE(under.geometry(), QRect(8, 50 + grows, 100, 15));
        QCOMPARE(box.geometry(), QRect(10, 10, 200, 100 + grows));
        QCOMPARE(beside.geometry(), QRect(220, 10, 60, 15));
        QCOMPARE(button.geometry(), QRect(100, 150 + grows, 75, 25));
        QCOMPARE(window.size(), QSize(300, 200 + grows));

        fit.Restore();

        QCOMPARE(wrapped.geometry(), QRect(8, 20, 150, 20));
        QCOMPARE(button.geometry(), QRect(100, 150, 75, 25));
        QCOMPARE(window.size(), QSize(300, 200));
    }

    void makesRoomToTheRight_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("moves");
        QTest::newRow("short text") << "ab" << false;
        QTest::newRow("long text") << QString("a long text ").repeated(6) << true;
    }

    // A one-line label grows; the widgets in a row to its right move only as far as they must
    // to keep a gap of 8 (or their own smaller one), each in turn; a widget above or below the
    // row stays.
    void makesRoomToTheRight()
    {
        QFETCH(QString, text);
        QFETCH(bool, moves);
        QWidget window;
        window.resize(400, 100);
        QLabel first(&window);
        first.setGeometry(10, 10, 40, 15);
        QLabel second(QStringLiteral("second"), &window);
        second.setGeometry(80, 10, 60, 15);
        QLabel third(QStringLiteral("third"), &window);
        third.setGeometry(143, 10, 60, 15);
        QLabel below(QStringLiteral("below"), &window);
        below.setGeometry(80, 40, 60, 15);
        TextFit fit(window);

        first.setText(text);
        fit.GrowToWidth(first);

        QCOMPARE(first.width(), std::max(40, first.sizeHint().width()));
        const int secondLeft = std::max(80, first.geometry().right() + 1 + 8);
        QCOMPARE(second.geometry(), QRect(secondLeft, 10, 60, 15));
        // The third was designed 3 pixels after the second, and keeps those.
        QCOMPARE(third.geometry(), QRect(std::max(143, secondLeft + 60 + 3), 10, 60, 15));
        QCOMPARE(second.x() > 80, moves);
        QCOMPARE(below.geometry(), QRect(80, 40, 60, 15));
    }

    // The window grows to what it holds, with the room its contents have on the left; the button
    // keeps its distances to the right and bottom edges, and a page that fills the window grows
    // with it.
    void windowGrowsToItsContents()
    {
        QWidget window;
        window.resize(200, 100);
        QWidget page(&window);
        page.setGeometry(0, 0, 200, 100);
        QLabel label(&page);
        label.setGeometry(12, 10, 50, 15);
        QPushButton button(&window);
        button.setGeometry(110, 65, 75, 25);
        TextFit fit(window);

        label.setText(QString("a long text ").repeated(10));
        fit.GrowToWidth(label);
        fit.GrowWindow(button);

        const int width = 12 + label.width() + 12;
        QVERIFY(width > 200);
        QCOMPARE(window.size(), QSize(width, 100));
        QCOMPARE(page.geometry(), QRect(0, 0, width, 100));
        QCOMPARE(button.geometry(), QRect(width - 15 - 75, 65, 75, 25));

        fit.Restore();
        label.setText(QStringLiteral("short"));
        fit.GrowToWidth(label);
        fit.GrowWindow(button);

        QCOMPARE(window.size(), QSize(200, 100));
        QCOMPARE(page.geometry(), QRect(0, 0, 200, 100));
        QCOMPARE(button.geometry(), QRect(110, 65, 75, 25));
    }
};

QTEST_MAIN(TestTextFit)
#include "tst_textfit.moc"
