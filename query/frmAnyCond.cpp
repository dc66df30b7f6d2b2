/*
 * A two-page dialog picks the columns to show from the table in appState().QueryTable, then builds
 * conditions and a sort order; Apply writes the finished query into the shared application state
 * and closes. The constructor reads the table's dictionary rows through Adodc into m_fields, which
 * maps each caption to its field name, type and width. Page 0 moves captions between lstAll and
 * lstSelected. The order of lstSelected becomes the column order. On page 1, cmdCond adds one
 * condition to m_conditions, and And/Or add a connective; the enabled buttons make the two
 * alternate. cmdApp sets ColCount, ColCaptions, ColWidths, QuerySql and QueryReady, which frmQuery
 * reads.
 */
#include "frmAnyCond.h"

#include "AppState.h"
#include "ControlMakers.h"
#include "DataControl.h"
#include "Database.h"
#include "KeyFilter.h"
#include "Messages.h"
#include "Named.h"
#include "RecordSet.h"
#include "VbFormat.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

void warn(const QString& text)
{
    msgBox(text, MsgButtons::Ok, MsgIcon::Exclamation, kTitleNotice);
}

// Gives the row of the first selected item, or -1 when nothing is selected; every caller treats a
// negative row as nothing to act on.
int selectedRow(const QListWidget* list)
{
    const QList<QListWidgetItem*> chosen = list->selectedItems();
    return chosen.isEmpty() ? -1 : list->row(chosen.first());
}

} // namespace

frmAnyCond::frmAnyCond(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAnyCond"));
    setWindowTitle(tr("请选择数据项"));
    buildControls();

    // QueryTable must already hold the table's name; frmQuery's tree click sets it before it opens
    // this window.
    const AppState& state = appState();
    Adodc->setCommandType(DataControl::CmdText);
    Adodc->setRecordSource(DataDictionary::fieldsSql(state.QueryTable));
    Adodc->refresh();
    // The dictionary rows are narrowed to the fields usable in the current database, and their
    // caption order fills both the item list and the field box.
    m_fields = FieldList(DataDictionary::usableFields(*Database::current(), state.QueryTable,
                                                      DataDictionary::entries(*Adodc->recordset())));
    const QStringList captions = m_fields.captions();
    lstAll->addItems(captions);
    cboField->addItems(captions);
    // Index -1 leaves the field box blank, so no field is chosen until the user picks one.
    cboField->setCurrentIndex(-1);
    // The first entry is no sort.
    cboOrderByField->addItem(QString());
    cboOrderByField->addItems(captions);

    txtCriteria->clear();
    cboOperator->addItems(ConditionBuilder::operatorItems());
    cboOperator->setCurrentIndex(0);
    m_conditions.clear();

    showPage(0);
    // And and Or stay off until cmdCond has added a first condition for them to follow.
    cmdAnd->setEnabled(false);
    cmdOr->setEnabled(false);
}

