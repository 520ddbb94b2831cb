#include "converter/ConsoleProgress.h"
#include "tests/converter/ConvertRun.h"

#ifdef Q_OS_LINUX
#include "PseudoTerminal.h"
#endif

#include <QTest>

#include <cstdio>

// The progress line: in place on a terminal, nothing elsewhere.
class TestConsoleProgress : public QObject
{
    Q_OBJECT

private slots:
    void percent_data();
    void percent();
    void rewrittenInPlace();
    void nothingWhereNotShown();
    void terminalsTold();
};

void TestConsoleProgress::percent_data()
{
    QTest::addColumn<qint64>("done");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<int>("percent");
    QTest::newRow("start") << qint64(0) << qint64(58) << 0;
    QTest::newRow("halfway") << qint64(29) << qint64(58) << 50;
    QTest::newRow("short of the end, rounded down") << qint64(57) << qint64(58) << 98;
    QTest::newRow("end") << qint64(58) << qint64(58) << 100;
    QTest::newRow("beyond the end") << qint64(70) << qint64(58) << 100;
    QTest::newRow("nothing to do") << qint64(0) << qint64(0) << 0;
    QTest::newRow("rows of a large grid") << qint64(1) << qint64(65536) << 0;
}

void TestConsoleProgress::percent()
{
    QFETCH(qint64, done);
    QFETCH(qint64, total);
    QFETCH(int, percent);
    QCOMPARE(ConsoleProgress::Percent(done, total), percent);
}

void TestConsoleProgress::rewrittenInPlace()
{
    std::FILE *file = std::tmpfile();
    QVERIFY(file);
    {
        ConsoleProgress progress(file, true);
        progress.show(QStringLiteral("Filling: 0%"));
        progress.show(QStringLiteral("Filling: 0%"));
        progress.show(QStringLiteral("Filling: 100%"));
        // A shorter line covers the end of the longer one before it.
        progress.show(QStringLiteral("Wrote ü: 7%"));
        progress.clear();
        progress.show(QStringLiteral("Again: 1%"));
    }
    // The last line is cleared as the progress goes.
    QCOMPARE(convertrun::Bytes(file),
        QByteArray("\rFilling: 0%\rFilling: 100%\rWrote \xc3\xbc: 7%  \r           \r"
                   "\rAgain: 1%\r         \r"));
    std::fclose(file);
}

void TestConsoleProgress::nothingWhereNotShown()
{
    std::FILE *file = std::tmpfile();
    QVERIFY(file);
    QVERIFY(!ConsoleProgress::IsTerminal(file));
    {
        ConsoleProgress progress(file, false);
        progress.show(QStringLiteral("Filling: 0%"));
        progress.show(QStringLiteral("Filling: 50%"));
        progress.clear();
        progress.show(QStringLiteral("Writing: 50%"));
    }
    QCOMPARE(convertrun::Bytes(file), QByteArray());
    std::fclose(file);
}

void TestConsoleProgress::terminalsTold()
{
#ifdef Q_OS_LINUX
    PseudoTerminal terminal;
    QVERIFY(terminal.program());
    QVERIFY(ConsoleProgress::IsTerminal(terminal.program()));
#else
    QSKIP("A pseudo-terminal is opened on Linux only");
#endif
}

QTEST_GUILESS_MAIN(TestConsoleProgress)
#include "tst_consoleprogress.moc"
