#pragma once

#include "ReportSource.h"

#include <memory>

class Database;
class RecordSet;

// Report rows from a table or a query, read in pages through a record set.
class RecordSetSource : public ReportSource {
public:
    RecordSetSource(Database& db, const QString& source);
    ~RecordSetSource() override;

    bool isOpen() const;
    int rowCount() const override;
    int fieldIndex(const QString& name) const override;
    QVariant value(int row, int column) const override;

private:
    std::unique_ptr<RecordSet> m_rows;
};
