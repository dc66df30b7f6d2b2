#include "DataGrid.h"

#include "DataControl.h"
#include "RecordSet.h"

#include <QHeaderView>
#include <QMouseEvent>

DataGrid::DataGrid(QWidget* parent) : QTableView(parent), m_model(new RecordSetModel(this))
{
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    // Fixed row heights keep a grid over a million rows as quick as one over ten.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setMinimumWidth(40);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);

    // Keys and clicks that change the grid's row make that row current.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        // Only the user's clicks and keys move the record set; the view also moves its current
        // index by itself when rows come and go.
        if (!m_userAction || m_syncing || !m_control || !current.isValid())
            return;
        moveToRow(current.row());
    });
    connect(this, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (!m_control)
            return;
        if (!moveToRow(index.row()))
            return;
        emit rowClicked(index.row());
    });
}

void DataGrid::setDataControl(DataControl* control)
{
    if (m_control)
        disconnect(m_control, nullptr, this, nullptr);
    m_control = control;
    if (control) {
        connect(control, &DataControl::moveComplete, this, &DataGrid::followRecordSet);
        connect(control, &DataControl::refreshed, this, &DataGrid::rebind);
    }
    rebind();
}

void DataGrid::addColumn(const QString& dataField, const QString& caption, const QString& numberFormat)
{
    auto columns = m_model->columns();
    columns.append({dataField, caption, numberFormat});
    m_model->setColumns(columns);
}

void DataGrid::setColumns(const QVector<RecordSetModel::ColumnSpec>& columns)
{
    m_model->setColumns(columns);
}

void DataGrid::rebind()
{
    m_model->setRecordSet(m_control ? m_control->recordset() : nullptr);
    followRecordSet();
}

void DataGrid::followRecordSet()
{
    if (m_syncing || !m_control)
        return;
    const int row = m_control->recordset()->currentIndex();
    if (row < 0) {
        clearSelection();
        return;
    }
    const QModelIndex index = m_model->index(row, std::max(0, currentIndex().column()));
    m_syncing = true;
    setCurrentIndex(index);
    scrollTo(index);
    m_syncing = false;
}

void DataGrid::mousePressEvent(QMouseEvent* event)
{
    m_userAction = true;
    m_leaveRefused = false;
    QTableView::mousePressEvent(event);
    m_userAction = false;
}

void DataGrid::keyPressEvent(QKeyEvent* event)
{
    m_userAction = true;
    m_leaveRefused = false;
    QTableView::keyPressEvent(event);
    m_userAction = false;
}

void DataGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    QTableView::mouseDoubleClickEvent(event);
    if (!index.isValid() || !m_control)
        return;
    if (!moveToRow(index.row()))
        return;
    emit rowDoubleClicked(index.row());
}

bool DataGrid::moveToRow(int row)
{
    RecordSet* rs = m_control->recordset();
    if (rs->currentIndex() == row)
        return true;
    if (m_control->holdsNewRow() || m_leaveRefused || !m_control->mayLeaveRow()) {
        m_leaveRefused = !m_control->holdsNewRow();
        QMetaObject::invokeMethod(this, &DataGrid::followRecordSet, Qt::QueuedConnection);
        return false;
    }
    m_syncing = true;
    rs->moveToIndex(row);
    m_syncing = false;
    return true;
}
