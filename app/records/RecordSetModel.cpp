/*
 * Presents a record set to views as a table that holds only its first m_shown rows, growing that
 * count through fetchMore and showUpTo. setRecordSet relays the set's reset, insert, remove and
 * change signals as the model's own notifications, cut to the rows held. m_fields maps each view
 * column to a field index and is rebuilt on every reset and on setColumns. cellText formats a
 * value with its column's number format, and data right-aligns numeric fields.
 */
#include "RecordSetModel.h"

#include "RecordSet.h"
#include "VbFormat.h"

#include <algorithm>

RecordSetModel::RecordSetModel(QObject* parent) : QAbstractTableModel(parent) {}

void RecordSetModel::setRecordSet(RecordSet* recordset)
{
    // The reset starts before the old set is dropped and ends only after holdFirstRows, so views
    // never pair the new set with the old counts.
    beginResetModel();
    if (m_recordset)
        disconnect(m_recordset, nullptr, this, nullptr);
    m_recordset = recordset;
    if (recordset) {
        connect(recordset, &RecordSet::modelAboutToBeReset, this, [this] { beginResetModel(); });
        connect(recordset, &RecordSet::modelReset, this, [this] {
            holdFirstRows();
            endResetModel();
        });
        // Rows beyond those held change nothing the views see.
        connect(recordset, &RecordSet::rowsAboutToBeInserted, this, [this](int first, int last) {
            // An insertion is relayed only when the model holds every row the set had and the new
            // rows begin at or before the end of those, e.g. holding 100 of 100 and inserting rows
            // 100..101; other insertions reach the views through fetchMore.
            m_inserting = first <= m_shown && m_shown == m_recordset->recordCount();
            if (m_inserting)
                beginInsertRows({}, first, last);
        });
        connect(recordset, &RecordSet::rowsInserted, this, [this](int first, int last) {
            if (!m_inserting)
                return;
            m_inserting = false;
            // One more than the span: first 100, last 101 adds 2.
            m_shown += last - first + 1;
            endInsertRows();
        });
        connect(recordset, &RecordSet::rowsAboutToBeRemoved, this, [this](int first, int last) {
            // Only the held part is relayed: holding 100 rows, removing 90..150 reports 90..99.
            m_removing = first < m_shown;
            if (m_removing)
                beginRemoveRows({}, first, std::min(last, m_shown - 1));
        });
        connect(recordset, &RecordSet::rowsRemoved, this, [this](int first, int last) {
            if (!m_removing)
                return;
            m_removing = false;
            // Same clipping as the begin call, still on the old count: min(150, 99) - 90 + 1 = 10,
            // leaving 90 rows.
            m_shown -= std::min(last, m_shown - 1) - first + 1;
            endRemoveRows();
        });
        connect(recordset, &RecordSet::rowsChanged, this, [this](int first, int last) {
            // Changes below the held rows are dropped; nothing is emitted when none of the range
            // is held or there are no columns.
            last = std::min(last, m_shown - 1);
            if (columnCount() > 0 && first <= last)
                emit dataChanged(index(first, 0), index(last, columnCount() - 1));
        });
    }
    holdFirstRows();
    endResetModel();
}

void RecordSetModel::holdFirstRows()
{
    rebuildFieldMap();
    // A set that knows 200 rows gives 200; one that knows 100000 gives 65536.
    m_shown = m_recordset ? std::min(m_recordset->rowsKnown(), kRowsAtOnce) : 0;
}

void RecordSetModel::setColumns(const QVector<ColumnDef>& columns)
{
    beginResetModel();
    m_columns = columns;
    rebuildFieldMap();
    endResetModel();
}

void RecordSetModel::rebuildFieldMap()
{
    m_fields.clear();
    if (!m_recordset)
        return;
    // Without declared columns, column i is field i.
    if (m_columns.isEmpty()) {
        for (int i = 0; i < m_recordset->fieldCount(); ++i)
            m_fields << i;
        return;
    }
    for (const ColumnDef& column : m_columns)
        m_fields << m_recordset->fieldIndex(column.dataField);
}

int RecordSetModel::fieldOf(int column) const
{
    // -1 for a column outside the map, which cellText shows as empty.
    return column >= 0 && column < m_fields.size() ? m_fields[column] : -1;
}

int RecordSetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_recordset ? 0 : m_shown;
}

bool RecordSetModel::canFetchMore(const QModelIndex& parent) const
{
    // More remain while the set knows rows beyond those held or has not yet read all of its rows.
    return !parent.isValid() && m_recordset && (m_shown < m_recordset->rowsKnown() || !m_recordset->allRowsKnown());
}

void RecordSetModel::fetchMore(const QModelIndex& parent)
{
    // A tree view fetches at every layout, not only at its end: rows still to be read come in
    // pieces that double, so that a view laid out again reads little.
    if (canFetchMore(parent))
        showUpTo(m_shown + std::clamp(m_shown, kFewestAtOnce, kRowsAtOnce) - 1);
}

void RecordSetModel::showUpTo(int row)
{
    if (!m_recordset)
        return;
    // Asking for a row reads the set on to it; without it, the set has fewer rows.
    if (!m_recordset->hasRowAt(row))
        row = m_recordset->rowsKnown() - 1;
    // Nothing to add when the row is already held; an empty set lands here too, since its last
    // known row is -1.
    if (row < m_shown)
        return;
    beginInsertRows({}, m_shown, row);
    m_shown = row + 1;
    endInsertRows();
}

int RecordSetModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // With declared columns their count is used even with no record set, when fieldOf then gives
    // -1 for each.
    return m_columns.isEmpty() ? int(m_fields.size()) : int(m_columns.size());
}

QString RecordSetModel::cellText(int row, int column) const
{
    const int field = fieldOf(column);
    if (!m_recordset || field < 0)
        return QString();
    const QVariant value = m_recordset->valueAt(row, field);
    // Only declared columns carry a number format.
    const QString format = column < m_columns.size() ? m_columns[column].numberFormat : QString();
    return vbFormat(value, format);
}

QVariant RecordSetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_recordset)
        return {};
    // The tooltip repeats the cell's text, so a cut-off cell can be read in full.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return cellText(index.row(), index.column());
    if (role == Qt::TextAlignmentRole) {
        const int field = fieldOf(index.column());
        const FieldType type = m_recordset->fieldType(field);
        const bool number = type == FieldType::Integer || type == FieldType::Number || type == FieldType::Currency;
        return QVariant::fromValue<int>(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    return {};
}

QVariant RecordSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < m_columns.size())
        return m_columns[section].caption;
    // Undeclared columns are headed by their field's name.
    return m_recordset ? m_recordset->fieldName(fieldOf(section)) : QVariant();
}