void frmAnyCond::buildControls()
{
    resize(560, 400);
    sstCond = named(new QTabWidget(this), "sstCond");
    // The tabs carry no captions: the pages change by Back and Next.
    auto* items = new QWidget;
    auto* criteria = new QWidget;
    sstCond->addTab(items, QString());
    sstCond->addTab(criteria, QString());

    lstAll = named(new QListWidget(items), "lstAll");
    lstSelected = named(new QListWidget(items), "lstSelected");
    cmdRightOne = namedButton(QStringLiteral("cmdRightOne"), tr("选择(&S)>"), items);
    cmdLeftOne = namedButton(QStringLiteral("cmdLeftOne"), tr("不选(&F)<"), items);
    cmdRightAll = namedButton(QStringLiteral("cmdRightAll"), tr("全选(&A)>>"), items);
    cmdLeftAll = namedButton(QStringLiteral("cmdLeftAll"), tr("全删(&E)<<"), items);
    cmdUp = namedButton(QStringLiteral("cmdUp"), tr("上移(&U)"), items);
    cmdDown = namedButton(QStringLiteral("cmdDown"), tr("下移(&D)"), items);
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    for (QPushButton* b : {cmdRightOne, cmdLeftOne, cmdRightAll, cmdLeftAll, cmdUp, cmdDown})
        moves->addWidget(b);
    moves->addStretch();
    auto* itemsLayout = new QHBoxLayout(items);
    itemsLayout->addWidget(lstAll, 1);
    itemsLayout->addLayout(moves);
    itemsLayout->addWidget(lstSelected, 1);

    cboField = named(new QComboBox(criteria), "cboField");
    cboOperator = named(new QComboBox(criteria), "cboOperator");
    cboValue = named(new QComboBox(criteria), "cboValue");
    // The value box is editable so a value can be typed; NoInsert keeps typed text out of the item
    // list, which holds only values listed from the database.
    cboValue->setEditable(true);
    cboValue->setInsertPolicy(QComboBox::NoInsert);
    cmdGetValues = namedButton(QStringLiteral("cmdGetValues"), tr("列出可能的值(&D)"), criteria);
    cmdCond = namedButton(QStringLiteral("cmdCond"), tr("确定(&K)"), criteria);
    cmdAnd = namedButton(QStringLiteral("cmdAnd"), tr("并且(&A)"), criteria);
    cmdOr = namedButton(QStringLiteral("cmdOr"), tr("或者(&O)"), criteria);
    cmdClear = namedButton(QStringLiteral("cmdClear"), tr("清除(&G)"), criteria);
    txtCriteria = named(new QPlainTextEdit(criteria), "txtCriteria");
    // The conditions are composed with the buttons; the box shows them.
    txtCriteria->setReadOnly(true);
    cboOrderByField = named(new QComboBox(criteria), "cboOrderByField");
    optOrder[0] = named(new QRadioButton(tr("升序"), criteria), "optOrder(0)");
    optOrder[1] = named(new QRadioButton(tr("降序"), criteria), "optOrder(1)");
    optOrder[0]->setChecked(true);

    auto* grid = new QGridLayout(criteria);
    grid->addWidget(buddyLabel(QString(), tr("数据项名称："), cboField, criteria), 0, 0);
    grid->addWidget(cboField, 0, 1);
    grid->addWidget(buddyLabel(QString(), tr("运算符："), cboOperator, criteria), 0, 2);
    grid->addWidget(cboOperator, 0, 3);
    grid->addWidget(buddyLabel(QString(), tr("值："), cboValue, criteria), 1, 0);
    grid->addWidget(cboValue, 1, 1, 1, 2);
    grid->addWidget(cmdGetValues, 1, 3);
    auto* joins = new QHBoxLayout;
    for (QPushButton* b : {cmdCond, cmdAnd, cmdOr, cmdClear})
        joins->addWidget(b);
    grid->addLayout(joins, 2, 0, 1, 4);
    grid->addWidget(buddyLabel(QString(), tr("条件："), txtCriteria, criteria), 3, 0, Qt::AlignTop);
    grid->addWidget(txtCriteria, 3, 1, 1, 3);
    grid->addWidget(buddyLabel(QString(), tr("排序按："), cboOrderByField, criteria), 4, 0);
    grid->addWidget(cboOrderByField, 4, 1);
    grid->addWidget(optOrder[0], 4, 2);
    grid->addWidget(optOrder[1], 4, 3);
    grid->setColumnStretch(1, 1);

    cmdPrev = namedButton(QStringLiteral("cmdPrev"), tr("上一步(&P)"), this);
    cmdNext = namedButton(QStringLiteral("cmdNext"), tr("下一步(&N)"), this);
    cmdApp = namedButton(QStringLiteral("cmdApp"), tr("查询(&Q)"), this);
    cmdCancel = namedButton(QStringLiteral("cmdCancel"), tr("关闭(&C)"), this);
    // Adodc reads the field dictionary once; adoT runs the distinct-value query of cmdGetValues.
    // Both are hidden and serve only as data sources.
    Adodc = named(new DataControl(this), "Adodc");
    adoT = named(new DataControl(this), "adoT");
    Adodc->hide();
    adoT->hide();

    auto* commands = new QHBoxLayout;
    commands->addStretch();
    for (QPushButton* b : {cmdPrev, cmdNext, cmdApp, cmdCancel})
        commands->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sstCond, 1);
    layout->addLayout(commands);

    // A click on a tab does what Back or Next does, by the page it leaves.
    connect(sstCond, &QTabWidget::currentChanged, this, [this](int page) { showPage(page); });
    connect(cmdNext, &QPushButton::clicked, this, &frmAnyCond::cmdNext_Click);
    connect(cmdPrev, &QPushButton::clicked, this, &frmAnyCond::cmdPrev_Click);
    connect(cmdRightOne, &QPushButton::clicked, this, &frmAnyCond::cmdRightOne_Click);
    connect(cmdLeftOne, &QPushButton::clicked, this, &frmAnyCond::cmdLeftOne_Click);
    connect(cmdRightAll, &QPushButton::clicked, this, &frmAnyCond::cmdRightAll_Click);
    connect(cmdLeftAll, &QPushButton::clicked, this, &frmAnyCond::cmdLeftAll_Click);
    connect(cmdUp, &QPushButton::clicked, this, &frmAnyCond::cmdUp_Click);
    connect(cmdDown, &QPushButton::clicked, this, &frmAnyCond::cmdDown_Click);
    connect(lstAll, &QListWidget::itemDoubleClicked, this, &frmAnyCond::cmdRightOne_Click);
    connect(lstSelected, &QListWidget::itemDoubleClicked, this, &frmAnyCond::cmdLeftOne_Click);
    // activated fires only on a choice by the user, so values listed for the previous field are
    // dropped then.
    connect(cboField, &QComboBox::activated, this, &frmAnyCond::fieldChosen);
    connect(cmdGetValues, &QPushButton::clicked, this, &frmAnyCond::cmdGetValues_Click);
    connect(cmdCond, &QPushButton::clicked, this, &frmAnyCond::cmdCond_Click);
    connect(cmdAnd, &QPushButton::clicked, this, &frmAnyCond::cmdAnd_Click);
    connect(cmdOr, &QPushButton::clicked, this, &frmAnyCond::cmdOr_Click);
    connect(cmdClear, &QPushButton::clicked, this, &frmAnyCond::cmdClear_Click);
    connect(cmdApp, &QPushButton::clicked, this, &frmAnyCond::cmdApp_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::close);

    // The filter's rule is replaced per field type by judgeValuesByField. That connection is made
    // before the constructor fills cboField, so programmatic changes of the field also reset the
    // rule.
    m_valueFilter = installKeyFilter(cboValue, KeyRules::Text, true);
    connect(cboField, &QComboBox::currentTextChanged, this, &frmAnyCond::judgeValuesByField);
}

