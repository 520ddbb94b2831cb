#include "dialogs/NumberText.h"

#include <QLocale>
#include <QtTest>

#include <bit>
#include <charconv>
#include <limits>

class TestNumberText : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void altitudeText_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("text");

        QTest::newRow("zero") << "C" << 0.0f << "0.000";
        QTest::newRow("negative half") << "C" << -0.5f << "-0.500";
        QTest::newRow("rounds up past the third decimal") << "C" << 228.046875f << "228.047";
        QTest::newRow("rounds down past the third decimal") << "C" << -49.609375f << "-49.609";
        QTest::newRow("quarter steps") << "C" << 63.75f << "63.750";
        // An exact half rounds away from zero, as a person rounds decimals; C's printf gives
        // "0.062", rounding the binary tie to even.
        QTest::newRow("exact half rounds away from zero") << "C" << 0.0625f << "0.063";
        // English groups thousands by default; altitudes never are.
        QTest::newRow("no grouping in English") << "en_US" << 16254.49609375f << "16254.496";
        QTest::newRow("comma locale") << "de_DE" << -0.5f << "-0,500";
        QTest::newRow("comma locale, no grouping") << "de_DE" << -16384.0f << "-16384,000";
    }

    void altitudeText()
    {
        QFETCH(QString, locale);
        QFETCH(float, value);
        QFETCH(QString, text);
        QLocale::setDefault(QLocale(locale));

        QCOMPARE(AltitudeText(value), text);
    }

    void floatText_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("text");

        QTest::newRow("whole") << "C" << 30.0f << "30";
        QTest::newRow("binary fraction") << "C" << 19.53125f << "19.53125";
        QTest::newRow("earth radius") << "C" << 6370.0f << "6370";
        // The float nearest 0.1 is 0.100000001490116...; the shortest text that reads back is 0.1.
        QTest::newRow("shortest for the float, not the double") << "C" << 0.1f << "0.1";
        QTest::newRow("negative") << "C" << -2.5f << "-2.5";
        QTest::newRow("comma locale") << "de_DE" << 19.53125f << "19,53125";
    }

    void floatText()
    {
        QFETCH(QString, locale);
        QFETCH(float, value);
        QFETCH(QString, text);
        QLocale::setDefault(QLocale(locale));

        QCOMPARE(FloatText(value), text);
    }

    void floatTextReadsBack_data()
    {
        QTest::addColumn<float>("value");
        QTest::newRow("third") << 1.0f / 3;
        QTest::newRow("large") << 3.0e9f;
        QTest::newRow("tiny") << 1.0e-7f;
        QTest::newRow("max") << std::numeric_limits<float>::max();
    }

    void floatTextReadsBack()
    {
        QFETCH(float, value);
        const QByteArray text = FloatText(value).toLatin1();
        float back = 0;
        const std::from_chars_result result
            = std::from_chars(text.constData(), text.constData() + text.size(), back);
        QCOMPARE(result.ec, std::errc());
        QCOMPARE(result.ptr, text.constData() + text.size());
        QCOMPARE(std::bit_cast<quint32>(back), std::bit_cast<quint32>(value));
    }
};

QTEST_MAIN(TestNumberText)
#include "tst_numbertext.moc"
