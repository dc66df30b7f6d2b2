#include "RecordSetModel.h"

#include "RecordSet.h"
#include "VbFormat.h"

RecordSetModel::RecordSetModel(QObject* parent) : QAbstractTableModel(parent) {}

void RecordSetModel::setRecordSet(RecordSet* recordset)
{
    beginResetModel();
    if (m_recordset)
        disconnect(m_recordset, nullptr, this, nullptr);
    m_recordset = recordset;
    if (recordset) {
        connect(recordset, &RecordSet::modelAboutToBeReset, this, [this] { beginResetModel(); });
        connect(recordset, &RecordSet::modelReset, this, [this] {
            rebuildFieldMap();
            endResetModel();
        });
        connect(recordset, &RecordSet::rowsAboutToBeInserted, this,
                [this](int first, int last) { beginInsertRows({}, first, last); });
        connect(recordset, &RecordSet::rowsInserted, this, [this] { endInsertRows(); });
        connect(recordset, &RecordSet::rowsAboutToBeRemoved, this,
                [this](int first, int last) { beginRemoveRows({}, first, last); });
        connect(recordset, &RecordSet::rowsRemoved, this, [this] { endRemoveRows(); });
        connect(recordset, &RecordSet::rowsChanged, this, [this](int first, int last) {
            if (columnCount() > 0 && first <= last)
                emit dataChanged(index(first, 0), index(last, columnCount() - 1));
        });
    }
    rebuildFieldMap();
    endResetModel();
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
    return column >= 0 && column < m_fields.size() ? m_fields[column] : -1;
}

int RecordSetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_recordset ? 0 : m_recordset->recordCount();
}

int RecordSetModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return m_columns.isEmpty() ? int(m_fields.size()) : int(m_columns.size());
}

QString RecordSetModel::cellText(int row, int column) const
{
    const int field = fieldOf(column);
    if (!m_recordset || field < 0)
        return QString();
    const QVariant value = m_recordset->valueAt(row, field);
    const QString format = column < m_columns.size() ? m_columns[column].numberFormat : QString();
    return vbFormat(value, format);
}

QVariant RecordSetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_recordset)
        return {};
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
    return m_recordset ? m_recordset->fieldName(fieldOf(section)) : QVariant();
}