void frmAnyCond::showPage(int page)
{
    // setCurrentIndex re-enters showPage with the same page; this test then finds the index equal
    // and stops the recursion.
    if (sstCond->currentIndex() != page)
        sstCond->setCurrentIndex(page); // comes back here through currentChanged
    const bool conditions = page == 1;
    cmdNext->setEnabled(!conditions);
    cmdPrev->setEnabled(conditions);
    setWindowTitle(conditions ? tr("请输入条件") : tr("请选择数据项"));
}

void frmAnyCond::cmdNext_Click()
{
    showPage(1);
}

void frmAnyCond::cmdPrev_Click()
{
    showPage(0);
}

// Appends the selected text to the end of the other list and deletes the source item. The source
// keeps a selection at the same row, or at its new last row; with 3 items and row 2 moved, row 1
// is selected.
void frmAnyCond::moveItem(QListWidget* from, QListWidget* to)
{
    const int i = selectedRow(from);
    if (from->count() == 0 || i < 0)
        return;
    to->addItem(from->item(i)->text());
    // takeItem hands the item to the caller, so it must be deleted here.
    delete from->takeItem(i);
    if (from->count() > 0)
        from->setCurrentRow(std::min(i, from->count() - 1));
    to->setCurrentRow(to->count() - 1);
}

void frmAnyCond::cmdRightOne_Click()
{
    moveItem(lstAll, lstSelected);
}

void frmAnyCond::cmdLeftOne_Click()
{
    moveItem(lstSelected, lstAll);
}

// Appends all of lstAll in its current order after what is already selected, then selects the
// first row.
void frmAnyCond::cmdRightAll_Click()
{
    for (int i = 0; i < lstAll->count(); ++i)
        lstSelected->addItem(lstAll->item(i)->text());
    lstAll->clear();
    if (lstSelected->count() > 0)
        lstSelected->setCurrentRow(0);
}

