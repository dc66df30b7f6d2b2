/*
 * Lists the tables of the data dictionary in a tree. A click on a table stores it in appState()
 * and opens the condition builder. When the builder closes, the window becomes active again, and a
 * set QueryReady enables Show. Show runs QuerySql into Adodc, whose record set RecordSetModel
 * exposes to the list, and GenHead then names and sizes the columns. Report and CSV reuse the rows
 * shown, or run the applied query again first. They write a text file opened in a viewer, a banded
 * report window or a CSV file.
 */
#include "frmQuery.h"

#include "AppState.h"
#include "Clock.h"
#include "ControlMakers.h"
#include "CsvExport.h"
#include "DataControl.h"
#include "DataDictionary.h"
#include "Database.h"
#include "Messages.h"
#include "Named.h"
#include "Platform.h"
#include "QueryReport.h"
#include "QueryReportColumns.h"
#include "RecordSet.h"
#include "RecordSetModel.h"
#include "ReportWindow.h"
#include "RunTimeFiles.h"
#include "TextReport.h"
#include "WindowHost.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QTreeWidget>

namespace {

// The key of the overview root, which is not a table and is ignored on click.
const QString kRootKey = QStringLiteral("R");
// The role where each tree node keeps its table name, apart from the caption it shows.
constexpr int kKeyRole = Qt::UserRole;
// A column whose dictionary width is 0 still shows.
constexpr int kNarrowestColumn = 24;

// The viewer of the text report, in the working folder's UseFile, else beside the program, else
// where it is installed.
QString viewerProgram()
{
    // The first candidate that exists wins; an empty result tells the caller there is no viewer.
    for (const QString& candidate : runTimeFileCandidates(QStringLiteral("file")))
        if (platform().fileExists(candidate))
            return candidate;
    return QString();
}

} // namespace

frmQuery::frmQuery(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmQuery"));
    setWindowTitle(tr("任意条件查询"));
    resize(760, 480);

    Label1 = named(new QLabel(tr("查询某项数据,点击之即可."), this), "Label1");
    tvwTable = named(new QTreeWidget(this), "tvwTable");
    tvwTable->setHeaderHidden(true);
    lvwQuery = named(new QTreeView(this), "lvwQuery");
    lvwQuery->setRootIsDecorated(false);
    lvwQuery->setUniformRowHeights(true);
    lvwQuery->setAlternatingRowColors(true);
    lvwQuery->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwQuery->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwQuery->header()->setStretchLastSection(false);
    lvwQuery->setFrameShape(QFrame::Box);
    lvwQuery->setLineWidth(1);
    cmdShow = namedButton(QStringLiteral("cmdShow"), tr("显示查询结果(&S)"), this);
    cmdReport = namedButton(QStringLiteral("cmdReport"), tr("报  表 (&R)"), this);
    cmdCsv = namedButton(QStringLiteral("cmdCsv"), tr("导出CSV(&E)"), this);
    cmdClose = namedButton(QStringLiteral("cmdClose"), tr("关闭(&C)"), this);
    cmdShow->setEnabled(false);
    cmdReport->setEnabled(false);
    cmdCsv->setEnabled(false);
    Adodc = named(new DataControl(this), "Adodc");
    AdoTran = named(new DataControl(this), "AdoTran");
    Adodc->hide();
    AdoTran->hide();
    // AdoTran's source stays fixed; ShowTableReport refreshes it to look up column captions.
    AdoTran->setRecordSource(QStringLiteral("Query"));

    // The rows are read from the record set as they are scrolled into view, never copied.
    m_result = new RecordSetModel(this);
    m_result->setRecordSet(Adodc->recordset());
    lvwQuery->setModel(m_result);

    auto* left = new QVBoxLayout;
    left->addWidget(Label1);
    left->addWidget(tvwTable, 1);
    auto* commands = new QHBoxLayout;
    commands->addStretch();
    for (QPushButton* b : {cmdShow, cmdReport, cmdCsv, cmdClose})
        commands->addWidget(b);
    auto* layout = new QGridLayout(this);
    layout->addLayout(left, 0, 0);
    layout->addWidget(lvwQuery, 0, 1);
    layout->addLayout(commands, 1, 0, 1, 2);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 3);

    connect(tvwTable, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { tvwTable_NodeClick(node); });
    connect(cmdShow, &QPushButton::clicked, this, &frmQuery::cmdShow_Click);
    connect(cmdReport, &QPushButton::clicked, this, &frmQuery::cmdReport_Click);
    connect(cmdCsv, &QPushButton::clicked, this, &frmQuery::cmdCsv_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);

    // Cleared so Show stays off until a builder opened from here sets it again.
    appState().QueryReady = false;
    Adodc->setCommandType(DataControl::CmdText);
    // Adodc first reads the list of tables, which feeds the tree and is then closed.
    Adodc->setRecordSource(DataDictionary::tablesSql());
    Adodc->refresh();
    FillTableTree();
    // The tables are not a result.
    Adodc->recordset()->close();
    m_result->setRecordSet(Adodc->recordset());
}

