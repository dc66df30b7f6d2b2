/*
 * Builds and runs the loans window over the Bill table: labelled boxes and lists for one loan, a
 * row of command buttons, a data control, and a grid that lists every row. The constructor lays
 * out the controls and fills the lists, then binds each field to its box through a RecordForm; the
 * data control is refreshed only after that. The grid is attached to the same data control. Add
 * begins a new row and unlocks the boxes, Save writes them back and locks them again, and Find and
 * a grid double-click reach other rows.
 */
#include "frmBill.h"

#include "Clock.h"
#include "ControlMakers.h"
#include "DataControl.h"
#include "DataGrid.h"
#include "DateText.h"
#include "EntryCheck.h"
#include "KeyFilter.h"
#include "Messages.h"
#include "RecordCommands.h"
#include "RecordForm.h"
#include "RecordSet.h"
#include "SqlDialect.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The messages of the window.
QString findPromptText()
{
    // Built on each call through tr, so the prompt follows whatever translation is loaded when
    // Find is pressed.
    return frmBill::tr("请输入姓名:");
}

} // namespace

frmBill::frmBill(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBill"));
    setWindowTitle(tr("帐单"));
    buildControls();

    // The lists get their items before the form is bound, because a field's stored value is shown
    // as a choice from them. Index -1 then leaves each list with nothing picked.
    cboTag->addItems({tr("借入"), tr("借出")});
    cboIfReturn->addItems({tr("已还"), tr("未还")});
    cboIfAsk->addItems({tr("是"), tr("否")});
    for (QComboBox* list : {cboTag, cboIfReturn, cboIfAsk})
        list->setCurrentIndex(-1);

    // Save writes every box back, so a box never keeps another row's value: a null field shows
    // empty, and a choice not in the list shows as it is stored.
    const auto unlisted = RecordForm::Unlisted::ShowValue;
    // Each show pairs a field with the box that displays it, and each write pairs a box with the
    // field that writeBack stores it into. The number box appears in both, so Save also stores the
    // number that Add and Delete keep. The number box, Add, Delete, Find and Close are not among
    // editControls. guardClose is given cmdSave_Click as the way to store an entry when the window
    // closes.
    m_form = new RecordForm(Adodc1, this);
    m_form->show(QStringLiteral("No"), txtFields[0], QString())
        .show(QStringLiteral("Name"), txtFields[1], QString())
        .show(QStringLiteral("Tag"), cboTag, unlisted)
        .show(QStringLiteral("Money"), txtFields[3], QString())
        .show(QStringLiteral("Date"), txtFields[4])
        .show(QStringLiteral("Memo"), txtMemo, QString())
        .show(QStringLiteral("IfReturn"), cboIfReturn, unlisted)
        .show(QStringLiteral("IfAsk"), cboIfAsk, unlisted)
        .editControls(
            {txtFields[1], txtFields[3], txtFields[4], txtMemo, cboTag, cboIfReturn, cboIfAsk, cmdUpdate, cmdSave})
        .showNullAsEmpty()
        .trimOnWrite()
        .write(QStringLiteral("No"), txtFields[0])
        .write(QStringLiteral("Name"), txtFields[1])
        .write(QStringLiteral("Tag"), cboTag)
        .write(QStringLiteral("Money"), txtFields[3])
        .write(QStringLiteral("Date"), txtFields[4])
        .write(QStringLiteral("IfReturn"), cboIfReturn)
        .write(QStringLiteral("IfAsk"), cboIfAsk)
        .write(QStringLiteral("Memo"), txtMemo)
        .guardClose(this, [this] { cmdSave_Click(); });
    // Called once every binding is declared, and before the first refresh below.
    m_form->followMoves();
    // Save began the loan's row again: it gets the number a new row has now.
    connect(m_form, &RecordForm::newRowBegun, this,
            [this] { txtFields[0]->setText(QString::number(Adodc1->recordset()->recordCount())); });

    // The window opens browsing; the boxes stay locked until Add or a grid double-click.
    EnableFalse();
    Adodc1->setKeepsNewRowCurrent(true);
    Adodc1->setRecordSource(QStringLiteral("Bill"));
    dgBill->setDataControl(Adodc1);
    // Refreshed last, once the form is bound and the grid attached, so both take part in the first
    // load.
    Adodc1->refresh();
}

