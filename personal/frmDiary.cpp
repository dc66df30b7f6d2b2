/*
 * Builds and runs the diary window over the Diary table. A tab widget shows one entry for editing
 * on its first page and every entry in a grid on its second, with one data control below both
 * pages. A RecordForm bound to that control shows the current entry in the boxes and writes them
 * back on save, and the grid uses the same control. Add begins a new row, Edit unlocks the current
 * one, and Save requires a date and a yes to a question before writing. Find moves to the entry
 * with a given date; closing with an entry in hand saves it only if a date is given.
 */
#include "frmDiary.h"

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
#include "VbFormat.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// The messages of the window.
QString addFirstText()
{
    // kLineBreak splits the message over two lines in the box.
    return frmDiary::tr("请先输入数据,") + kLineBreak + frmDiary::tr("再行增加!");
}
QString emptyDateText()
{
    return frmDiary::tr("日期不能为空,且需符合日期输入格式!");
}
QString saveQuestionText()
{
    return frmDiary::tr("确信要保存? 若要保存,") + kLineBreak + frmDiary::tr("请在保存数据以前") + kLineBreak +
           frmDiary::tr("确认数据无误.");
}
QString mismatchText()
{
    return frmDiary::tr("数据类型不匹配!或无日记内容.");
}
QString cancelQuestionText()
{
    return frmDiary::tr("确实要取消输入?");
}
QString deleteQuestionText()
{
    return frmDiary::tr("是否一定要删除? ");
}
QString findPromptText()
{
    return frmDiary::tr("请输入日期形如('2001-02-21'):");
}

// There are seven words starting with Monday, so index 0, which the constructor and ClearEdit
// select, is Monday.
QStringList weekdayWords()
{
    return {frmDiary::tr("星期一"), frmDiary::tr("星期二"), frmDiary::tr("星期三"), frmDiary::tr("星期四"),
            frmDiary::tr("星期五"), frmDiary::tr("星期六"), frmDiary::tr("星期天")};
}

// These feed only the aid list cboInput, which copies a choice into the weather box. The weather
// itself stays free text.
QStringList weatherWords()
{
    return {frmDiary::tr("晴"),       frmDiary::tr("雨"),       frmDiary::tr("阴"), frmDiary::tr("多云"),
            frmDiary::tr("阴转多云"), frmDiary::tr("晴转多云"), frmDiary::tr("雾")};
}

} // namespace

frmDiary::frmDiary(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDiary"));
    setWindowTitle(tr("记事本"));
    buildControls();

    // The weekday list starts on its first word. The weather aid starts with nothing picked, so
    // its placeholder shows.
    cboWeek->addItems(weekdayWords());
    cboWeek->setCurrentIndex(0);
    cboInput->addItems(weatherWords());
    cboInput->setCurrentIndex(-1);

    // Weather is bound to the text box, not to the aid list, so only what the box holds is stored.
    // notSavedMessage gives the text shown when writeBack refuses the boxes. The close hook runs
    // the same date check as Save but skips Save's yes/no question.
    m_form = new RecordForm(Adodc1, this);
    m_form
        ->show(QStringLiteral("Date"), txtDate)
        // No weekday shows none, and a word that is not one of the seven is shown as it is: Save
        // writes the list back, and must never give the entry another entry's weekday.
        .show(QStringLiteral("Weekday"), cboWeek, RecordForm::Unlisted::ShowValue)
        .show(QStringLiteral("Weather"), txtWeather, QString())
        .show(QStringLiteral("Mention"), rtbDiary)
        .show(QStringLiteral("MainThing"), txtMainThing, QString())
        .editControls({txtDate, cboWeek, txtWeather, txtMainThing, cboInput, cmdCancel})
        .showNullAsEmpty()
        .write(QStringLiteral("Date"), txtDate)
        .write(QStringLiteral("Weekday"), cboWeek)
        .write(QStringLiteral("Weather"), txtWeather)
        .write(QStringLiteral("Mention"), rtbDiary)
        .write(QStringLiteral("MainThing"), txtMainThing)
        .notSavedMessage(mismatchText())
        .guardClose(this, [this] {
            if (dateGiven())
                saveEntry();
        });
    m_form->followMoves();

    // DisableEdit does not touch Save, since cmdSave is not among editControls, so Save is
    // disabled here separately.
    DisableEdit();
    cmdSave->setEnabled(false);

    // The record source is set and the grid attached before refresh, so the first load fills both
    // pages.
    Adodc1->setKeepsNewRowCurrent(true);
    Adodc1->setRecordSource(QStringLiteral("Diary"));
    dgDiary->setDataControl(Adodc1);
    Adodc1->refresh();
}