void frmQuery::FillTableTree()
{
    // Every table becomes a child of one root node, with its caption shown and its name stored
    // under kKeyRole.
    auto* root = new QTreeWidgetItem(tvwTable, {tr("查询总览")});
    root->setData(0, kKeyRole, kRootKey);
    QTreeWidgetItem* last = root;
    const auto tables =
        DataDictionary::usableTables(*Database::current(), DataDictionary::entries(*Adodc->recordset()));
    for (const DictionaryEntry& table : tables) {
        last = new QTreeWidgetItem(root, {table.caption});
        last->setData(0, kKeyRole, table.name);
    }
    // Scrolls to the last table added, or to the root when the dictionary gives none.
    tvwTable->scrollToItem(last);
    root->setExpanded(true);
}

bool frmQuery::event(QEvent* event)
{
    // Each activation rechecks QueryReady, then the event is handled as usual.
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return QDialog::event(event);
}

void frmQuery::Form_Activate()
{
    // Only enables: Show is never disabled here once a query is ready.
    if (appState().QueryReady)
        cmdShow->setEnabled(true);
}

void frmQuery::tvwTable_NodeClick(QTreeWidgetItem* node)
{
    const QString key = node->data(0, kKeyRole).toString().trimmed();
    // The root node is no table and opens nothing.
    if (key == kRootKey)
        return;
    // The caption, QueryTable and QueryTableLen are set before the question, so they change even
    // if the user answers No.
    TableCaption = node->text(0);
    AppState& state = appState();
    state.QueryTable = key;
    state.QueryTableLen = int(key.size());
    // The default answer is the second button, No.
    if (msgBox(tr("需查询该项数据?"), MsgButtons::YesNo, MsgIcon::Question, kTitleQuestion, MsgDefault::Second) !=
        MsgAnswer::Yes)
        return;
    // The builder may not open; then the check runs at once instead of on its destruction.
    QWidget* builder = WindowHost::instance().show(QStringLiteral("frmAnyCond"));
    // The builder closes back onto this window, which becomes active again.
    if (builder)
        connect(builder, &QObject::destroyed, this, &frmQuery::Form_Activate);
    else
        Form_Activate();
}

// Splits listWidth in proportion to the widths, with negative ones counted as 0 and rounded to the
// nearest pixel. For {10, 30} and 400, unit is 10 and the result {100, 300}. For {0, 0}, each gets
// 400 / 2 = 200. For {0, 40}, the first gets 0, raised to 24. Empty input gives an empty result.
QVector<int> frmQuery::columnWidths(const QVector<int>& widths, int listWidth)
{
    int total = 0;
    for (int w : widths)
        total += std::max(w, 0);
    QVector<int> out;
    if (widths.isEmpty())
        return out;
    // Without dictionary widths the columns share the list equally.
    const float unit = total > 0 ? float(listWidth) / float(total) : float(listWidth) / float(widths.size());
    for (int w : widths)
        out << std::max(int(float(total > 0 ? std::max(w, 0) : 1) * unit + 0.5f), kNarrowestColumn);
    return out;
}

