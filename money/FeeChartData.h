#pragma once

#include <QList>
#include <QString>

class Database;

// What the money charts show, read from the totals tables (and, for the classes, from the
// ledger's days in the period through its date index): never the whole ledger.
namespace FeeChartData {

struct Bar {
    QString label; // 1月, 5日, 餐饮类
    double income = 0;
    double expense = 0;
};

// The twelve months of a year from MonthFee: income, expense (their difference is the balance).
QList<Bar> months(Database& db, int year);
// The days of a month from DayFee.
QList<Bar> days(Database& db, int year, int month);
// Expense by class word over a month (month 1-12) or a whole year (month 0), largest first.
QList<Bar> classes(Database& db, int year, int month);
// Whether the settlements of that year are behind the ledger: a day or month changed since they
// last ran, or they never ran.
bool unsettled(Database& db, int year);

} // namespace FeeChartData
