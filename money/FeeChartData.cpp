/*
 * Reads what the money charts show from the settled totals MonthFee and DayFee and, for classes,
 * from Curency within the period. Each bar list is filled first with one zero bar per month or
 * day, and rows are added at the position read from their key text. unsettled tells from
 * SettlementState and SettlementChanges whether the year's totals lag the ledger.
 */
#include "FeeChartData.h"

#include "CurrencyValue.h"
#include "Database.h"

#include <QCoreApplication>
#include <QDate>

namespace {

// An amount that cannot be read counts as 0 yuan instead of failing the chart.
double yuanOf(const QVariant& value)
{
    const auto units = currencyUnits(value);
    return units ? currencyAmount(*units) : 0.0;
}

} // namespace

QList<FeeChartData::Bar> FeeChartData::months(Database& db, int year)
{
    QList<Bar> bars;
    // All twelve months are present even when MonthFee has no row for them.
    for (int month = 1; month <= 12; ++month)
        bars.append({QCoreApplication::translate("FeeChartData", "%1月").arg(month), 0, 0});
    // Keys are compared as text: "2003年" ≤ "2003年01月" < "2004年".
    db.forEachRow(QStringLiteral("SELECT Month, IncomeFee, OutFee FROM MonthFee WHERE Month >= ?1 AND Month < ?2"),
                  // Stored keys ("2003年01月"), not shown text: never translated.
                  {QStringLiteral("%1年").arg(year), QStringLiteral("%1年").arg(year + 1)},
                  [&](const QVariantList& row) {
                      // "2003年01月".mid(5, 2) gives "01", that is 1; a key of another shape gives a
                      // month out of range and is dropped.
                      const int month = row.at(0).toString().mid(5, 2).toInt();
                      if (month >= 1 && month <= 12) {
                          bars[month - 1].income += yuanOf(row.at(1));
                          bars[month - 1].expense += yuanOf(row.at(2));
                      }
                      return true;
                  });
    return bars;
}

QList<FeeChartData::Bar> FeeChartData::days(Database& db, int year, int month)
{
    QList<Bar> bars;
    const QDate first(year, month, 1);
    // For February 2024, daysInMonth gives 29 bars.
    for (int day = 1; day <= first.daysInMonth(); ++day)
        bars.append({QCoreApplication::translate("FeeChartData", "%1日").arg(day), 0, 0});
    db.forEachRow(
        QStringLiteral("SELECT Date, IncomeFee, OutFee FROM DayFee WHERE Date >= ?1 AND Date < ?2"),
        {first.toString(QStringLiteral("yyyy-MM-dd")), first.addMonths(1).toString(QStringLiteral("yyyy-MM-dd"))},
        [&](const QVariantList& row) {
            // "2024-02-05".mid(8, 2) gives 5, the sixth... no, the fifth bar, at index 4.
            const int day = row.at(0).toString().mid(8, 2).toInt();
            if (day >= 1 && day <= bars.size()) {
                bars[day - 1].income += yuanOf(row.at(1));
                bars[day - 1].expense += yuanOf(row.at(2));
            }
            return true;
        });
    return bars;
}

QList<FeeChartData::Bar> FeeChartData::classes(Database& db, int year, int month)
{
    // Month 0 spans the whole year, and the end is always exclusive.
    const QDate first = month == 0 ? QDate(year, 1, 1) : QDate(year, month, 1);
    const QDate end = month == 0 ? first.addYears(1) : first.addMonths(1);
    QList<Bar> bars;
    // A blank or null class is grouped under 其他类, and only expenses count, so each bar's income
    // stays 0.
    db.forEachRow(QStringLiteral("SELECT coalesce(nullif(trim(Class), ''), '其他类'), sum(%1) FROM Curency "
                                 "WHERE Date >= ?1 AND Date < ?2 AND OutIn = '支出' GROUP BY 1 ORDER BY 2 DESC")
                      .arg(currencyUnitsSql(QStringLiteral("Fee"))),
                  {first.toString(QStringLiteral("yyyy-MM-dd")), end.toString(QStringLiteral("yyyy-MM-dd"))},
                  [&](const QVariantList& row) {
                      bars.append({row.at(0).toString(), 0, currencyAmount(row.at(1).toLongLong())});
                      return true;
                  });
    return bars;
}

bool FeeChartData::unsettled(Database& db, int year)
{
    // A year without a ledger row has nothing to settle.
    if (db.scalar(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM Curency WHERE Date >= ?1 AND Date < ?2 LIMIT 1)"),
                  {QStringLiteral("%1-01-01").arg(year), QStringLiteral("%1-01-01").arg(year + 1)}, false)
            .toInt() == 0)
        return false;
    // A table that has never settled counts as behind.
    for (const char* table : {"DayFee", "MonthFee"}) {
        const QVariantList t{QString::fromLatin1(table)};
        if (db.scalar(QStringLiteral("SELECT count(*) FROM SettlementState WHERE TotalsTable = ?"), t, false).toInt() ==
            0)
            return true;
    }
    // The recorded changed keys of the year are matched by prefix: "2024-%" for DayFee days and
    // "2024年%" for MonthFee months.
    return db.scalar(
                 QStringLiteral("SELECT count(*) FROM SettlementChanges WHERE (TotalsTable = 'DayFee' AND Key LIKE ?1) "
                                "OR (TotalsTable = 'MonthFee' AND Key LIKE ?2)"),
                 {QStringLiteral("%1-%").arg(year), QStringLiteral("%1年%").arg(year)}, false)
               .toInt() > 0;
}
