#pragma once

#include "Settlement.h"

// The ledger Curency settled by day into DayFee(Date, IncomeFee, OutFee, DayTotal). The range
// is two days typed as yyyy-mm-dd.
class DaySettlement : public Settlement {
public:
    explicit DaySettlement(Database& db);

protected:
    const Level& level() const override;
    std::optional<QString> rangeValue(const QString& text) const override;
    QString boxText(const QString& value) const override;
    QStringList blockStarts(const QString& first, const QString& last) const override;
};
