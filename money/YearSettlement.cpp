#include "YearSettlement.h"

#include "CurrencyValue.h"

YearSettlement::YearSettlement(Database& db) : Settlement(db) {}

// A month 2003年01月 of MonthFee belongs to the year of its first four characters. MonthFee has
// a row a month at most, few enough to be summed in one block.
const Settlement::Level& YearSettlement::level() const
{
    static const Level year{
        QStringLiteral("YearFee"),
        QStringLiteral("Year"),
        QStringLiteral("YearTotal"),
        QStringLiteral("NOCASE"),
        QStringLiteral("MonthFee"),
        QStringLiteral("Month"),
        QStringLiteral("substr(Month, 1, 4)"),
        QStringLiteral("coalesce(sum(%1), 0)").arg(currencyUnitsSql("IncomeFee")),
        QStringLiteral("coalesce(sum(%1), 0)").arg(currencyUnitsSql("OutFee")),
        QStringLiteral("k"),
        QStringLiteral("SELECT min(substr(Month, 1, 4)) FROM MonthFee"),
        QStringLiteral("SELECT max(substr(Month, 1, 4)) FROM MonthFee"),
        QStringLiteral("rowid IN (SELECT m.rowid FROM temp.qb_settlement_changed AS c JOIN MonthFee AS m "
                       "ON m.Month >= c.changed AND m.Month < c.changed || char(1114111))"),
        QString(),
        QString(),
    };
    return year;
}

std::optional<QString> YearSettlement::rangeValue(const QString& text) const
{
    const QString year = text.trimmed();
    if (year.size() != 4)
        return std::nullopt;
    for (const QChar c : year)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    return year;
}
