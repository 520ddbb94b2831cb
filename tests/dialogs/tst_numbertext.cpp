/*
 * Pins down the exact text that the number formatters return for floats and doubles. The _data
 * methods fill tables, and the test of the same name sets the row's locale as the default, formats
 * the value and compares the text; floatTextReadsBack parses the text instead and compares bits.
 * The default locale is shared by the whole process, so it is set before each formatter call that
 * depends on a row's locale and put back after every row.
 */
#include "dialogs/NumberText.h"

#include <QLocale>
#include <QTest>

#include <bit>
#include <charconv>
#include <limits>

// The formatters take no locale argument, so the tests steer them through QLocale's default.
class TestNumberText : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each row, even a failed one. Without it the German locale of floatText's last row
    // would reach floatTextReadsBack, which sets none: a third would be written with a comma, and
    // from_chars would stop there.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void altitudeText_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("text");

        QTest::newRow("zero") << "C" << 0.0f << "0.000";
        QTest::newRow("negative half") << "C" << -0.5f << "-0.500";
        // The float holds this value exactly; its fourth decimal, 8, carries the third from 6 to
        // 7.
        QTest::newRow("rounds up past the third decimal") << "C" << 228.046875f << "228.047";
        QTest::newRow("rounds down past the third decimal") << "C" << -49.609375f << "-49.609";
        QTest::newRow("quarter steps") << "C" << 63.75f << "63.750";
        // An exact half rounds away from zero, as a person rounds decimals; C's printf gives
        // "0.062", rounding the binary tie to even.
        QTest::newRow("exact half rounds away from zero") << "C" << 0.0625f << "0.063";
        // English groups thousands by default; altitudes never are.
        QTest::newRow("no grouping in English") << "en_US" << 16254.49609375f << "16254.496";
        QTest::newRow("comma locale") << "de_DE" << -0.5f << "-0,500";
        // With German grouping this would read "-16.384,000".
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

    // No fixed number of decimals here: 30 has none, while 19.53125 keeps all five.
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

    // Values that strain the shortest text: a fraction without end, a whole number beyond 32-bit
    // signed integers, a very small one, and the largest float, whose text would no longer fit a
    // float if it were rounded up too far.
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
        // Kept in a variable because result.ptr points into its bytes. from_chars ignores locales
        // and accepts only a point as the decimal separator.
        const QByteArray text = FloatText(value).toLatin1();
        float back = 0;
        const std::from_chars_result result
            = std::from_chars(text.constData(), text.constData() + text.size(), back);
        QCOMPARE(result.ec, std::errc());
        // Parsing must use up the whole text; stopping early would still report success.
        QCOMPARE(result.ptr, text.constData() + text.size());
        // Compares bits because QCOMPARE treats floats that are nearly equal as equal, so a text
        // that reads back as the neighbouring float would pass.
        QCOMPARE(std::bit_cast<quint32>(back), std::bit_cast<quint32>(value));
    }

    void elevationText_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");

        // A float would hold these as -100000 and 100000.
        QTest::newRow("lowest") << "C" << -99999.999 << "-99999.999";
        // Floats of this size lie 0.0078125 apart, too coarse for a third decimal.
        QTest::newRow("highest") << "C" << 99999.999 << "99999.999";
        QTest::newRow("rounds to three decimals") << "C" << 2800.0004999 << "2800.000";
        QTest::newRow("no grouping in English") << "en_US" << 16254.5 << "16254.500";
        QTest::newRow("comma locale") << "de_DE" << -0.5 << "-0,500";
    }

    void elevationText()
    {
        QFETCH(QString, locale);
        QFETCH(double, value);
        QFETCH(QString, text);
        QLocale::setDefault(QLocale(locale));

        QCOMPARE(ElevationText(value), text);
    }

    // Digits count from the first one that is not zero. The whole part is never cut short, and
    // trailing zeros after the point are dropped.
    void significantText_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("significant");
        QTest::addColumn<QString>("text");

        // 1/1200 is 0.00083333...; three zeros after the point and six digits make nine decimals.
        QTest::newRow("3 arc-seconds") << "C" << 1.0 / 1200 << 6 << "0.000833333";
        QTest::newRow("1 arc-second") << "C" << 1.0 / 3600 << 6 << "0.000277778";
        QTest::newRow("no exponent for small values") << "C" << 1e-5 << 6 << "0.00001";
        QTest::newRow("no trailing zeros") << "C" << 30.0 << 6 << "30";
        // The sum is 0.30000000000000004 as a double.
        QTest::newRow("a sum's last bits dropped") << "C" << 0.1 + 0.2 << 6 << "0.3";
        QTest::newRow("three digits of a ground size") << "C" << 92.66 << 3 << "92.7";
        // Strictly three digits would give 1850.
        QTest::newRow("every digit before the point") << "C" << 1852.3 << 3 << "1852";
        // Three digits round this to 100.0, which has gained a digit before the point; the zero
        // after it goes.
        QTest::newRow("rounds up to the next power of ten") << "C" << 99.999 << 3 << "100";
        QTest::newRow("zero") << "C" << 0.0 << 6 << "0";
        QTest::newRow("negative zero") << "C" << -0.0 << 6 << "0";
        // Comes out as zero although six digits are asked for, and without a minus sign.
        QTest::newRow("rounds to zero") << "C" << -1e-20 << 6 << "0";
        QTest::newRow("negative") << "C" << -2.5 << 6 << "-2.5";
        QTest::newRow("exponent from 10^15") << "C" << 1e20 << 6 << "1e+20";
        QTest::newRow("not a number")
            << "C" << std::numeric_limits<double>::quiet_NaN() << 6 << "NaN";
        // The seven digits before the point all stay, though six are asked for, and the half
        // rounds up.
        QTest::newRow("no grouping in English") << "en_US" << 1234567.5 << 6 << "1234568";
        QTest::newRow("comma locale") << "de_DE" << 1.0 / 1200 << 6 << "0,000833333";
    }

    void significantText()
    {
        QFETCH(QString, locale);
        QFETCH(double, value);
        QFETCH(int, significant);
        QFETCH(QString, text);
        QLocale::setDefault(QLocale(locale));

        QCOMPARE(SignificantText(value, significant), text);
    }

    // The number given is the most decimals allowed, not a fixed count: 45 stays "45" with six.
    void decimalsText_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");

        // Half of 1/1200 is 0.000416667, so the edge lies at 5.999583333 and is cut to six
        // decimals.
        QTest::newRow("an SRTM tile's edge") << "C" << 6 - 0.5 / 1200 << 6 << "5.999583";
        QTest::newRow("whole degrees") << "C" << 45.0 << 6 << "45";
        QTest::newRow("a million, no exponent") << "C" << 1e6 << 3 << "1000000";
        QTest::newRow("millions with decimals") << "C" << 1234567.8912345 << 3 << "1234567.891";
        // Six decimals leave only zeros, and the minus sign goes with the lost digits.
        QTest::newRow("rounds to zero") << "C" << -1e-7 << 6 << "0";
        QTest::newRow("negative") << "C" << -1.5 << 6 << "-1.5";
        QTest::newRow("infinity") << "C" << -std::numeric_limits<double>::infinity() << 3 << "-∞";
        QTest::newRow("no grouping in English") << "en_US" << 4100000.25 << 3 << "4100000.25";
        QTest::newRow("comma locale") << "de_DE" << 5.5 << 6 << "5,5";
    }

    void decimalsText()
    {
        QFETCH(QString, locale);
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QLocale::setDefault(QLocale(locale));

        QCOMPARE(DecimalsText(value, decimals), text);
    }

    // A double that equals some float exactly gets the float's shortest text, others their own, so
    // values stored as floats show no stray digits.
    void shortestText_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");

        QTest::newRow("whole") << "C" << -9999.0 << "-9999";
        QTest::newRow("double's tenth") << "C" << 0.1 << "0.1";
        // 0.100000001490116... as a double; its float reads "0.1".
        QTest::newRow("float's tenth") << "C" << double(0.1f) << "0.1";
        QTest::newRow("a double that is no float") << "C" << 0.3 << "0.3";
        // This is 2^24 + 1, the first whole number a float cannot hold; going through a float
        // would give 16777216.
        QTest::newRow("beyond a float's digits") << "C" << 16777217.0 << "16777217";
        QTest::newRow("a million, no exponent") << "C" << 1e6 << "1000000";
        QTest::newRow("a small scale") << "C" << 0.001 << "0.001";
        // Eight digits are enough to identify the float; as a double the same value needs
        // 3.4028234663852886e+38.
        QTest::newRow("lowest float")
            << "C" << double(-std::numeric_limits<float>::max()) << "-3.4028235e+38";
        QTest::newRow("beyond a float's range") << "C" << 1e300 << "1e+300";
        QTest::newRow("tiny") << "C" << 1e-7 << "1e-07";
        QTest::newRow("zero") << "C" << 0.0 << "0";
        QTest::newRow("not a number") << "C" << std::numeric_limits<double>::quiet_NaN() << "NaN";
        QTest::newRow("infinity") << "C" << std::numeric_limits<double>::infinity() << "∞";
        QTest::newRow("comma locale") << "de_DE" << -1000.5 << "-1000,5";
    }

    void shortestText()
    {
        QFETCH(QString, locale);
        QFETCH(double, value);
        QFETCH(QString, text);
        QLocale::setDefault(QLocale(locale));

        QCOMPARE(ShortestText(value), text);
    }
};

QTEST_MAIN(TestNumberText)
#include "tst_numbertext.moc"
