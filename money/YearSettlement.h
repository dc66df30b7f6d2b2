#pragma once

#include "Settlement.h"

// The monthly totals MonthFee settled by year into YearFee(Year, IncomeFee, OutFee, YearTotal):
// a month belongs to the year of its first four characters. The range is two four-digit years.
class YearSettlement : public Settlement {
public:
    explicit YearSettlement(Database& db);

protected:
    const Level& level() const override;
    std::optional<QString> rangeValue(const QString& text) const override;
};
