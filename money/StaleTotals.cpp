#include "StaleTotals.h"

#include "DaySettlement.h"
#include "MonthSettlement.h"
#include "YearSettlement.h"

bool recomputeStaleTotals(Database& db)
{
    DaySettlement day(db);
    MonthSettlement month(db);
    YearSettlement year(db);
    // A day recomputed makes its month out of date, and a month its year: the order matters.
    for (Settlement* level :
         {static_cast<Settlement*>(&day), static_cast<Settlement*>(&month), static_cast<Settlement*>(&year)}) {
        if (level->isStale() && !level->recompute())
            return false;
    }
    return true;
}
