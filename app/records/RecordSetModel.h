#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QVector>

#include "RecordSet.h"

// A grid's view of a record set: the columns chosen by the window (field, caption, format),
// rows read from the record set as they are shown.
//
// A view keeps a little for every row its model has, so of a very large set the model has the
// first rows at first (no more than the set knows without reading on) and more as the view is
// scrolled to its end (fetchMore) or a row further down becomes current (showUpTo).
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
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    // Makes the model hold every row up to this one (or up to the last, when there are fewer).
    void showUpTo(int row);
    static constexpr int kRowsAtOnce = 65536;
    static constexpr int kFewestAtOnce = 4096;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The text a cell shows.
    QString cellText(int row, int column) const;

private:
    int fieldOf(int column) const;
    void rebuildFieldMap();
    // After the set opened again: the fields found anew, the first rows held.
    void holdFirstRows();

    QPointer<RecordSet> m_recordset;
    QVector<ColumnDef> m_columns;
    QVector<int> m_fields;
    int m_shown = 0;          // the first rows of the record set the model holds
    bool m_inserting = false; // an insertion announced to the views is under way
    bool m_removing = false;  // likewise a removal
};
