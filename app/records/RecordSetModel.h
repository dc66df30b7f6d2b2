#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QVector>

#include "RecordSet.h"

// A grid's view of a record set: the columns chosen by the window (field, caption, format),
// rows read from the record set as they are shown.
class RecordSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct ColumnDef {
        QString dataField;
        QString caption;
        QString numberFormat;
    };

    explicit RecordSetModel(QObject* parent = nullptr);

    void setRecordSet(RecordSet* recordset);
    RecordSet* recordset() const { return m_recordset; }
    // No columns: every field of the record set, headed by its name.
    void setColumns(const QVector<ColumnDef>& columns);
    const QVector<ColumnDef>& columns() const { return m_columns; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The text a cell shows.
    QString cellText(int row, int column) const;

private:
    int fieldOf(int column) const;
    void rebuildFieldMap();

    QPointer<RecordSet> m_recordset;
    QVector<ColumnDef> m_columns;
    QVector<int> m_fields;
};
