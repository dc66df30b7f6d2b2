#pragma once

#include "Settlement.h"

// The daily totals DayFee settled by month into MonthFee(Month, IncomeFee, OutFee, MonthTotal),
// keyed by texts such as 2003年01月. The range is two months typed as yyyymm (200301), compared
// as text: a month 13 is a range that simply matches nothing.
class MonthSettlement : public Settlement {
public:
    explicit MonthSettlement(Database& db);

protected:
    const Level& level() const override;
    std::optional<QString> rangeValue(const QString& text) const override;
    QStringList blockStarts(const QString& first, const QString& last) const override;
};
