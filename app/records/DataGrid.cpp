/*
 * Shows a RecordSetModel in a read-only table with single-row selection, and keeps its current row
 * and the DataControl's record set in step both ways. Clicks and keys, marked by m_userAction,
 * move the record set through moveToRow, which asks the control whether the row may be left.
 * Record-set moves come back through moveComplete to followRecordSet, and m_syncing stops each
 * direction from echoing the other. A header click sorts by rewriting the record source's order by
 * and refreshing; refreshed then rebinds the model. Column widths grow to fit headers, the first
 * screen of rows, and formatted amounts.
 */
#include "DataGrid.h"

#include "DataControl.h"
#include "RecordSet.h"
#include "VbFormat.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>

DataGrid::DataGrid(QWidget* parent) : QTableView(parent), m_model(new RecordSetModel(this))
{
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    // Fixed row heights keep a grid over a million rows as quick as one over ten.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The text height plus 6 pixels of padding.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setMinimumWidth(40);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DataGrid::sortByColumn);

    // Keys and clicks that change the grid's row make that row current.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        // Only the user's clicks and keys move the record set; the view also moves its current
        // index by itself when rows come and go.
        if (!m_userAction || m_syncing || !m_control || !current.isValid())
            return;
        moveToRow(current.row());
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &DataGrid::sizeForShownRows);
    // A stored or edited amount wider than its column widens it.
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
        // A change over at most 65 rows is measured. From row 0 to row 64 is measured; from row 0
        // to row 65 is skipped.
        if (!from.isValid() || to.row() - from.row() > 64)
            return;
        for (int column = 0; column < m_model->columnCount(); ++column)
            if (isAmountColumn(column))
                for (int row = from.row(); row <= to.row(); ++row)
                    widenFor(column, m_model->cellText(row, column));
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
    // Drops every connection from the old control to this grid, so its moves no longer reach it.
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

void DataGrid::setColumns(const QVector<RecordSetModel::ColumnDef>& columns)
{
    m_model->setColumns(columns);
}

QString DataGrid::orderedSource(const QString& source, const QString& field, FieldType type, bool descending)
{
    QString base = source.trimmed();
    // A bare table name becomes a query, so "T" turns into select * from [T].
    if (!base.startsWith(QLatin1String("select"), Qt::CaseInsensitive))
        base = QStringLiteral("select * from [%1]").arg(base);
    // The order it had goes: the last "order by" outside quotes.
    const QRegularExpression orderBy(QStringLiteral("\\sorder\\s+by\\s"), QRegularExpression::CaseInsensitiveOption);
    qsizetype cut = -1;
    for (auto it = orderBy.globalMatch(base); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // A match counts only when an even number of quotes comes before it, which puts it outside
        // a string literal. In where a='x order by y' order by b, only the second match counts.
        if (base.left(match.capturedStart()).count(u'\'') % 2 == 0)
            cut = match.capturedStart();
    }
    if (cut >= 0)
        base.truncate(cut);
    // Text and memo fields sort with PINYIN collation. Other types use the default order.
    const bool text = type == FieldType::Text || type == FieldType::Memo;
    return base + QStringLiteral(" order by [%1]%2%3")
                      .arg(field, text ? QStringLiteral(" collate PINYIN") : QString(),
                           descending ? QStringLiteral(" desc") : QString());
}

