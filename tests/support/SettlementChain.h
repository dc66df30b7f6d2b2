#pragma once

#include "DaySettlement.h"
#include "MonthSettlement.h"
#include "YearSettlement.h"

// The day, month and year settlements of one file, clicked in turn over the whole of 2003 as a
// user settles each level after the one below it. For tests that link the money library.
class SettlementChain {
public:
    explicit SettlementChain(Database& db) : day(db), month(db), year(db) {}

    bool settleAll()
    {
        return day.click("2003-01-01", "2003-12-31") && month.click("200301", "200312") && year.click("2003", "2003");
    }

    DaySettlement day;
    MonthSettlement month;
    YearSettlement year;
};