// The items go back to the end of lstAll, so its order can differ from the dictionary order
// afterwards.
void frmAnyCond::cmdLeftAll_Click()
{
    for (int i = 0; i < lstSelected->count(); ++i)
        lstAll->addItem(lstSelected->item(i)->text());
    lstSelected->clear();
    if (lstAll->count() > 0)
        lstAll->setCurrentRow(lstAll->count() - 1);
}

void frmAnyCond::cmdUp_Click()
{
    const int i = selectedRow(lstSelected);
    // A negative row means nothing is selected and row 0 cannot rise, so both return.
    if (i <= 0)
        return;
    // Taking row i and inserting it at i - 1 swaps it with the row above; with i = 2 the item
    // lands at row 1 and stays selected.
    lstSelected->insertItem(i - 1, lstSelected->takeItem(i));
    lstSelected->setCurrentRow(i - 1);
}

void frmAnyCond::cmdDown_Click()
{
    const int i = selectedRow(lstSelected);
    // The last row, at count - 1, cannot sink any further.
    if (i < 0 || i >= lstSelected->count() - 1)
        return;
    lstSelected->insertItem(i + 1, lstSelected->takeItem(i));
    lstSelected->setCurrentRow(i + 1);
}

void frmAnyCond::fieldChosen()
{
    cboValue->clear();
}

void frmAnyCond::judgeValuesByField()
{
    // Typed keys, pastes and drops alike; Chinese text only for text fields.
    const QString type = m_fields.fieldType(cboField->currentText());
    // Dates accept only digits and hyphens, numbers only digits and the dot; any other type falls
    // back to the general text rule.
    if (ConditionBuilder::isDateType(type))
        m_valueFilter->setRule(
            {QStringLiteral("0123456789-"), tr("请输入正确的日期字符."), false, MsgIcon::Exclamation});
    else if (ConditionBuilder::isNumberType(type))
        m_valueFilter->setRule(
            {QStringLiteral("0123456789."), tr("请输入正确的数值字符."), false, MsgIcon::Exclamation});
    else
        m_valueFilter->setRule(KeyRules::Text);
}