// The constructor calls this first, so every pointer member is set before the RecordForm and the
// grid use it.
void frmBill::buildControls()
{
    auto* Label1 = new QLabel(tr("帐单数据"));
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont heading = Label1->font();
    // The heading takes 1.4 times the default size; for example, 9 points becomes 12.6, in bold.
    heading.setPointSizeF(heading.pointSizeF() * 1.4);
    heading.setBold(true);
    Label1->setFont(heading);
    Label1->setAlignment(Qt::AlignCenter);

    // Index 2 is skipped, so txtFields[2] stays null and nothing below touches it.
    for (int i : {0, 1, 3, 4}) {
        txtFields[i] = new QLineEdit;
        txtFields[i]->setObjectName(QStringLiteral("txtFields(%1)").arg(i));
    }
    // The number is the row's position, kept by Add and Delete: never typed.
    txtFields[0]->setEnabled(false);
    txtFields[1]->setMaxLength(8);
    txtFields[4]->setMaxLength(50);
    // Boxes as wide as what they hold: a name of 8 characters, an amount, a date.
    const int charWidth = txtFields[1]->fontMetrics().horizontalAdvance(QStringLiteral("国"));
    txtFields[0]->setMaximumWidth(charWidth * 4);
    txtFields[1]->setMaximumWidth(charWidth * 9);
    txtFields[3]->setMaximumWidth(charWidth * 9);
    txtFields[4]->setMaximumWidth(charWidth * 8);
    cboTag = namedList(QStringLiteral("cboTag"));
    cboIfReturn = namedList(QStringLiteral("cboIfReturn"));
    cboIfAsk = namedList(QStringLiteral("cboIfAsk"));
    txtMemo = new QLineEdit;
    txtMemo->setObjectName(QStringLiteral("txtMemo"));
    auto* Label3 = new QLabel(tr("形如:1958-01-09"));
    Label3->setObjectName(QStringLiteral("Label3"));

    // Two columns of labelled boxes, in the order the loan is told: who, which way, how much,
    // when; then whether it is repaid, whether to ask for it, and a remark.
    auto* fields = new QGridLayout;
    // Columns 0 and 1 hold the first group of label and box, column 2 is a gap of at least 24
    // pixels, and columns 3 and 4 hold the second group.
    fields->setHorizontalSpacing(8);
    fields->addWidget(buddyLabel(QStringLiteral("lblLabels(0)"), tr("序号:"), txtFields[0]), 0, 0);
    fields->addWidget(txtFields[0], 0, 1);
    fields->addWidget(buddyLabel(QStringLiteral("lblLabels(1)"), tr("姓名:"), txtFields[1]), 1, 0);
    fields->addWidget(txtFields[1], 1, 1);
    fields->addWidget(buddyLabel(QStringLiteral("lblTag"), tr("借贷:"), cboTag), 2, 0);
    fields->addWidget(cboTag, 2, 1, Qt::AlignLeft);
    fields->addWidget(buddyLabel(QStringLiteral("lblLabels(3)"), tr("数额:"), txtFields[3]), 3, 0);
    fields->addWidget(txtFields[3], 3, 1);
    fields->setColumnMinimumWidth(2, 24);
    fields->addWidget(buddyLabel(QStringLiteral("lblLabels(4)"), tr("日期:"), txtFields[4]), 0, 3);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(txtFields[4]);
    dateRow->addSpacing(4);
    dateRow->addWidget(Label3);
    dateRow->addStretch(1);
    fields->addLayout(dateRow, 0, 4);
    fields->addWidget(buddyLabel(QStringLiteral("lblIfReturn"), tr("是否已还:"), cboIfReturn), 1, 3);
    fields->addWidget(cboIfReturn, 1, 4, Qt::AlignLeft);
    fields->addWidget(buddyLabel(QStringLiteral("lblIfAsk"), tr("是否追问:"), cboIfAsk), 2, 3);
    fields->addWidget(cboIfAsk, 2, 4, Qt::AlignLeft);
    fields->addWidget(buddyLabel(QStringLiteral("Label2"), tr("备注:"), txtMemo), 3, 3);
    fields->addWidget(txtMemo, 3, 4);
    // Spare width is split one part to the left boxes and two parts to the right ones.
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(4, 2);

    cmdAdd = namedButton(QStringLiteral("cmdAdd"), tr("添加(&A)"));
    cmdSave = namedButton(QStringLiteral("cmdSave"), tr("保存(&S)"));
    // This button is labelled as a clear button and is wired to Clear below, not to an update.
    cmdUpdate = namedButton(QStringLiteral("cmdUpdate"), tr("清空(&L)"));
    cmdDelete = namedButton(QStringLiteral("cmdDelete"), tr("删除(&D)"));
    cmdFind = namedButton(QStringLiteral("cmdFind"), tr("查找(&F)"));
    cmdClose = namedButton(QStringLiteral("cmdClose"), tr("关闭(&C)"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {cmdAdd, cmdSave, cmdUpdate, cmdDelete, cmdFind, cmdClose})
        buttons->addWidget(b);
    buttons->addStretch(1);

    // Parented to the window, and also placed in the layout below between the buttons and the
    // grid.
    Adodc1 = new DataControl(this);
    Adodc1->setObjectName(QStringLiteral("Adodc1"));
    auto* Label4 = new QLabel(tr("若要修改数据，在下述表格中双击某一条即可."));
    Label4->setObjectName(QStringLiteral("Label4"));

    dgBill = new DataGrid;
    dgBill->setObjectName(QStringLiteral("dgBill"));
    dgBill->addColumn(QStringLiteral("No"), tr("编号"));
    dgBill->addColumn(QStringLiteral("Name"), tr("姓名"));
    dgBill->addColumn(QStringLiteral("Tag"), tr("借出或借入"));
    // Money and Date are given display formats; the other columns take none.
    dgBill->addColumn(QStringLiteral("Money"), tr("数额"), QStringLiteral("#,##0\"￥\""));
    dgBill->addColumn(QStringLiteral("Date"), tr("发生日期"), QStringLiteral("yyyy-MM-dd"));
    dgBill->addColumn(QStringLiteral("IfReturn"), tr("是否已还"));
    dgBill->addColumn(QStringLiteral("IfAsk"), tr("追问否"));
    dgBill->addColumn(QStringLiteral("Memo"), tr("备注"));
    // Memo, column 7, gets no width here.
    for (const auto& [column, width] : {std::pair{0, 4}, {1, 6}, {2, 6}, {3, 7}, {4, 7}, {5, 5}, {6, 4}})
        dgBill->setColumnWidth(column, charWidth * width);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->addWidget(Adodc1);
    layout->addWidget(Label4);
    layout->addWidget(dgBill, 1);

    // The tab order follows the visual order of the boxes and ends on Add.
    setTabOrder(txtFields[0], txtFields[1]);
    setTabOrder(txtFields[1], cboTag);
    setTabOrder(cboTag, txtFields[3]);
    setTabOrder(txtFields[3], txtFields[4]);
    setTabOrder(txtFields[4], cboIfReturn);
    setTabOrder(cboIfReturn, cboIfAsk);
    setTabOrder(cboIfAsk, txtMemo);
    setTabOrder(txtMemo, cmdAdd);

    // The amount takes only the keys of KeyRules::Digit, and the date only those of
    // KeyRules::Date; the date also gets a check from installDateCheck.
    installKeyFilter(txtFields[3], KeyRules::Digit, true);
    installKeyFilter(txtFields[4], KeyRules::Date, true);
    installDateCheck(txtFields[4]);
    // Keys typed into the three lists are swallowed, so a choice is made from the list itself
    // rather than by typing.
    for (QComboBox* list : {cboTag, cboIfReturn, cboIfAsk})
        swallowKeys(list);

    connect(cmdAdd, &QPushButton::clicked, this, &frmBill::cmdAdd_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmBill::cmdSave_Click);
    connect(cmdUpdate, &QPushButton::clicked, this, &frmBill::Clear);
    connect(cmdDelete, &QPushButton::clicked, this, &frmBill::cmdDelete_Click);
    connect(cmdFind, &QPushButton::clicked, this, &frmBill::cmdFind_Click);
    // Close goes through QDialog::close, so the close guard set up in the constructor sees it.
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
    connect(dgBill, &DataGrid::rowDoubleClicked, this, &frmBill::dgBill_DblClick);

    resize(820, 560);
}

void frmBill::ShowRecord()
{
    m_form->ShowRecord();
}

// Only the name, amount, memo and the three lists are emptied. The number and the date keep their
// text.
void frmBill::Clear()
{
    txtFields[1]->clear();
    txtFields[3]->clear();
    txtMemo->clear();
    for (QComboBox* list : {cboTag, cboIfReturn, cboIfAsk})
        list->setCurrentIndex(-1);
}

void frmBill::EnableTrue()
{
    m_form->EnableEdit();
}

void frmBill::EnableFalse()
{
    m_form->DisableEdit();
}

// mayLeaveEntry runs first, so a new row is never begun while the entry in hand has not been dealt
// with. If addNew fails, nothing on the window changes.
void frmBill::cmdAdd_Click()
{
    if (!m_form->mayLeaveEntry())
        return;
    RecordSet* rs = Adodc1->recordset();
    if (!rs->addNew())
        return;
    EnableTrue();
    // The number is the record count as it stands once the new row is begun, which matches what
    // newRowBegun sets.
    txtFields[0]->setText(QString::number(rs->recordCount()));
    txtFields[4]->setText(isoDate(appClock().today()));
    txtFields[1]->setFocus();
    // While a new loan is open, only Save can end it: Add and Close are disabled until Save
    // succeeds.
    cmdAdd->setEnabled(false);
    cmdSave->setEnabled(true);
    cmdClose->setEnabled(false);
}

void frmBill::cmdSave_Click()
{
    // Stored now rather than at the next move, so that a loan is never dropped unnoticed; a box
    // the file does not take (an amount that is not a number) is named and the window stays.
    if (!m_form->writeBack())
        return;
    // Only a successful write returns the window to browsing, with Add and Close enabled again.
    EnableFalse();
    cmdSave->setEnabled(false);
    cmdAdd->setEnabled(true);
    cmdAdd->setFocus();
    cmdClose->setEnabled(true);
}

void frmBill::cmdDelete_Click()
{
    // guardedDelete does all the deleting for this window.
    guardedDelete(Adodc1);
}

// The guard comes before the prompt, so the entry in hand is settled before the current row can
// move.
void frmBill::cmdFind_Click()
{
    if (!m_form->mayLeaveEntry())
        return;
    const QString answer = inputBox(findPromptText(), tr("查询"));
    // The answer is escaped and wrapped in % on both sides, so it matches anywhere in the name.
    // For example, 张 gives Name like '%张%', and an empty answer gives '%%'. The boxes are then
    // refreshed from wherever find leaves the row.
    Adodc1->recordset()->find(QStringLiteral("Name like '%") + escapeSqlText(answer) + QStringLiteral("%'"), false);
    ShowRecord();
}

// A double-click does nothing while an entry is being edited. Otherwise editPrompt must be
// accepted before the current row is shown and unlocked, with the cursor in the name box.
void frmBill::dgBill_DblClick()
{
    if (m_form->isEditing())
        return;
    if (!editPrompt())
        return;
    ShowRecord();
    EnableTrue();
    txtFields[1]->setFocus();
}