void frmDiary::buildControls()
{
    SSTab = new QTabWidget(this);
    SSTab->setObjectName(QStringLiteral("SSTab"));

    // Page 0: the entry and the buttons.
    auto* editPage = new QWidget;
    txtDate = new QLineEdit;
    txtDate->setObjectName(QStringLiteral("txtDate"));
    // The width of "0000-00-000", one character more than a date, plus 16 pixels for the frame.
    txtDate->setMaximumWidth(txtDate->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-000")) + 16);
    auto* Label1 = new QLabel(tr("(形如:1959-09-01)"));
    Label1->setObjectName(QStringLiteral("Label1"));
    cboWeek = new QComboBox;
    cboWeek->setObjectName(QStringLiteral("cboWeek"));
    txtWeather = new QLineEdit;
    txtWeather->setObjectName(QStringLiteral("txtWeather"));
    cboInput = new QComboBox;
    cboInput->setObjectName(QStringLiteral("cboInput"));
    cboInput->setPlaceholderText(tr("辅助输入"));
    cboInput->setAccessibleName(tr("辅助输入"));
    rtbDiary = new QTextEdit;
    rtbDiary->setObjectName(QStringLiteral("rtbDiary"));
    // The entry is kept as plain text, so the box takes plain text only.
    rtbDiary->setAcceptRichText(false);
    // Tab leaves the text box instead of typing a tab, so the tab order set below can reach
    // txtMainThing.
    rtbDiary->setTabChangesFocus(true);
    txtMainThing = new QLineEdit;
    txtMainThing->setObjectName(QStringLiteral("txtMainThing"));

    auto* fields = new QGridLayout;
    fields->addWidget(buddyLabel(QString(), tr("日期:"), txtDate), 0, 0);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(txtDate);
    dateRow->addWidget(Label1);
    dateRow->addSpacing(24);
    dateRow->addWidget(buddyLabel(QString(), tr("星期:"), cboWeek));
    dateRow->addWidget(cboWeek);
    dateRow->addStretch(1);
    fields->addLayout(dateRow, 0, 1);
    fields->addWidget(buddyLabel(QString(), tr("天气:"), txtWeather), 1, 0);
    auto* weatherRow = new QHBoxLayout;
    weatherRow->addWidget(txtWeather, 1);
    weatherRow->addWidget(cboInput);
    fields->addLayout(weatherRow, 1, 1);
    auto* mentionLabel = buddyLabel(QString(), tr("内容:"), rtbDiary);
    fields->addWidget(mentionLabel, 2, 0, Qt::AlignTop);
    fields->addWidget(rtbDiary, 2, 1);
    fields->addWidget(buddyLabel(QString(), tr("备注:"), txtMainThing), 3, 0);
    fields->addWidget(txtMainThing, 3, 1);
    // Extra height goes to the row of the entry's text.
    fields->setRowStretch(2, 1);
    fields->setColumnStretch(1, 1);

    cmdAdd = namedButton(QStringLiteral("cmdAdd"), tr("写(&Y)"));
    cmdEdit = namedButton(QStringLiteral("cmdEdit"), tr("编辑(&E)"));
    cmdSave = namedButton(QStringLiteral("cmdSave"), tr("保存(&S)"));
    cmdCancel = namedButton(QStringLiteral("cmdCancel"), tr("清空(&C)"));
    cmdDelete = namedButton(QStringLiteral("cmdDelete"), tr("删除(&D)"));
    cmdFind = namedButton(QStringLiteral("cmdFind"), tr("查找(&F)"));
    cmdExitDiary = namedButton(QStringLiteral("cmdExitDiary"), tr("关闭(&K)"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {cmdAdd, cmdEdit, cmdSave, cmdCancel, cmdDelete, cmdFind, cmdExitDiary})
        buttons->addWidget(b);
    buttons->addStretch(1);

    auto* editLayout = new QVBoxLayout(editPage);
    editLayout->addLayout(fields, 1);
    editLayout->addLayout(buttons);
    SSTab->addTab(editPage, tr("记事或写日记"));

    // Page 1: every entry.
    auto* listPage = new QWidget;
    dgDiary = new DataGrid;
    dgDiary->setObjectName(QStringLiteral("dgDiary"));
    dgDiary->addColumn(QStringLiteral("Date"), tr("  日 期"), QStringLiteral("yyyy-MM-dd"));
    dgDiary->addColumn(QStringLiteral("WeekDay"), tr("星期几"));
    dgDiary->addColumn(QStringLiteral("Weather"), tr("天气"));
    dgDiary->addColumn(QStringLiteral("Mention"), tr("内容"));
    dgDiary->addColumn(QStringLiteral("MainThing"), tr("备注"));
    // The entry's text takes the room the other columns leave.
    const int charWidth = dgDiary->fontMetrics().horizontalAdvance(QStringLiteral("国"));
    // Column 3, the entry's text, gets no fixed width here.
    for (const auto& [column, width] : {std::pair{0, 7}, {1, 5}, {2, 6}, {4, 8}})
        dgDiary->setColumnWidth(column, charWidth * width);
    // The last section would otherwise take the spare width; turning that off lets column 3 take
    // it instead.
    dgDiary->horizontalHeader()->setStretchLastSection(false);
    dgDiary->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    auto* listLayout = new QVBoxLayout(listPage);
    listLayout->addWidget(dgDiary);
    SSTab->addTab(listPage, tr("列  表"));

    // Below the pages, so that both the entry and the list can be stepped through.
    Adodc1 = new DataControl(this);
    Adodc1->setObjectName(QStringLiteral("Adodc1"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTab, 1);
    layout->addWidget(Adodc1);

    setTabOrder(txtDate, cboWeek);
    setTabOrder(cboWeek, txtWeather);
    setTabOrder(txtWeather, cboInput);
    setTabOrder(cboInput, rtbDiary);
    setTabOrder(rtbDiary, txtMainThing);
    setTabOrder(txtMainThing, cmdAdd);

    // The date takes only date keys and is checked by installDateCheck. Keys typed into either
    // list are swallowed.
    installKeyFilter(txtDate, KeyRules::Date, true);
    installDateCheck(txtDate);
    swallowKeys(cboWeek);
    swallowKeys(cboInput);

    // Picking a weather word replaces the weather box's text; the list itself stores nothing.
    connect(cboInput, &QComboBox::textActivated, txtWeather, &QLineEdit::setText);
    connect(cmdAdd, &QPushButton::clicked, this, &frmDiary::cmdAdd_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &frmDiary::cmdEdit_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmDiary::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmDiary::cmdCancel_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmDiary::cmdDelete_Click);
    connect(cmdFind, &QPushButton::clicked, this, &frmDiary::cmdFind_Click);
    connect(cmdExitDiary, &QPushButton::clicked, this, &QDialog::close);
    connect(dgDiary, &DataGrid::rowDoubleClicked, this, &frmDiary::dgDiary_DblClick);

    resize(720, 520);
}

void frmDiary::ShowRecord()
{
    m_form->ShowRecord();
}

// The weekday goes back to the first word, not to none.
void frmDiary::ClearEdit()
{
    txtDate->clear();
    txtWeather->clear();
    rtbDiary->clear();
    txtMainThing->clear();
    cboWeek->setCurrentIndex(0);
}

// The text box and Save are handled here because they are outside what m_form unlocks: the text
// box through read-only, and Save outside editControls.
void frmDiary::EnableEdit()
{
    m_form->EnableEdit();
    rtbDiary->setReadOnly(false);
    cmdSave->setEnabled(true);
}

void frmDiary::DisableEdit()
{
    m_form->DisableEdit();
    // Read-only rather than disabled, so that a long entry can still be scrolled and read.
    rtbDiary->setReadOnly(true);
}

// If addNew fails, the user is told to enter data first and the boxes are cleared for it. On
// success, the boxes are cleared and today's date is proposed.
void frmDiary::cmdAdd_Click()
{
    if (!m_form->mayLeaveEntry())
        return;
    RecordSet* rs = Adodc1->recordset();
    if (!rs->addNew()) {
        msgBox(addFirstText(), MsgButtons::Ok, MsgIcon::Stop, kTitleNotice);
        ClearEdit();
        txtDate->setFocus();
        return;
    }
    cmdAdd->setEnabled(false);
    EnableEdit();
    ClearEdit();
    txtDate->setText(isoDate(appClock().today()));
    txtDate->setFocus();
    cmdSave->setEnabled(true);
    // Close stays disabled until saveEntry succeeds, so a new entry cannot be walked away from
    // with the button.
    cmdExitDiary->setEnabled(false);
}

// No current-row check is made here; Edit simply unlocks the boxes.
void frmDiary::cmdEdit_Click()
{
    EnableEdit();
    txtDate->setFocus();
}

// The date check comes before the question, so an empty date never reaches the confirmation.
void frmDiary::cmdSave_Click()
{
    if (!dateGiven() || !askYesNo(saveQuestionText(), kTitleConfirm))
        return;
    saveEntry();
}

// Only emptiness is checked; text that is only spaces counts as empty. Whether the date is valid
// is left to the date check and to writeBack.
bool frmDiary::dateGiven()
{
    if (!txtDate->text().trimmed().isEmpty())
        return true;
    msgBox(emptyDateText(), MsgButtons::Ok, MsgIcon::Stop);
    txtDate->setFocus();
    return false;
}

void frmDiary::saveEntry()
{
    // A refused entry keeps the window's state, so that it can be corrected and saved again.
    if (!m_form->writeBack())
        return;
    cmdAdd->setEnabled(true);
    cmdSave->setEnabled(false);
    DisableEdit();
    cmdAdd->setFocus();
    cmdExitDiary->setEnabled(true);
}

// Only the boxes are cleared; nothing is written.
void frmDiary::cmdCancel_Click()
{
    if (askYesNo(cancelQuestionText(), kTitleConfirm))
        ClearEdit();
}

void frmDiary::cmdDelete_Click()
{
    RecordSet* rs = Adodc1->recordset();
    // With no current row there is nothing to delete and nothing to ask.
    if (!rs->hasCurrent())
        return;
    // After a confirmed and successful delete, the control steps to the next row.
    if (askYesNo(deleteQuestionText(), kTitleConfirm) && deleteCurrentRow(Adodc1))
        rs->moveNext();
}

void frmDiary::cmdFind_Click()
{
    if (!m_form->mayLeaveEntry())
        return;
    const QString answer = inputBox(findPromptText(), tr("查询"));
    // Normalised first, so that 2001-2-21 finds the same entry as 2001-02-21.
    if (const auto date = parseDateText(answer))
        Adodc1->recordset()->find(QStringLiteral("Date=") + isoDate(*date), true);
    ShowRecord();
}

// The window switches to the first page so that the unlocked boxes can be seen. Unlike Add, this
// is not guarded by mayLeaveEntry.
void frmDiary::dgDiary_DblClick()
{
    if (!editPrompt())
        return;
    SSTab->setCurrentIndex(0);
    EnableEdit();
    txtDate->setFocus();
}
