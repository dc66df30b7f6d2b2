/*
 * Two-tab daily ledger window over the Curency table. The entry tab binds Adodc to a RecordForm
 * that maps the No, OutIn, Item, Class, Date and Fee fields to the edit boxes in both directions,
 * so showing, adding and saving a row all go through m_form. The query tab lists Curency through
 * Adodc1 for a date range. Adding or importing first asks m_form whether the current entry may be
 * left. Saving, or importing at least one row, clears the day and month settlement flags in
 * appState so that the totals are settled again.
 */
#include "frmCurrency.h"

#include "AppState.h"
#include "BillFile.h"
#include "Clock.h"
#include "ControlMakers.h"
#include "DataControl.h"
#include "DataGrid.h"
#include "DateText.h"
#include "EntryCheck.h"
#include "KeyFilter.h"
#include "Messages.h"
#include "Named.h"
#include "Platform.h"
#include "RecordCommands.h"
#include "RecordForm.h"
#include "RecordSet.h"
#include "WindowHost.h"
#include "frmBillImport.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The OutIn field stores one of these two words; when a row is shown, anything other than kIncome
// after trimming selects expense.
const QString kIncome = QStringLiteral("收入");
const QString kExpense = QStringLiteral("支出");
// The ledger grid shows amounts with two decimals and a leading currency sign; the query grid
// shows whole amounts with the sign after them.
const QString kAmountInLedger = QStringLiteral("\"￥\"#,##0.00");
const QString kAmountInQuery = QStringLiteral("#,##0\"￥\"");

// Both grids show the same six fields in the same order and differ only in the amount format.
void addLedgerColumns(DataGrid* grid, const QString& amountFormat)
{
    grid->addColumn(QStringLiteral("No"), frmCurrency::tr("序号"));
    grid->addColumn(QStringLiteral("Date"), frmCurrency::tr("费用日期"), QStringLiteral("yyyy-MM-dd"));
    grid->addColumn(QStringLiteral("OutIn"), frmCurrency::tr("收入或支出"));
    grid->addColumn(QStringLiteral("Item"), frmCurrency::tr("费用项目"));
    grid->addColumn(QStringLiteral("Class"), frmCurrency::tr("费用类别"));
    grid->addColumn(QStringLiteral("Fee"), frmCurrency::tr("费用数额"), amountFormat);
}

} // namespace

