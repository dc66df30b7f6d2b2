#include "MonthSettlement.h"

#include "CurrencyValue.h"

MonthSettlement::MonthSettlement(Database& db) : Settlement(db) {}

// A day 2003-01-05 of DayFee belongs to the month key 2003年01月, whose range text is 200301.
// DayFee is read in stretches of days through its index on Date.
const Settlement::Level& MonthSettlement::level() const
{
    static const Level month{
        QStringLiteral("MonthFee"),
        QStringLiteral("Month"),
        QStringLiteral("MonthTotal"),
        QStringLiteral("NOCASE"),
        QStringLiteral("DayFee"),
        QStringLiteral("Date"),
        QStringLiteral("substr(Date, 1, 4) || '年' || substr(Date, 6, 2) || '月'"),
        QStringLiteral("coalesce(sum(%1), 0)").arg(currencyUnitsSql("IncomeFee")),
        QStringLiteral("coalesce(sum(%1), 0)").arg(currencyUnitsSql("OutFee")),
        QStringLiteral("substr(k, 1, 4) || substr(k, 6, 2)"),
        QStringLiteral("SELECT min(substr(Date, 1, 4) || substr(Date, 6, 2)) FROM DayFee"),
        QStringLiteral("SELECT max(substr(Date, 1, 4) || substr(Date, 6, 2)) FROM DayFee"),
        // The days of a changed month's year: a key's first four characters are its day's.
        QStringLiteral("rowid IN (SELECT d.rowid FROM temp.qb_settlement_changed AS c JOIN DayFee AS d "
                       "ON d.Date >= substr(c.changed, 1, 4) AND d.Date < substr(c.changed, 1, 4) || char(1114111))"),
        QStringLiteral("YearFee"),
        QStringLiteral("substr(changed, 1, 4)"),
    };
    return month;
}

std::optional<QString> MonthSettlement::rangeValue(const QString& text) const
{
    const QString month = text.trimmed();
    if (month.size() != 6)
        return std::nullopt;
    for (const QChar c : month)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    return month;
}

QStringList MonthSettlement::blockStarts(const QString& first, const QString& last) const
{
    return dayBlockStarts(first, last);
}