// Fills the value box with the distinct non-blank values of the chosen field, sorted, so one can
// be picked instead of typed.
void frmAnyCond::cmdGetValues_Click()
{
    cboValue->clear();
    const QString name = m_fields.enName(cboField->currentText());
    // splitName with true gives the part used as the column; with false, further on, the part used
    // as the table.
    const QString field = DataDictionary::quoted(DataDictionary::splitName(name, true));
    adoT->setCommandType(DataControl::CmdText);
    // Text values in the order of their pinyin.
    const bool text = ConditionBuilder::isTextType(m_fields.fieldType(cboField->currentText()));
    adoT->setRecordSource(QStringLiteral(" select distinct ") + field + QStringLiteral(" from ") +
                          DataDictionary::quoted(DataDictionary::splitName(name, false)) +
                          QStringLiteral(" order by ") + field +
                          (text ? QStringLiteral(" collate PINYIN") : QString()));
    // With no field, or a query that fails, the box stays empty and no wait cursor is shown.
    if (name.isEmpty() || !adoT->refresh()) {
        cboValue->setEditText(QString());
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RecordSet* values = adoT->recordset();
    const int count = values->recordCount();
    for (int i = 0; i < count; ++i) {
        const QString text = plainText(values->valueAt(i, 0));
        // Blank or all-space values are not offered.
        if (!text.trimmed().isEmpty())
            cboValue->addItem(text);
    }
    values->close();
    // The first sorted value is shown in the edit text, ready to accept.
    cboValue->setEditText(cboValue->count() > 0 ? cboValue->itemText(0) : QString());
    cboValue->setFocus();
    QApplication::restoreOverrideCursor();
}

// Validates the field, operator and value through ConditionBuilder::check; each problem warns and
// puts focus on the box to correct. A valid condition is added and shown.
void frmAnyCond::cmdCond_Click()
{
    const QString caption = cboField->currentText();
    const QString value = cboValue->currentText();
    const QString type = m_fields.fieldType(caption);
    switch (ConditionBuilder::check(caption, value, type)) {
    case ConditionBuilder::Problem::NoValue:
        warn(tr("请输入值,或先列出数据库中已有") + QStringLiteral("\r\n\r\n") + tr("的值后,再选择其中的一个值."));
        cboValue->setFocus();
        return;
    case ConditionBuilder::Problem::NoField:
        warn(tr("请选择一个数据项."));
        cboField->setFocus();
        return;
    case ConditionBuilder::Problem::BadDate:
        warn(tr("请按日期格式输入正确的日期."));
        cboValue->setFocus();
        return;
    case ConditionBuilder::Problem::NotNumber:
        warn(tr("请输入数值."));
        cboValue->setFocus();
        return;
    case ConditionBuilder::Problem::ControlCharacter:
        warn(tr("值中含有控制字符,不能接受!"));
        cboValue->setFocus();
        return;
    case ConditionBuilder::Problem::TooLong:
        warn(tr("值太长,最多只能有%1个字符.").arg(ConditionBuilder::kMaxValueLength));
        cboValue->setFocus();
        return;
    case ConditionBuilder::Problem::None:
        break;
    }
    // cmdCond stays off until And or Or adds a connective, so two conditions never follow each
    // other without one.
    cmdCond->setEnabled(false);
    m_conditions.add({caption, m_fields.fieldName(caption), type, cboOperator->currentText(), value});
    txtCriteria->setPlainText(m_conditions.criteriaText());
    cboField->setFocus();
    cmdOr->setEnabled(true);
    cmdAnd->setEnabled(true);
    cmdApp->setEnabled(true);
}

// Appends a connective after the last condition. All three of And, Or and Apply go off first, so
// Apply stays off until cmdCond adds the condition that completes the text.
void frmAnyCond::joinWith(Connective connective)
{
    cmdAnd->setEnabled(false);
    cmdOr->setEnabled(false);
    cmdApp->setEnabled(false);
    if (cboField->currentText().isEmpty())
        return;
    // The criteria text is redrawn only when join reports that the connective was taken.
    if (m_conditions.join(connective))
        txtCriteria->setPlainText(m_conditions.criteriaText());
    cboField->setFocus();
    cmdCond->setEnabled(true);
}

void frmAnyCond::cmdAnd_Click()
{
    joinWith(Connective::And);
}

void frmAnyCond::cmdOr_Click()
{
    joinWith(Connective::Or);
}

// Empties the conditions and their text and lets cmdCond start over; And and Or keep their state.
void frmAnyCond::cmdClear_Click()
{
    m_conditions.clear();
    txtCriteria->clear();
    cmdCond->setEnabled(true);
}

void frmAnyCond::cmdApp_Click()
{
    const int count = lstSelected->count();
    // Apply needs at least one column, so it returns to page 0 where columns are chosen.
    if (count == 0) {
        showPage(0);
        warn(tr("请选择需要显示的数据项."));
        showPage(0);
        return;
    }
    QStringList captions;
    QVector<int> widths;
    QStringList columns;
    // Captions, widths and field names are gathered in the order of lstSelected, which is the
    // order of the result's columns.
    for (int i = 0; i < count; ++i) {
        const QString caption = lstSelected->item(i)->text();
        captions << caption;
        widths << m_fields.fieldWidth(caption);
        columns << m_fields.fieldName(caption);
    }
    // The blank first entry of the sort box means no order by.
    const QString order = cboOrderByField->currentText().trimmed();
    AppState& state = appState();
    state.ColCount = count;
    state.ColCaptions = captions;
    state.ColWidths = widths;
    // Descending is taken from the second radio button. Text types are flagged so ConditionBuilder
    // can treat the sort column as text.
    state.QuerySql = ConditionBuilder::selectSql(
        state.QueryTable, columns, m_conditions.wherePart(), order.isEmpty() ? QString() : m_fields.fieldName(order),
        optOrder[1]->isChecked(), ConditionBuilder::isTextType(m_fields.fieldType(order)));
    // QueryReady lets frmQuery enable Show when its window becomes active again.
    state.QueryReady = true;
    close();
}