frmCurrency::frmCurrency(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCurrency"));
    setWindowTitle(tr("当天费用"));
    resize(760, 560);

    SSTab = named(new QTabWidget(this), "SSTab");
    SSTab->addTab(buildEntryPage(), tr("当天费用录入"));
    SSTab->addTab(buildQueryPage(), tr("简  单  查  询"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTab);

    // m_form is bound to Adodc; a field round-trips only when it appears in both the show list and
    // the write list.
    m_form = new RecordForm(Adodc, this);
    m_form->show(QStringLiteral("No"), txtNo, QString())
        .show(QStringLiteral("OutIn"),
              [this](const QVariant& v) { (v.toString().trimmed() == kIncome ? opnIn : opnOut)->setChecked(true); })
        .show(QStringLiteral("Item"), txtItem, QString())
        // A class word not in the list (written by an import) is shown and saved back as it is.
        .show(QStringLiteral("Class"), cboClass, RecordForm::Unlisted::ShowValue)
        .show(QStringLiteral("Date"), txtDate)
        .show(QStringLiteral("Fee"), txtFee, QString())
        .editControls({txtDate, txtItem, cboClass, txtFee, Frame1, cmdClear, cmdSave})
        .showNullAsEmpty()
        .write(QStringLiteral("No"), txtNo)
        .write(QStringLiteral("Date"), txtDate)
        .write(
            QStringLiteral("OutIn"), [this] { return opnIn->isChecked() ? kIncome : kExpense; }, Frame1)
        .write(QStringLiteral("Item"), txtItem)
        .write(QStringLiteral("Class"), cboClass)
        .write(QStringLiteral("Fee"), txtFee)
        .guardClose(this, [this] { cmdSave_Click(); });
    // The option group is usable again after every move, whatever ShowRecord did with it.
    m_form->followMoves([this] { Frame1->setEnabled(true); });
    // The click comes after the move, which has copied the row and freed the income/expense
    // choice: the copy again must not take that choice away from an entry being saved.
    // While an entry is being written the click shows nothing again: that would undo the typing.
    connect(DgCurency, &DataGrid::rowClicked, m_form, [this] {
        if (!m_form->isEditing())
            m_form->ShowRecord();
    });
    // Save began the entry's row again: it gets the number a new row has now.
    connect(m_form, &RecordForm::newRowBegun, this,
            [this] { txtNo->setText(QString::number(Adodc->recordset()->recordCount())); });

    // The window opens read-only. txtNo is not among the edit controls and stays disabled, since
    // its number is set in code, and 保存 waits for 增加.
    DisableEdit();
    txtNo->setEnabled(false);
    cmdSave->setEnabled(false);

    Adodc->setKeepsNewRowCurrent(true);
    // Adodc opens the table by name, while Adodc1 uses command text so that cmdOK_Click can
    // replace it with a filtered select.
    Adodc->setRecordSource(QStringLiteral("Curency"));
    Adodc->refresh();
    Adodc1->setCommandType(DataControl::CmdText);
    Adodc1->setRecordSource(QStringLiteral("select * from Curency"));
    Adodc1->refresh();
}

QWidget* frmCurrency::buildEntryPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout;

    txtDate = named(new QLineEdit(page), "txtDate");
    Frame1 = named(new QGroupBox(page), "Frame1");
    opnIn = named(new QRadioButton(kIncome, Frame1), "opnIn");
    opnOut = named(new QRadioButton(kExpense, Frame1), "opnOut");
    auto* frameLayout = new QHBoxLayout(Frame1);
    frameLayout->setContentsMargins(6, 2, 6, 2);
    frameLayout->addWidget(opnIn);
    frameLayout->addWidget(opnOut);
    frameLayout->addStretch();
    // Expense is the preselected direction.
    opnOut->setChecked(true);
    txtItem = named(new QLineEdit(page), "txtItem");
    cboClass = named(new QComboBox(page), "cboClass");
    // These words are the box's own list; an imported class outside it is still shown and written
    // back through RecordForm's ShowValue setting.
    cboClass->addItems({QStringLiteral("餐饮类"), QStringLiteral("交通类"), QStringLiteral("通讯类"),
                        QStringLiteral("购物类"), QStringLiteral("工资类"), QStringLiteral("收入类"),
                        QStringLiteral("其他类")});
    cboClass->setCurrentIndex(0);
    txtNo = named(new QLineEdit(page), "txtNo");
    txtFee = named(new QLineEdit(page), "txtFee");

    grid->addWidget(buddyLabel(QString(), tr("日期:"), txtDate, page), 0, 0);
    grid->addWidget(txtDate, 0, 1);
    grid->addWidget(new QLabel(tr("形如:1959-09-01"), page), 0, 2);
    grid->addWidget(buddyLabel(QString(), tr("收入或支出:"), Frame1, page), 1, 0);
    grid->addWidget(Frame1, 1, 1, 1, 2);
    grid->addWidget(buddyLabel(QString(), tr("费用项目:"), txtItem, page), 2, 0);
    grid->addWidget(txtItem, 2, 1, 1, 2);
    grid->addWidget(buddyLabel(QString(), tr("类别:"), cboClass, page), 0, 3);
    grid->addWidget(cboClass, 0, 4);
    grid->addWidget(buddyLabel(QString(), tr("序号:"), txtNo, page), 1, 3);
    grid->addWidget(txtNo, 1, 4);
    grid->addWidget(buddyLabel(QString(), tr("费用数额:"), txtFee, page), 2, 3);
    grid->addWidget(txtFee, 2, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);

    cmdAdd = namedButton(QStringLiteral("cmdAdd"), tr("增加(&A)"), page);
    cmdSave = namedButton(QStringLiteral("cmdSave"), tr("保存(&S)"), page);
    cmdDelete = namedButton(QStringLiteral("cmdDelete"), tr("删除(&D)"), page);
    cmdClear = namedButton(QStringLiteral("cmdClear"), tr("清空(&L)"), page);
    cmdExit = namedButton(QStringLiteral("cmdExit"), tr("关闭(&C)"), page);
    cmdImport = namedButton(QStringLiteral("cmdImport"), tr("导入账单(&I)"), page);
    cmdImport->setToolTip(tr("从微信支付、支付宝、美团或银行卡导出的账单文件导入收支"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdAdd, cmdSave, cmdDelete, cmdClear, cmdImport, cmdExit})
        buttons->addWidget(b);

    Adodc = named(new DataControl(page), "Adodc");
    DgCurency = named(new DataGrid(page), "DgCurency");
    addLedgerColumns(DgCurency, kAmountInLedger);
    DgCurency->setDataControl(Adodc);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->addWidget(new QLabel(tr("若要修改数据，在下述表格中双击某一条即可."), page));
    layout->addWidget(DgCurency, 1);
    layout->addWidget(Adodc);

    // The fee box uses the Digit key rule and the date box the Date rule, and the date box also
    // gets installDateCheck.
    swallowKeys(cboClass);
    installKeyFilter(txtFee, KeyRules::Digit);
    installKeyFilter(txtDate, KeyRules::Date);
    installDateCheck(txtDate);

    connect(cmdAdd, &QPushButton::clicked, this, &frmCurrency::cmdAdd_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmCurrency::cmdSave_Click);
    // Deleting goes through guardedDelete on Adodc rather than through a member handler.
    connect(cmdDelete, &QPushButton::clicked, this, [this] { guardedDelete(Adodc); });
    connect(cmdClear, &QPushButton::clicked, this, &frmCurrency::cmdClear_Click);
    connect(cmdImport, &QPushButton::clicked, this, &frmCurrency::cmdImport_Click);
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::close);
    connect(DgCurency, &DataGrid::rowDoubleClicked, this, &frmCurrency::DgCurency_DblClick);
    return page;
}

