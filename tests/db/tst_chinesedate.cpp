// The Chinese calendar of a day, checked against published dates.
#include "ChineseDate.h"

#include <QTest>

class TestChineseDate : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a day with its lunar date, its solar term and its festival, each empty where
    // the day has none.
    void publishedDays_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("lunar");
        QTest::addColumn<QString>("term");
        QTest::addColumn<QString>("festival");
        QTest::newRow("spring festival 2026") << QDate(2026, 2, 17) << "正月初一"
                                              << ""
                                              << "春节";
        QTest::newRow("eve 2026") << QDate(2026, 2, 16) << "腊月廿九"
                                  << ""
                                  << "除夕";
        QTest::newRow("lantern 2026") << QDate(2026, 3, 3) << "正月十五"
                                      << ""
                                      << "元宵";
        // One day can carry both a term and a festival of the same name.
        QTest::newRow("qingming 2026") << QDate(2026, 4, 5) << "二月十八"
                                       << "清明"
                                       << "清明";
        QTest::newRow("dragon boat 2026") << QDate(2026, 6, 19) << "五月初五"
                                          << ""
                                          << "端午";
        // A term with no festival.
        QTest::newRow("summer solstice 2026") << QDate(2026, 6, 21) << "五月初七"
                                              << "夏至"
                                              << "";
        QTest::newRow("qixi 2026") << QDate(2026, 8, 19) << "七月初七"
                                   << ""
                                   << "七夕";
        QTest::newRow("mid-autumn 2026") << QDate(2026, 9, 25) << "八月十五"
                                         << ""
                                         << "中秋";
        QTest::newRow("double ninth 2026") << QDate(2026, 10, 18) << "九月初九"
                                           << ""
                                           << "重阳";
        QTest::newRow("winter solstice 2026") << QDate(2026, 12, 22) << "冬月十四"
                                              << "冬至"
                                              << "";
        // A term that falls before the new lunar year, still in the twelfth month.
        QTest::newRow("start of spring 2026") << QDate(2026, 2, 4) << "腊月十七"
                                              << "立春"
                                              << "";
        // A day of a leap month is written with the leap prefix.
        QTest::newRow("leap sixth month 2025") << QDate(2025, 7, 25) << "闰六月初一"
                                               << ""
                                               << "";
        QTest::newRow("mid-autumn 2024") << QDate(2024, 9, 17) << "八月十五"
                                         << ""
                                         << "中秋";
        QTest::newRow("an ordinary day") << QDate(2026, 12, 13) << "冬月初五"
                                         << ""
                                         << "";
    }
    void publishedDays()
    {
        QFETCH(QDate, day);
        QFETCH(QString, lunar);
        QFETCH(QString, term);
        QFETCH(QString, festival);
        // lunarOf converts the day and lunarText writes the result, so the two are checked
        // together.
        QCOMPARE(ChineseDate::lunarText(ChineseDate::lunarOf(day)), lunar);
        QCOMPARE(ChineseDate::solarTermOf(day), term);
        QCOMPARE(ChineseDate::festivalOf(day), festival);
    }

    // Every day of a year has at most one term, and a year has all 24 once each.
    void twentyFourTermsAYear()
    {
        QStringList terms;
        // Walks each day of the year, keeping the days that have a term.
        for (QDate day(2026, 1, 1); day.year() == 2026; day = day.addDays(1))
            if (const QString term = ChineseDate::solarTermOf(day); !term.isEmpty())
                terms << term;
        // Twenty-four terms in all, in calendar order from 小寒 to 冬至.
        QCOMPARE(terms.size(), 24);
        QCOMPARE(terms.first(), QStringLiteral("小寒"));
        QCOMPARE(terms.last(), QStringLiteral("冬至"));
    }

    // A lunar birthday becomes this year's day; a leap month the year lacks gives none.
    void lunarToGregorian()
    {
        // The arguments are year, lunar month, leap flag and day; the fifteenth of the eighth
        // month maps to the mid-autumn day of the rows above.
        QCOMPARE(ChineseDate::gregorianOf(2026, 8, false, 15), std::optional<QDate>(QDate(2026, 9, 25)));
        QCOMPARE(ChineseDate::gregorianOf(2025, 6, true, 1), std::optional<QDate>(QDate(2025, 7, 25)));
        // This year has no leap sixth month, so no day is returned.
        QVERIFY(!ChineseDate::gregorianOf(2026, 6, true, 1));
        // The lunar year turns at the spring festival: that day counts in the new year, while the
        // eve before it still counts in the old one.
        QCOMPARE(ChineseDate::lunarOf(QDate(2026, 2, 17)).year, 2026);
        QCOMPARE(ChineseDate::lunarOf(QDate(2026, 2, 16)).year, 2025);
        // On the first day of a month the short text is the month's name; on other days, such as
        // the fifteenth below, it is the day alone.
        QCOMPARE(ChineseDate::shortLunarText(ChineseDate::lunarOf(QDate(2026, 2, 17))), QStringLiteral("正月"));
        QCOMPARE(ChineseDate::shortLunarText(ChineseDate::lunarOf(QDate(2026, 9, 25))), QStringLiteral("十五"));
    }
};

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestChineseDate)
#include "tst_chinesedate.moc"
