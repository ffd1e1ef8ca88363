/*
 * Data-driven tests for three number-text helpers. FloatText writes a double with a decimal
 * separator chosen by the caller. parseWholeNumber reads a 32-bit signed integer in decimal or in
 * hexadecimal marked with '$', and returns an empty optional for any text it rejects.
 * roundHalfEven rounds to the nearest integer and sends exact halves to the even neighbour. QTest
 * runs each _data slot first to build a table of named rows, so the column names and types there
 * must match the QFETCH lines of the paired slot exactly.
 */
#include "platform/numbertext.h"

#include <QTest>

class TestNumberText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void floatText_data();
    void floatText();
    void floatTextUsesTheGivenSeparator();
    void wholeNumber_data();
    void wholeNumber();
    void roundsHalfToEven_data();
    void roundsHalfToEven();
};

void TestNumberText::floatText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    // The rows fix a fifteen-significant-digit rendering: 22.370137214660645 keeps its first
    // fifteen digits, and 1.0000000000000004 loses its sixteenth because that digit is below 5.
    QTest::newRow("whole") << 51200.0 << "51200";
    QTest::newRow("one decimal") << 1185.5 << "1185.5";
    QTest::newRow("fourteen digits") << 50.00048828125 << "50.00048828125";
    QTest::newRow("cut at 15 digits") << 22.370137214660645 << "22.3701372146606";
    QTest::newRow("zero") << 0.0 << "0";
    // Negative zero must print with no sign.
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("negative") << -1185.5 << "-1185.5";
    QTest::newRow("below one") << 0.5 << "0.5";
    QTest::newRow("0.0001 is fixed") << 0.0001 << "0.0001";
    QTest::newRow("0.00012345 is fixed") << 0.00012345 << "0.00012345";
    // Below 0.0001 the text switches to exponent form, with an uppercase E and an unpadded
    // exponent.
    QTest::newRow("just below 0.0001 is scientific") << 0.00009999 << "9.999E-5";
    // The value is rounded to fifteen digits before the fixed-or-exponent choice is made, so this
    // value becomes 0.0001 and prints in fixed form.
    QTest::newRow("rounds up to 0.0001") << 0.000099999999999999995 << "0.0001";
    // The carry from rounding the fifteenth digit runs through every nine and adds an integer
    // digit.
    QTest::newRow("carry through all digits") << 9.9999999999999995 << "10";
    QTest::newRow("carry to next magnitude") << 99999.9999999999995 << "100000";
    QTest::newRow("carry below one") << 0.99999999999999995 << "1";
    QTest::newRow("16th digit below 5 is dropped") << 1.0000000000000004 << "1";
    QTest::newRow("largest fixed") << 999999999999999.0 << "999999999999999";
    // Rounding at fifteen digits turns this into 10^15, which is past the largest fixed value
    // 999999999999999, so it prints as 1E15.
    QTest::newRow("10^15 - 0.5 rounds to 10^15") << 999999999999999.5 << "1E15";
    QTest::newRow("10^15") << 1e15 << "1E15";
    QTest::newRow("negative 10^15 - 0.5") << -999999999999999.5 << "-1E15";
    QTest::newRow("integer digits filled with zeros") << 123000000000000.0 << "123000000000000";
    QTest::newRow("one megabyte of kilobytes") << 1048576.0 / 1024.0 << "1024";
}

void TestNumberText::floatText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    // The separator argument goes between the integer and fraction digits; "." here keeps the rows
    // readable.
    QCOMPARE(QString::fromStdString(FloatText(value, ".")), text);
}

void TestNumberText::floatTextUsesTheGivenSeparator()
{
    QCOMPARE(FloatText(1185.5, ","), std::string("1185,5"));
    QCOMPARE(FloatText(0.25, ","), std::string("0,25"));
}

void TestNumberText::wholeNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");

    // Only spaces before the number are skipped. A sign must be followed directly by digits or
    // '$', and nothing may follow the last digit.
    QTest::newRow("decimal") << "12" << true << 12;
    QTest::newRow("leading blanks") << "  12" << true << 12;
    QTest::newRow("one leading blank") << " 12" << true << 12;
    QTest::newRow("trailing blank") << "12 " << false << 0;
    QTest::newRow("plus") << "+12" << true << 12;
    QTest::newRow("minus") << "-12" << true << -12;
    QTest::newRow("sign alone") << "+" << false << 0;
    QTest::newRow("minus alone") << "-" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("blanks only") << "   " << false << 0;
    QTest::newRow("letter after digits") << "12a" << false << 0;
    QTest::newRow("blank after sign") << "- 12" << false << 0;
    // Decimal text is checked against the int limits, so 2147483648 and -2147483649 are rejected
    // rather than wrapped.
    QTest::newRow("largest") << "2147483647" << true << 2147483647;
    QTest::newRow("one past largest") << "2147483648" << false << 0;
    QTest::newRow("smallest") << "-2147483648" << true << int(-2147483647 - 1);
    QTest::newRow("one below smallest") << "-2147483649" << false << 0;
    QTest::newRow("many digits") << "99999999999999999999" << false << 0;
    QTest::newRow("leading zeros") << "007" << true << 7;
    QTest::newRow("hexadecimal") << "$10" << true << 16;
    QTest::newRow("hexadecimal either case") << "$aB" << true << 0xAB;
    QTest::newRow("negative hexadecimal") << "-$10" << true << -16;
    // Hexadecimal reads up to 32 bits as a bit pattern taken as int, so $FFFFFFFF is -1 and
    // $80000000 is the smallest int, while a 33rd bit is rejected.
    QTest::newRow("top bit reads negative") << "$FFFFFFFF" << true << -1;
    QTest::newRow("smallest by hexadecimal") << "$80000000" << true << int(-2147483647 - 1);
    QTest::newRow("33 bits") << "$100000000" << false << 0;
    QTest::newRow("dollar alone") << "$" << false << 0;
    QTest::newRow("bad hex digit") << "$1G" << false << 0;
    // Only '$' marks hexadecimal; in "0x10" the 'x' is not a digit, so the text fails.
    QTest::newRow("0x is not read here") << "0x10" << false << 0;
    QTest::newRow("decimal point") << "1.5" << false << 0;
    QTest::newRow("tab is not a blank") << "\t12" << false << 0;
}

void TestNumberText::wholeNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    // The value column of a rejected row is never compared, because only has_value is meaningful
    // then.
    const auto result = parseWholeNumber(text.toStdString());
    QCOMPARE(result.has_value(), valid);
    if (valid)
        QCOMPARE(*result, value);
}

void TestNumberText::roundsHalfToEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qlonglong>("rounded");
    // Exact halves go to the even neighbour (32.5 to 32, 33.5 to 34, -2.5 to -2); other values go
    // to the nearest integer.
    QTest::newRow("32.5") << 32.5 << 32LL;
    QTest::newRow("33.5") << 33.5 << 34LL;
    QTest::newRow("0.5") << 0.5 << 0LL;
    QTest::newRow("1.5") << 1.5 << 2LL;
    QTest::newRow("-2.5") << -2.5 << -2LL;
    QTest::newRow("49.9") << 49.9 << 50LL;
    QTest::newRow("50.00048828125") << 50.00048828125 << 50LL;
}

void TestNumberText::roundsHalfToEven()
{
    QFETCH(double, value);
    QFETCH(qlonglong, rounded);
    QCOMPARE(roundHalfEven(value), rounded);
}

QTEST_GUILESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
