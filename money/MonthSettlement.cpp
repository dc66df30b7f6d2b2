#include "MonthSettlement.h"

namespace {

// The month key of a DayFee row (2003年01月) and its range text (200301).
const QString kMonthKey = QStringLiteral("substr(Date, 1, 4) || '年' || substr(Date, 6, 2) || '月'");
const QString kMonthText = QStringLiteral("substr(Date, 1, 4) || substr(Date, 6, 2)");
// A month's sums from its days, rounded to the ledger's four decimals.
const QString kSums = QStringLiteral("round(total(IncomeFee), 4) AS i, round(total(OutFee), 4) AS o");

} // namespace

MonthSettlement::MonthSettlement(Database& db) : Settlement(db) {}

// A block of month keys from 2003年01月 to 2004年06月 reads the days from 2003-01 up to the last
// text that starts with 2004-06, through the index on DayFee(Date).
const Settlement::Level& MonthSettlement::level() const
{
    static const Level month{
        QStringLiteral("MonthFee"),
        QStringLiteral("Month"),
        QStringLiteral("[0-9][0-9][0-9][0-9]年[0-9][0-9]月"),
        QStringLiteral("SELECT min(%1) FROM DayFee").arg(kMonthText),
        QStringLiteral("SELECT max(%1) FROM DayFee").arg(kMonthText),
        QStringLiteral("INSERT INTO MonthFee (Month) "
                       "SELECT k FROM (SELECT DISTINCT %1 AS k FROM DayFee WHERE %2 BETWEEN ?1 AND ?2) "
                       "WHERE NOT EXISTS (SELECT 1 FROM MonthFee AS m WHERE m.Month = k) ORDER BY k")
            .arg(kMonthKey, kMonthText),
        QStringLiteral("UPDATE MonthFee SET IncomeFee = s.i, OutFee = s.o, MonthTotal = round(s.i - s.o, 4) "
                       "FROM (SELECT k.Month AS key, coalesce(a.i, 0) AS i, coalesce(a.o, 0) AS o "
                       "FROM (SELECT DISTINCT Month FROM MonthFee WHERE Month BETWEEN ?1 AND ?2) AS k "
                       "LEFT JOIN (SELECT %1 AS key, %2 FROM DayFee "
                       "WHERE Date >= substr(?1, 1, 4) || '-' || substr(?1, 6, 2) "
                       "AND Date <= substr(?2, 1, 4) || '-' || substr(?2, 6, 2) || char(1114111) "
                       "GROUP BY 1) AS a ON a.key = k.Month) AS s "
                       "WHERE MonthFee.Month = s.key AND (IncomeFee IS NOT s.i OR OutFee IS NOT s.o "
                       "OR MonthTotal IS NOT round(s.i - s.o, 4))")
            .arg(kMonthKey, kSums),
        QStringLiteral("UPDATE MonthFee SET IncomeFee = s.i, OutFee = s.o, MonthTotal = round(s.i - s.o, 4) "
                       "FROM (SELECT m.rowid AS id, "
                       "(SELECT round(total(IncomeFee), 4) FROM DayFee WHERE %1 = m.Month) AS i, "
                       "(SELECT round(total(OutFee), 4) FROM DayFee WHERE %1 = m.Month) AS o "
                       "FROM MonthFee AS m WHERE m.Month IS NULL "
                       "OR NOT m.Month GLOB '[0-9][0-9][0-9][0-9]年[0-9][0-9]月') AS s "
                       "WHERE MonthFee.rowid = s.id")
            .arg(kMonthKey),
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
