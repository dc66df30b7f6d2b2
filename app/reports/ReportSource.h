#pragma once

#include <QString>
#include <QVariant>

// The rows a report runs over, read one value at a time so that a report of many rows never
// holds them all: pagination reads each row once, each page re-reads its own rows.
class ReportSource {
public:
    virtual ~ReportSource() = default;
    virtual int rowCount() const = 0;
    // The column of a field name (any case), or -1.
    virtual int fieldIndex(const QString& name) const = 0;
    virtual QVariant value(int row, int column) const = 0;
};