QWidget* frmCurrency::buildQueryPage()
{
    auto* page = new QWidget;
    // Both query dates start at today from appClock, so the first 确定 lists today's rows.
    const QString today = isoDate(appClock().today());
    txtFrom = named(new QLineEdit(today, page), "txtFrom");
    txtTo = named(new QLineEdit(today, page), "txtTo");
    cmdOK = namedButton(QStringLiteral("cmdOK"), tr("确定(&O)"), page);
    Command1 = namedButton(QStringLiteral("Command1"), tr("任意查询(&C)"), page);

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("请输入费用日期:"), page));
    row->addWidget(buddyLabel(QString(), tr("从:"), txtFrom, page));
    row->addWidget(txtFrom);
    row->addWidget(buddyLabel(QString(), tr("到:"), txtTo, page));
    row->addWidget(txtTo);
    row->addWidget(new QLabel(tr("(形如:1959-09-01)"), page));
    row->addStretch();
    row->addWidget(cmdOK);
    row->addWidget(Command1);

    Adodc1 = named(new DataControl(page), "Adodc1");
    DgFind = named(new DataGrid(page), "DgFind");
    addLedgerColumns(DgFind, kAmountInQuery);
    DgFind->setDataControl(Adodc1);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(row);
    layout->addWidget(DgFind, 1);
    layout->addWidget(Adodc1);

    installKeyFilter(txtFrom, KeyRules::Date);
    installKeyFilter(txtTo, KeyRules::Date);
    // A valid from-date makes the range that single day until the user changes the to-date.
    installDateCheck(txtFrom, [this] { txtTo->setText(txtFrom->text()); });
    installDateCheck(txtTo);

    // Every move on the query grid updates the shown record position.
    connect(Adodc1, &DataControl::moveComplete, this, [this] { showRecordPosition(Adodc1); });
    connect(cmdOK, &QPushButton::clicked, this, &frmCurrency::cmdOK_Click);
    // 任意查询 opens frmQuery modally through WindowHost, by name.
    connect(Command1, &QPushButton::clicked, this,
            [] { WindowHost::instance().show(QStringLiteral("frmQuery"), ShowMode::Modal); });
    return page;
}

void frmCurrency::ShowRecord()
{
    // Frame1 is disabled while the row is shown; the followMoves hook enables it again after every
    // move.
    Frame1->setEnabled(false);
    m_form->ShowRecord();
}

void frmCurrency::EnableEdit()
{
    m_form->EnableEdit();
}

void frmCurrency::DisableEdit()
{
    m_form->DisableEdit();
}

