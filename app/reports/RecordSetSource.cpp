/*
 * Adapts a record set, opened at construction on a table name or query text, to the report source
 * interface; a set that failed to open reports zero rows.
 */
#include "RecordSetSource.h"

#include "RecordSet.h"

RecordSetSource::RecordSetSource(Database& db, const QString& source) : m_rows(std::make_unique<RecordSet>(db))
{
    m_rows->open(source);
}

RecordSetSource::~RecordSetSource() = default;

bool RecordSetSource::isOpen() const
{
    return m_rows->isOpen();
}

int RecordSetSource::rowCount() const
{
    return m_rows->isOpen() ? m_rows->recordCount() : 0;
}

int RecordSetSource::fieldIndex(const QString& name) const
{
    return m_rows->fieldIndex(name);
}

QVariant RecordSetSource::value(int row, int column) const
{
    return m_rows->valueAt(row, column);
}
