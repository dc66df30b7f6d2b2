#include "YearSettlement.h"

namespace {

const QString kYearKey = QStringLiteral("substr(Month, 1, 4)");
// A year's sums from its months, rounded to the ledger's four decimals.
const QString kSums = QStringLiteral("round(total(IncomeFee), 4) AS i, round(total(OutFee), 4) AS o");

} // namespace

YearSettlement::YearSettlement(Database& db) : Settlement(db) {}

// A block of years from 2003 to 2010 reads the months from the text 2003 up to the last text
// that starts with 2010, through the index on MonthFee(Month).
const Settlement::Level& YearSettlement::level() const
{
    static const Level year{
        QStringLiteral("YearFee"),
        QStringLiteral("Year"),
        QStringLiteral("[0-9][0-9][0-9][0-9]"),
        QStringLiteral("SELECT min(%1) FROM MonthFee").arg(kYearKey),
        QStringLiteral("SELECT max(%1) FROM MonthFee").arg(kYearKey),
        QStringLiteral("INSERT INTO YearFee (Year) "
                       "SELECT k FROM (SELECT DISTINCT %1 AS k FROM MonthFee WHERE %1 BETWEEN ?1 AND ?2) "
                       "WHERE NOT EXISTS (SELECT 1 FROM YearFee AS y WHERE y.Year = k) ORDER BY k")
            .arg(kYearKey),
        QStringLiteral("UPDATE YearFee SET IncomeFee = s.i, OutFee = s.o, YearTotal = round(s.i - s.o, 4) "
                       "FROM (SELECT k.Year AS key, coalesce(a.i, 0) AS i, coalesce(a.o, 0) AS o "
                       "FROM (SELECT DISTINCT Year FROM YearFee WHERE Year BETWEEN ?1 AND ?2) AS k "
                       "LEFT JOIN (SELECT %1 AS key, %2 FROM MonthFee "
                       "WHERE Month >= ?1 AND Month <= ?2 || char(1114111) "
                       "GROUP BY 1) AS a ON a.key = k.Year) AS s "
                       "WHERE YearFee.Year = s.key AND (IncomeFee IS NOT s.i OR OutFee IS NOT s.o "
                       "OR YearTotal IS NOT round(s.i - s.o, 4))")
            .arg(kYearKey, kSums),
        QStringLiteral("UPDATE YearFee SET IncomeFee = s.i, OutFee = s.o, YearTotal = round(s.i - s.o, 4) "
                       "FROM (SELECT y.rowid AS id, "
                       "(SELECT round(total(IncomeFee), 4) FROM MonthFee WHERE %1 = y.Year) AS i, "
                       "(SELECT round(total(OutFee), 4) FROM MonthFee WHERE %1 = y.Year) AS o "
                       "FROM YearFee AS y WHERE y.Year IS NULL OR NOT y.Year GLOB '[0-9][0-9][0-9][0-9]') AS s "
                       "WHERE YearFee.rowid = s.id")
            .arg(kYearKey),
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