// Names the list's columns from the open record set's fields and the captions, then sizes each
// one.
void frmQuery::GenHead()
{
    const AppState& state = appState();
    RecordSet* rows = Adodc->recordset();
    QVector<RecordSetModel::ColumnDef> columns;
    for (int i = 0; i < state.ColCount; ++i) {
        const QString field = rows->isOpen() && i < rows->fieldCount() ? rows->fieldName(i) : QString();
        columns.append({field, state.ColCaptions.value(i), QString()});
    }
    m_result->setColumns(columns);
    // Only the first ColCount widths belong to the current columns.
    const QVector<int> widths = columnWidths(state.ColWidths.mid(0, state.ColCount), lvwQuery->viewport()->width());
    // A column is never narrower than its caption or the widest value of the first screen.
    constexpr int kFirstScreen = 64;
    int shownRows = 0;
    // Up to 64 rows are measured: all 64 when row 63 exists, else as many as the record set knows.
    if (rows->isOpen())
        shownRows = rows->hasRowAt(kFirstScreen - 1) ? kFirstScreen : rows->rowsKnown();
    const QFontMetrics header = lvwQuery->header()->fontMetrics();
    const QFontMetrics cells = lvwQuery->fontMetrics();
    constexpr int kPadding = 16;
    for (int i = 0; i < widths.size(); ++i) {
        // A column's width is the largest of its proportional share, its caption and its widest
        // measured cell, each plus 16 pixels of padding.
        int width = std::max(widths.at(i), header.horizontalAdvance(state.ColCaptions.value(i)) + kPadding);
        for (int row = 0; row < shownRows; ++row)
            width = std::max(width, cells.horizontalAdvance(m_result->cellText(row, i)) + kPadding);
        lvwQuery->header()->resizeSection(i, width);
    }
}

bool frmQuery::runQuery()
{
    // The source is remembered only when its rows are still open, so a failure can bring them
    // back.
    const QString shown = Adodc->recordset()->isOpen() ? Adodc->recordSource() : QString();
    Adodc->setCommandType(DataControl::CmdText);
    Adodc->setRecordSource(appState().QuerySql);
    if (!Adodc->refresh()) {
        // An error is no empty result: the list keeps the rows it showed.
        Adodc->setRecordSource(shown);
        if (shown.isEmpty())
            Adodc->recordset()->close();
        else
            Adodc->refresh();
        msgBox(tr("查询未能执行,请检查查询条件或数据字典后再试."), MsgButtons::Ok, MsgIcon::Exclamation, kTitleNotice);
        return false;
    }
    // The columns are named and sized only after a run that succeeded.
    GenHead();
    return true;
}

// True when the list already holds the rows of the applied query, so Report and CSV need not run
// it again.
bool frmQuery::showsAppliedQuery() const
{
    return Adodc->recordset()->isOpen() && Adodc->recordSource() == appState().QuerySql;
}

void frmQuery::cmdShow_Click()
{
    if (!runQuery())
        return;
    // An empty result is reported, yet Report and CSV are still enabled.
    if (!Adodc->recordset()->hasRowAt(0))
        msgBox(tr("无符合条件的数据."), MsgButtons::Ok, MsgIcon::Information, kTitleNotice);
    cmdReport->setEnabled(true);
    cmdCsv->setEnabled(true);
}

QString frmQuery::textFilePath()
{
    // Relative, so it resolves against the working folder.
    return QStringLiteral("UseFile/TmpFile.prt");
}

void frmQuery::cmdReport_Click()
{
    // The output holds the rows of the conditions applied last, with their captions.
    if (!showsAppliedQuery() && !runQuery())
        return;
    // Yes writes the text file; No asks about table lines, defaulting to No, and shows the banded
    // report.
    if (msgBox(tr("是否打印到文本文件？若选择“是”，将打印到文本文件；若选择“否”，将打印到标准表格."), MsgButtons::YesNo,
               MsgIcon::Question) != MsgAnswer::Yes) {
        TableLines = msgBox(tr("是否需要表格线?"), MsgButtons::YesNo, MsgIcon::Question, QString(),
                            MsgDefault::Second) == MsgAnswer::Yes;
        ShowTableReport();
        return;
    }
    writeTextFile();
}