void frmCurrency::cmdAdd_Click()
{
    // Leaving an unsaved entry is refused unless m_form allows it, so no new row is begun on top
    // of it.
    if (!m_form->mayLeaveEntry())
        return;
    EnableEdit();
    RecordSet* rs = Adodc->recordset();
    rs->addNew();
    // The number shown is the record count taken after addNew.
    txtNo->setText(QString::number(rs->recordCount()));
    txtDate->setText(isoDate(appClock().today()));
    cmdSave->setEnabled(true);
    // 增加, 导入账单 and 关闭 stay disabled until 保存 succeeds, so the new entry cannot be left through
    // them.
    cmdAdd->setEnabled(false);
    cmdImport->setEnabled(false);
    cmdExit->setEnabled(false);
}

void frmCurrency::cmdSave_Click()
{
    // Stored now rather than at the next move: nothing is lost if the program is stopped. A box
    // the file does not take keeps the window as it is, so that the entry can be corrected.
    if (!m_form->writeBack())
        return;

    // The button states undo those set by cmdAdd_Click.
    cmdSave->setEnabled(false);
    cmdAdd->setEnabled(true);
    cmdImport->setEnabled(true);
    DisableEdit();
    cmdExit->setEnabled(true);
    // The totals are out of date until the daily settlement runs again.
    appState().DayFeeDone = false;
    appState().MonthFeeDone = false;
}

void frmCurrency::cmdImport_Click()
{
    if (!m_form->mayLeaveEntry())
        return;
    const QString path = platform().openFileName(this, tr("导入账单"), tr("账单文件 (*.csv *.xlsx);;所有文件 (*)"));
    // An empty path means the user cancelled the file dialog.
    if (path.isEmpty())
        return;
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    // An unreadable file stops here, with its name in the message.
    if (!file.open(QIODevice::ReadOnly)) {
        msgBox(tr("文件“%1”未能读取,请检查后再试!").arg(name), MsgButtons::Ok, MsgIcon::Stop, kTitleNotice);
        return;
    }
    // A long bill shows its progress after half a second.
    QProgressDialog progress(tr("正在读取账单“%1”...").arg(name), QString(), 0, 100, this);
    progress.setWindowTitle(tr("导入账单"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    // The whole file is read into memory, and the reader reports progress from 0 to 100 through
    // the callback.
    BillFile::Result bill = BillFile::read(file.readAll(), [&progress](int percent) { progress.setValue(percent); });
    // reset() closes the progress dialog before any message or preview appears.
    progress.reset();
    // When the format is not recognised, the message also lists the formats that can be imported.
    if (bill.format == BillFile::Format::Unknown) {
        msgBox(tr("“%1”不是能够导入的账单文件.").arg(name) + kLineBreak +
                   tr("能够导入的有:%1.").arg(BillFile::knownFormats()),
               MsgButtons::Ok, MsgIcon::Exclamation, kTitleNotice);
        return;
    }
    // The preview takes the parsed bill by move and deletes itself when closed.
    auto* preview = new frmBillImport(path, std::move(bill), this);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    connect(preview, &QDialog::accepted, this, [this, preview] {
        // An accepted import that added no rows leaves the ledger view and the settlement flags
        // alone.
        if (preview->imported() == 0)
            return;
        Adodc->refresh();
        // The ledger is reloaded and its last row made current.
        Adodc->recordset()->moveLast();
        // The totals are out of date until the daily settlement runs again.
        appState().DayFeeDone = false;
        appState().MonthFeeDone = false;
    });
    runModal(preview);
}

void frmCurrency::cmdClear_Click()
{
    txtItem->clear();
    txtDate->clear();
    txtFee->clear();
}

void frmCurrency::cmdOK_Click()
{
    // Both dates must parse; otherwise the query stays as it was.
    const auto from = parseDateText(txtFrom->text());
    const auto to = parseDateText(txtTo->text());
    if (!from || !to)
        return; // the query stays as it was
    Adodc1->setCommandType(DataControl::CmdText);
    // The filter is built from the parsed dates put through isoDate, not from the raw box text,
    // and both ends of the range are included.
    Adodc1->setRecordSource(QStringLiteral("select * from Curency where Date>= #") + isoDate(*from) +
                            QStringLiteral("# and Date<= #") + isoDate(*to) + QStringLiteral("#"));
    Adodc1->refresh();
}

void frmCurrency::DgCurency_DblClick()
{
    // A double-click opens the row for editing only when editPrompt agrees; the row is shown first
    // and then made editable.
    if (editPrompt()) {
        ShowRecord();
        EnableEdit();
    }
}
