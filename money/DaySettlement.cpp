#include "DaySettlement.h"

#include "CurrencyValue.h"
#include "DateText.h"

DaySettlement::DaySettlement(Database& db) : Settlement(db) {}

// Days are stored as yyyy-MM-dd text: a day is its own key and its own range text, and the
// ledger is read in stretches of days through the index on Curency(Date).
const Settlement::Level& DaySettlement::level() const
{
    static const Level day{
        QStringLiteral("DayFee"),
        QStringLiteral("Date"),
        QStringLiteral("DayTotal"),
        QStringLiteral("BINARY"),
        QStringLiteral("Curency"),
        QStringLiteral("Date"),
        QStringLiteral("Date"),
        QStringLiteral("coalesce(sum(CASE WHEN OutIn = '收入' THEN %1 ELSE 0 END), 0)").arg(currencyUnitsSql("Fee")),
        QStringLiteral("coalesce(sum(CASE WHEN OutIn = '支出' THEN %1 ELSE 0 END), 0)").arg(currencyUnitsSql("Fee")),
        QStringLiteral("k"),
        QStringLiteral("SELECT min(Date) FROM Curency"),
        QStringLiteral("SELECT max(Date) FROM Curency"),
        QStringLiteral("Date IN (SELECT changed FROM temp.qb_settlement_changed)"),
        QStringLiteral("MonthFee"),
        QStringLiteral("substr(changed, 1, 4) || '年' || substr(changed, 6, 2) || '月'"),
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

QStringList DaySettlement::blockStarts(const QString& first, const QString& last) const
{
    return dayBlockStarts(first, last);
}