void frmQuery::writeTextFile()
{
    const AppState& state = appState();
    const TextReport report(TableCaption, state.ColCaptions.mid(0, state.ColCount),
                            state.ColWidths.mid(0, state.ColCount));
    // The UseFile folder must exist already; the report is stamped with today's date from
    // appClock().
    if (!QDir(QStringLiteral("UseFile")).exists() ||
        !report.writeFile(textFilePath(), *Adodc->recordset(), appClock().today())) {
        msgBox(tr("无法写入文本文件 UseFile/TmpFile.prt,请检查 UseFile 文件夹."), MsgButtons::Ok, MsgIcon::Exclamation,
               kTitleNotice);
        return;
    }
    const QString viewer = viewerProgram();
    // A missing or failed viewer is only reported; the file stays written.
    if (viewer.isEmpty() || !platform().startDetached(viewer, {textFilePath()}))
        msgBox(tr("文本文件已写入 UseFile/TmpFile.prt,但查看程序 UseFile/file 无法启动."), MsgButtons::Ok,
               MsgIcon::Information, kTitleNotice);
}

void frmQuery::ShowTableReport()
{
    const AppState& state = appState();
    RecordSet* rows = Adodc->recordset();
    // With no open record set, n is 0 and the report is refused as too wide.
    const int n = rows->isOpen() ? rows->fieldCount() : 0;
    msgBox(tr("请准备好适当宽度的打印纸."), MsgButtons::Ok, MsgIcon::Information, kTitleNotice);
    if (n == 0 || !QueryReportColumns(n).paper()) {
        msgBox(ReportWindow::tooWideText(), MsgButtons::Ok, MsgIcon::Exclamation, kTitleNotice);
        return;
    }
    QStringList fields;
    QStringList captions;
    AdoTran->refresh();
    for (int i = 0; i < n; ++i) {
        fields << rows->fieldName(i);
        // Each caption is looked up under "table.field", both parts trimmed, in AdoTran's rows.
        captions << DataDictionary::captionOf(*AdoTran->recordset(),
                                              state.QueryTable.trimmed() + u'.' + rows->fieldName(i).trimmed());
    }
    AdoTran->recordset()->close();
    // The report runs the query again, so it shows the query last applied.
    ReportWindow* report =
        ReportWindow::open(QueryReport::layout(TableCaption, state.QuerySql, fields, captions, TableLines));
    if (!report)
        return;
    // The window deletes itself on close, after runModal returns.
    report->setAttribute(Qt::WA_DeleteOnClose);
    runModal(report);
}

void frmQuery::cmdCsv_Click()
{
    // Suggests a file in the home folder named after the table, or a default name when no table
    // was chosen.
    const QString suggested = QDir::home().filePath(TableCaption.isEmpty() ? tr("查询结果") + QStringLiteral(".csv")
                                                                           : TableCaption + QStringLiteral(".csv"));
    QString path = platform().saveFileName(this, tr("导出CSV"), suggested, tr("CSV 文件 (*.csv)"));
    // A cancelled dialog gives an empty path and does nothing; the query runs only after a path is
    // chosen.
    if (path.isEmpty() || (!showsAppliedQuery() && !runQuery()))
        return;
    // Adds the extension when the user left it out, compared without regard to case.
    if (!path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        path += QStringLiteral(".csv");
    const AppState& state = appState();
    if (!CsvExport(state.ColCaptions.mid(0, state.ColCount)).writeFile(path, *Adodc->recordset())) {
        msgBox(tr("无法写入文件 %1,数据未导出.").arg(QDir::toNativeSeparators(path)), MsgButtons::Ok,
               MsgIcon::Exclamation, kTitleNotice);
        return;
    }
    notice(tr("查询结果已导出到文件“%1”.").arg(QDir::toNativeSeparators(path)));
}
