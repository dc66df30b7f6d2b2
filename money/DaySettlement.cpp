#include "DaySettlement.h"

#include "DateText.h"

namespace {

// A day's income and expense from its ledger rows, rounded to the ledger's four decimals.
const QString kIncome = QStringLiteral("round(total(CASE WHEN OutIn = '收入' THEN Fee END), 4)");
const QString kExpense = QStringLiteral("round(total(CASE WHEN OutIn = '支出' THEN Fee END), 4)");

} // namespace

DaySettlement::DaySettlement(Database& db) : Settlement(db) {}

// Days are stored as yyyy-MM-dd text, so a range of days is a range of texts and each block of
// DayFee reads its own stretch of the ledger through the index on Curency(Date).
const Settlement::Level& DaySettlement::level() const
{
    static const Level day{
        QStringLiteral("DayFee"),
        QStringLiteral("Date"),
        QStringLiteral("[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]"),
        QStringLiteral("SELECT min(Date) FROM Curency"),
        QStringLiteral("SELECT max(Date) FROM Curency"),
        QStringLiteral("INSERT INTO DayFee (Date) "
                       "SELECT DISTINCT Date FROM Curency AS c WHERE Date BETWEEN ?1 AND ?2 "
                       "AND NOT EXISTS (SELECT 1 FROM DayFee AS d WHERE d.Date = c.Date) ORDER BY Date"),
        QStringLiteral("UPDATE DayFee SET IncomeFee = s.i, OutFee = s.o, DayTotal = round(s.i - s.o, 4) "
                       "FROM (SELECT k.Date AS key, coalesce(a.i, 0) AS i, coalesce(a.o, 0) AS o "
                       "FROM (SELECT DISTINCT Date FROM DayFee WHERE Date BETWEEN ?1 AND ?2) AS k "
                       "LEFT JOIN (SELECT Date, %1 AS i, %2 AS o FROM Curency WHERE Date BETWEEN ?1 AND ?2 "
                       "GROUP BY Date) AS a ON a.Date = k.Date) AS s "
                       "WHERE DayFee.Date = s.key AND (IncomeFee IS NOT s.i OR OutFee IS NOT s.o "
                       "OR DayTotal IS NOT round(s.i - s.o, 4))")
            .arg(kIncome, kExpense),
        QStringLiteral("UPDATE DayFee SET IncomeFee = s.i, OutFee = s.o, DayTotal = round(s.i - s.o, 4) "
                       "FROM (SELECT d.rowid AS id, "
                       "(SELECT %1 FROM Curency AS c WHERE c.Date = format(d.Date, 'yyyy-mm-dd')) AS i, "
                       "(SELECT %2 FROM Curency AS c WHERE c.Date = format(d.Date, 'yyyy-mm-dd')) AS o "
                       "FROM DayFee AS d WHERE d.Date IS NULL "
                       "OR NOT d.Date GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]') AS s "
                       "WHERE DayFee.rowid = s.id")
            .arg(kIncome, kExpense),
    };
    return day;
}

std::optional<QString> DaySettlement::rangeValue(const QString& text) const
{
    if (const auto date = parseDateText(text))
        return isoDate(*date);
    return std::nullopt;
}

QString DaySettlement::boxText(const QString& value) const
{
    if (const auto date = parseDateText(value))
        return isoDate(*date);
    return value;
}