void DataGrid::sortByColumn(int column)
{
    if (!m_control || column < 0 || column >= m_model->columns().size())
        return;
    RecordSet* rs = m_control->recordset();
    if (!rs->isOpen() || !m_control->mayLeaveRow())
        return;
    // A source that differs from the last sorted one was set by the window. It becomes the new
    // base, and the direction starts over.
    if (m_control->recordSource() != m_sorted) {
        m_unsorted = m_control->recordSource();
        m_sortColumn = -1;
    }
    // Clicking the sorted column again flips the direction. A new column starts ascending.
    m_descending = column == m_sortColumn && !m_descending;
    m_sortColumn = column;
    const QString field = m_model->columns()[column].dataField;
    m_sorted = orderedSource(m_unsorted, field, rs->fieldType(rs->fieldIndex(field)), m_descending);
    m_control->setRecordSource(m_sorted);
    m_control->refresh();
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(column, m_descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void DataGrid::rebind()
{
    // A source set anew by the window is shown as it comes: the sort is the user's, for its rows.
    if (m_control && !m_sorted.isEmpty() && m_control->recordSource() != m_sorted) {
        m_sorted.clear();
        m_sortColumn = -1;
        horizontalHeader()->setSortIndicatorShown(false);
    }
    m_model->setRecordSet(m_control ? m_control->recordset() : nullptr);
    sizeColumnsToFirstScreen();
    sizeAmountColumns();
    followRecordSet();
}

void DataGrid::sizeColumnsToFirstScreen()
{
    const int rowHeight = std::max(1, verticalHeader()->defaultSectionSize());
    // Measures at least 32 rows, or a screenful plus one, but never more than the model holds.
    // Widths are capped at half the viewport, or 160 pixels if that is larger, and only ever grow.
    const int rows = std::min(m_model->rowCount(), std::max(32, viewport()->height() / rowHeight + 1));
    const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 8;
    const QFontMetrics header = horizontalHeader()->fontMetrics();
    const int widest = std::max(160, viewport()->width() / 2);
    for (int column = 0; column < m_model->columnCount(); ++column) {
        int needed = header.horizontalAdvance(m_model->headerData(column, Qt::Horizontal).toString()) + margin + 8;
        for (int row = 0; row < rows; ++row)
            needed = std::max(needed, fontMetrics().horizontalAdvance(m_model->cellText(row, column)) + margin);
        if (columnWidth(column) < needed)
            setColumnWidth(column, std::min(needed, widest));
    }
}

bool DataGrid::isAmountColumn(int column) const
{
    RecordSet* rs = m_model->recordset();
    // A column counts as an amount only when it has a number format and its field is Number,
    // Currency or Integer.
    if (!rs || column >= m_model->columns().size() || m_model->columns()[column].numberFormat.isEmpty())
        return false;
    const FieldType type = rs->fieldType(rs->fieldIndex(m_model->columns()[column].dataField));
    return type == FieldType::Number || type == FieldType::Currency || type == FieldType::Integer;
}

void DataGrid::widenFor(int column, const QString& shown)
{
    if (shown.isEmpty())
        return;
    const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 8;
    const int needed = fontMetrics().horizontalAdvance(shown) + margin;
    if (columnWidth(column) < needed)
        setColumnWidth(column, needed);
}

void DataGrid::sizeAmountColumns()
{
    RecordSet* rs = m_model->recordset();
    if (!rs || !rs->isOpen())
        return;
    // A query's rows are in memory: every one is measured now. A table's are read in pages as
    // they are shown, so its rows are measured as they come into view (a million rows are not
    // read to size a column).
    const int rows = rs->isUpdatable() ? 0 : rs->recordCount();
    for (int column = 0; column < m_model->columns().size(); ++column) {
        if (!isAmountColumn(column))
            continue;
        const RecordSetModel::ColumnDef& desc = m_model->columns()[column];
        const int field = rs->fieldIndex(desc.dataField);
        // The widest text is that of the largest or the smallest value.
        bool any = false;
        double high = 0;
        double low = 0;
        for (int row = 0; row < rows; ++row) {
            const QVariant value = rs->valueAt(row, field);
            if (value.isNull())
                continue;
            const double number = value.toDouble();
            // The first non-null value sets both high and low. Later values only widen the range.
            high = any ? std::max(high, number) : number;
            low = any ? std::min(low, number) : number;
            any = true;
        }
        if (any) {
            widenFor(column, vbFormat(high, desc.numberFormat));
            widenFor(column, vbFormat(low, desc.numberFormat));
        }
    }
    sizeForShownRows();
}

void DataGrid::sizeForShownRows()
{
    if (!m_model->recordset() || m_model->rowCount() == 0)
        return;
    const int first = std::max(0, rowAt(0));
    // rowAt gives -1 when the rows end above the viewport's bottom. Then up to 65 rows from the
    // first are measured, never past the last row.
    int last = rowAt(viewport()->height() - 1);
    if (last < 0)
        last = std::min(m_model->rowCount() - 1, first + 64);
    for (int column = 0; column < m_model->columnCount(); ++column)
        if (isAmountColumn(column))
            for (int row = first; row <= last; ++row)
                widenFor(column, m_model->cellText(row, column));
}

void DataGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    sizeForShownRows();
}

void DataGrid::followRecordSet()
{
    if (m_syncing || !m_control)
        return;
    // With no current row, the selection is cleared and nothing is scrolled.
    const int row = m_control->recordset()->currentIndex();
    if (row < 0) {
        clearSelection();
        return;
    }
    // Lets the model load rows up to the current one before an index is made for it.
    m_model->showUpTo(row);
    const QModelIndex index = m_model->index(row, std::max(0, currentIndex().column()));
    // m_syncing keeps the currentRowChanged handler from sending this change back to the record
    // set.
    m_syncing = true;
    setCurrentIndex(index);
    scrollTo(index);
    m_syncing = false;
}

void DataGrid::mousePressEvent(QMouseEvent* event)
{
    // Each press starts with no refusal, so the leave guard is asked at most once per user action.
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
    // A refusal puts the view back with a queued call, which runs after the view finishes its own
    // change. m_leaveRefused is set only when no new row is held, so the clicked handler in the
    // same press does not ask the guard a second time.
    if (m_control->holdsNewRow() || m_leaveRefused || !m_control->mayLeaveRow()) {
        m_leaveRefused = !m_control->holdsNewRow();
        QMetaObject::invokeMethod(this, &DataGrid::followRecordSet, Qt::QueuedConnection);
        return false;
    }
    // Keeps followRecordSet, reached through moveComplete, from moving the view while it already
    // shows this row.
    m_syncing = true;
    rs->moveToIndex(row);
    m_syncing = false;
    return true;
}
