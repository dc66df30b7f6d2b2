#pragma once

#include "RecordSetModel.h"
#include "Schema.h"

#include <QPointer>
#include <QTableView>

#include "DataControl.h"

// A grid on a data control: the columns a window declares, the control's rows, and the current
// row kept in step both ways (choosing a row makes it current; a move selects the row).
class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);

    void setDataControl(DataControl* control);
    DataControl* dataControl() const { return m_control; }
    void addColumn(const QString& dataField, const QString& caption, const QString& numberFormat = QString());
    void setColumns(const QVector<RecordSetModel::ColumnDef>& columns);
    // Binds again to the control's record set, after its source changed.
    void rebind();

    RecordSetModel* recordModel() const { return m_model; }
    // Widens every amount column (a number field shown with a format) to its widest formatted
    // value, so that no amount is cut: every row of a query's result, the rows of a table as they
    // are shown. Runs by itself after every refresh, scroll and change.
    void sizeAmountColumns();
    // Each column as wide as the wider of its caption and the widest value on the first screen
    // (at most half the grid), so neither is cut.
    void sizeColumnsToFirstScreen();
    QString cellText(int row, int column) const { return m_model->cellText(row, column); }

    // The record source that shows `source` ordered by one field: text by its pinyin, numbers by
    // value, dates by date; a table name becomes a select on it, an order it had is replaced.
    static QString orderedSource(const QString& source, const QString& field, FieldType type, bool descending);
    // A click on a column's header: the rows in that column's order, reversed by a second click.
    // The data control follows the new order; what was typed into the row shown is stored first.
    void sortByColumn(int column);

signals:
    // A click on a row, after it has become current.
    void rowClicked(int row);
    void rowDoubleClicked(int row);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void followRecordSet();
    // Makes a chosen row current. A row being added stays current until it is saved, and a
    // window may keep the user on the row (it has said why); then false, and the grid goes back.
    bool moveToRow(int row);
    void sizeForShownRows();
    bool isAmountColumn(int column) const;
    QString m_unsorted; // the control's source before the rows were sorted
    QString m_sorted;   // the source of the sorted rows
    int m_sortColumn = -1;
    bool m_descending = false;
    void widenFor(int column, const QString& shown);

    RecordSetModel* m_model;
    QPointer<DataControl> m_control;
    bool m_syncing = false;
    bool m_userAction = false;
    bool m_leaveRefused = false; // the window kept its row during this press: ask once only
};
