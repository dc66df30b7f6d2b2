/*
 * Checks vbFormat on numbers and dates, and the date helpers parseDateText, isoDate and
 * withFullYear, against expected text. Each group is a table of data rows run by a short slot that
 * compares the result with the expected value, so a new case is added as one more row.
 */
#include "DateText.h"
#include "VbFormat.h"

#include <QTest>
#include <cmath>

class TestFormat : public QObject {
    Q_OBJECT
private slots:
    void numbers_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        // A quoted part of a pattern is printed as it stands, before or after the number.
        const QString yuanBefore = QStringLiteral("\"￥\"#,##0.00");
        const QString yuanAfter = QStringLiteral("#,##0\"￥\"");
        QTest::newRow("ledger amount") << QVariant(1234.56) << yuanBefore << QStringLiteral("￥1,234.56");
        // With no decimal places in the pattern, 1234.56 rounds to 1,235.
        QTest::newRow("query amount") << QVariant(1234.56) << yuanAfter << QStringLiteral("1,235￥");
        QTest::newRow("million") << QVariant(1234567.0) << yuanBefore << QStringLiteral("￥1,234,567.00");
        QTest::newRow("zero") << QVariant(0.0) << yuanBefore << QStringLiteral("￥0.00");
        QTest::newRow("negative") << QVariant(-80.0) << yuanAfter << QStringLiteral("-80￥");
        // A half rounds away from zero: 2.5 gives 3, not the even 2.
        QTest::newRow("half rounds up") << QVariant(2.5) << QStringLiteral("0") << QStringLiteral("3");
        QTest::newRow("integer pattern") << QVariant(1234.4) << QStringLiteral("0") << QStringLiteral("1234");
        QTest::newRow("optional decimals") << QVariant(3.1) << QStringLiteral("#,##0.##") << QStringLiteral("3.1");
        // Text that reads as a number is formatted as one. Other text comes back unchanged, and
        // null, NaN and infinity give empty text.
        QTest::newRow("numeric text") << QVariant(QStringLiteral("42")) << yuanAfter << QStringLiteral("42￥");
        QTest::newRow("text stays") << QVariant(QStringLiteral("abc")) << yuanAfter << QStringLiteral("abc");
        QTest::newRow("null is empty") << QVariant() << yuanAfter << QString();
        QTest::newRow("not a number shows nothing") << QVariant(std::nan("")) << yuanBefore << QString();
        QTest::newRow("infinity shows nothing") << QVariant(HUGE_VAL) << yuanAfter << QString();
        // The section after ';' is used for negatives, and the sign is dropped, so -5 prints as
        // (5).
        QTest::newRow("two sections") << QVariant(-5.0) << QStringLiteral("0;(0)") << QStringLiteral("(5)");
    }
    void numbers()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(vbFormat(value, pattern), expected);
    }

    void hugeNumbersInFull()
    {
        const QString text = vbFormat(1e308, QStringLiteral("\"￥\"#,##0.00"));
        // The leading digits are those of the double nearest 1e308.
        QVERIFY2(text.startsWith(QStringLiteral("￥100,000,000,000,000,001,097,906")), qPrintable(text));
        QVERIFY(text.endsWith(QStringLiteral(".00")));
        // 1e308 has 309 digits before the point, which make 103 groups of three and so 102 commas.
        QCOMPARE(text.count(u','), 102);
    }

    void dates_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        const QVariant d = QDate(2003, 1, 5);
        QTest::newRow("grid") << d << QStringLiteral("yyyy-MM-dd") << QStringLiteral("2003-01-05");
        QTest::newRow("short year") << d << QStringLiteral("yy-MM-dd") << QStringLiteral("03-01-05");
        // Lower-case mm means month here, but after hh it means minutes, as the 08:07 row shows;
        // single m and d give unpadded numbers.
        QTest::newRow("sql lower case") << d << QStringLiteral("yyyy-mm-dd") << QStringLiteral("2003-01-05");
        QTest::newRow("month key") << d << QStringLiteral("yyyymm") << QStringLiteral("200301");
        QTest::newRow("date text") << QVariant(QStringLiteral("2003-1-5")) << QStringLiteral("yyyymm")
                                   << QStringLiteral("200301");
        QTest::newRow("minutes after hours") << QVariant(QDateTime(QDate(2003, 1, 5), QTime(8, 7)))
                                             << QStringLiteral("hh:mm") << QStringLiteral("08:07");
        QTest::newRow("single digits") << d << QStringLiteral("yyyy-m-d") << QStringLiteral("2003-1-5");
    }
    void dates()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(vbFormat(value, pattern), expected);
    }

    void dateParsing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("expected");
        // The year needs four digits (0999 included) and '-' or '/' as separators. Blanks around
        // the date are ignored and a trailing time is dropped, but impossible days such as
        // 2003-02-30 give no date.
        QTest::newRow("padded") << "2003-01-05" << QDate(2003, 1, 5);
        QTest::newRow("short") << "2003-1-5" << QDate(2003, 1, 5);
        QTest::newRow("slashes") << "2003/1/5" << QDate(2003, 1, 5);
        QTest::newRow("blanks around") << " 2003-01-05 " << QDate(2003, 1, 5);
        QTest::newRow("leap day") << "2004-02-29" << QDate(2004, 2, 29);
        QTest::newRow("no such day") << "2003-02-30" << QDate();
        QTest::newRow("month 13") << "2001-13-40" << QDate();
        QTest::newRow("two-digit year") << "03-01-05" << QDate();
        QTest::newRow("empty") << "" << QDate();
        QTest::newRow("letters") << "abc" << QDate();
        QTest::newRow("trailing dash") << "2003-01-" << QDate();
        QTest::newRow("letter in the month") << "2003-1a-05" << QDate();
        QTest::newRow("month 0") << "2003-00-05" << QDate();
        QTest::newRow("year below 1000") << "0999-01-05" << QDate(999, 1, 5);
        QTest::newRow("stored form with a time") << "2003-01-05 08:07" << QDate(2003, 1, 5);
    }
    void dateParsing()
    {
        QFETCH(QString, text);
        QFETCH(QDate, expected);
        const auto parsed = parseDateText(text);
        QCOMPARE(parsed.value_or(QDate()), expected);
    }

    void isoDates_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ordinary") << QDate(2003, 1, 5) << "2003-01-05";
        QTest::newRow("last day") << QDate(9999, 12, 31) << "9999-12-31";
        QTest::newRow("first four-digit year") << QDate(1000, 10, 10) << "1000-10-10";
        // Years below 1000 are expected as Qt's own yyyy formatting gives them, and the round trip
        // below is checked only from year 1000 on.
        QTest::newRow("year below 1000") << QDate(999, 1, 5) << QDate(999, 1, 5).toString("yyyy-MM-dd");
        QTest::newRow("no date") << QDate() << QString();
    }
    void isoDates()
    {
        QFETCH(QDate, date);
        QFETCH(QString, expected);
        QCOMPARE(isoDate(date), expected);
        if (date.isValid() && date.year() >= 1000)
            QCOMPARE(parseDateText(isoDate(date)).value_or(QDate()), date);
    }

    // One fixed rule for a two-digit year, the one the help page states.
    void twoDigitYears_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Years 00 to 29 become 20xx and 30 to 99 become 19xx, and the separator is kept. Text
        // whose year is not two digits, or that stops before the day, comes back unchanged.
        QTest::newRow("00") << "00-01-05"
                            << "2000-01-05";
        QTest::newRow("03 as shown") << "03-05-13"
                                     << "2003-05-13";
        QTest::newRow("29") << "29-12-31"
                            << "2029-12-31";
        QTest::newRow("30") << "30-01-01"
                            << "1930-01-01";
        QTest::newRow("99 with slashes") << "99/1/2"
                                         << "1999/1/2";
        QTest::newRow("four digits stay") << "2003-05-13"
                                          << "2003-05-13";
        QTest::newRow("half typed stays") << "03-05"
                                          << "03-05";
        QTest::newRow("three digits stay") << "103-05-13"
                                           << "103-05-13";
    }
    void twoDigitYears()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(withFullYear(text), expected);
    }
};

QTEST_GUILESS_MAIN(TestFormat)
#include "tst_format.moc"
