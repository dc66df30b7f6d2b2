/*
 * Builds and runs the address book window over the Friend table: grouped boxes for the basic,
 * contact and work data, buttons to add, edit, save, clear, delete and find, and vCard import and
 * export. One table of FriendBox entries drives the one-line boxes: buildControls creates them,
 * place lays each out with its label, and bindBoxes binds each to its field through a BoundForm.
 * storeRow settles the row in hand before Find, Next, export, import and closing may go on.
 * m_editing marks an entry in hand, and the file buttons are locked while it is set. Find keeps
 * the indices of matching rows in m_found so that Next can step through them.
 */
#include "frmFriend.h"

#include "BoundForm.h"
#include "ChineseDate.h"
#include "CloseGuard.h"
#include "ControlMakers.h"
#include "DataControl.h"
#include "Database.h"
#include "DateText.h"
#include "EntryCheck.h"
#include "FriendBook.h"
#include "FriendFinder.h"
#include "KeyFilter.h"
#include "Messages.h"
#include "Named.h"
#include "PinyinName.h"
#include "Platform.h"
#include "PrivateFile.h"
#include "RecordCommands.h"
#include "RecordSet.h"
#include "SqlDialect.h"
#include "VCard.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace {

// The post code and the identity-card number take digits only.
const KeyRule kDigitsOnly{QStringLiteral("0123456789"),
                          QString::fromUtf8(QT_TRANSLATE_NOOP("KeyRules", "请输入数字!"))};

// The text an input-aid list shows while nothing is chosen.
constexpr UiText kInputAid{"frmFriend", QT_TRANSLATE_NOOP("frmFriend", "辅助输入")};

// An input-aid list: it shows 辅助输入 until an item is chosen.
QComboBox* inputAid(const char* name)
{
    // The list is editable so that it can show the placeholder, which is not one of its items.
    // NoInsert stops Enter from adding typed text as a new item. The width is kept to about five
    // characters.
    auto* list = named(new QComboBox, name);
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    list->setEditText(kInputAid);
    list->setMinimumContentsLength(5);
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return list;
}

// The friend's one-line boxes txtFields(index): the field each shows and Save writes, its caption
// (its label, and its name in messages) and what it accepts. Box 2 is not among them: the sex is
// the list cboSex.
struct FriendBox {
    int index;
    const char* field;
    const char* caption;
    BoxRule rule = {};
};

const std::vector<FriendBox>& friendBoxes()
{
    // digits(n) and telephone(n) cap a box at n characters and limit its keys. For example,
    // digits(6) makes the post code six digits at most.
    const auto digits = [](int length) { return BoxRule().atMost(length).accepting(kDigitsOnly, true); };
    const auto telephone = [](int length) { return BoxRule().atMost(length).accepting(KeyRules::Telephone, true); };
    // Built once, on the first call, and shared by every later caller.
    static const std::vector<FriendBox> boxes{
        {0, "No", QT_TRANSLATE_NOOP("frmFriend", "编号：")},
        {1, "Name", QT_TRANSLATE_NOOP("frmFriend", "姓名："), BoxRule().atMost(8)},
        {3, "Birthday", QT_TRANSLATE_NOOP("frmFriend", "出生日期："),
         BoxRule().shownAs(QStringLiteral("yyyy-MM-dd")).accepting(KeyRules::Date)},
        {4, "Nation", QT_TRANSLATE_NOOP("frmFriend", "籍贯："), BoxRule().atMost(6)},
        {5, "Unit", QT_TRANSLATE_NOOP("frmFriend", "单位："), BoxRule().atMost(48)},
        {6, "HomeAddr", QT_TRANSLATE_NOOP("frmFriend", "住址："), BoxRule().atMost(48)},
        {7, "PostCode", QT_TRANSLATE_NOOP("frmFriend", "邮编："), digits(6)},
        {8, "HomeTele", QT_TRANSLATE_NOOP("frmFriend", "宅电："), telephone(16)},
        {9, "Pager", QT_TRANSLATE_NOOP("frmFriend", "寻呼："), telephone(26)},
        {10, "Mobile", QT_TRANSLATE_NOOP("frmFriend", "移动电话："), telephone(12)},
        {11, "ID", QT_TRANSLATE_NOOP("frmFriend", "身份证号："), digits(18)},
        {12, "Relation", QT_TRANSLATE_NOOP("frmFriend", "关系："), BoxRule().atMost(6)},
        {13, "Other", QT_TRANSLATE_NOOP("frmFriend", "备注："), BoxRule().atMost(36)},
        {14, "Email", QT_TRANSLATE_NOOP("frmFriend", "电子邮件地址："), BoxRule().atMost(32)},
        {15, "Http", QT_TRANSLATE_NOOP("frmFriend", "QQ号："), BoxRule().atMost(36)},
        {16, "Fax", QT_TRANSLATE_NOOP("frmFriend", "传真："), telephone(16)},
        {17, "Title", QT_TRANSLATE_NOOP("frmFriend", "职业："), BoxRule().atMost(16)},
        {18, "OfficeTele", QT_TRANSLATE_NOOP("frmFriend", "工作电话："), telephone(18)},
        {19, "CompAddr", QT_TRANSLATE_NOOP("frmFriend", "单位地址："), BoxRule().atMost(48)},
    };
    return boxes;
}

// The index must be one the table lists. place is only ever called with such indices, and 2 is not
// among them.
const FriendBox& friendBox(int index)
{
    const auto& boxes = friendBoxes();
    return *std::find_if(boxes.begin(), boxes.end(), [index](const FriendBox& box) { return box.index == index; });
}

// Two filters separated by ";;": vCard files, or any file.
QString vcardFilter()
{
    return frmFriend::tr("名片文件 (*.vcf);;所有文件 (*)");
}

} // namespace

// The BoundForm does not exist until bindBoxes runs, so it comes after buildControls. The lambdas
// that buildControls connects use m_form only when the user acts, by which time it is set.
frmFriend::frmFriend(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFriend"));
    setWindowTitle(tr("通讯录"));
    buildControls();

    cboSex->clear();
    cboSex->addItems({tr("男"), tr("女")});
    cboRe->clear();
    cboRe->addItems({tr("同学"), tr("老乡"), tr("朋友"), tr("商业伙伴"), tr("亲戚"), tr("亲人"), tr("笔友"), tr("本人"),
                     tr("其他")});
    // Clearing the index also clears an editable list's text, so the placeholder is set again
    // afterwards.
    for (QComboBox* aid : {cboNa, cboRe}) {
        aid->setCurrentIndex(-1);
        aid->setEditText(kInputAid);
    }

    Adodc->setRecordSource(QStringLiteral("Friend"));
    bindBoxes();
    // Clearing the proposal on every move means pinyin already stored on the new row counts as the
    // user's own. For example, a row holding "wangfang" no longer equals the empty proposal, so
    // typing in the name box leaves it alone.
    connect(Adodc, &DataControl::moveComplete, this, [this] {
        showRecordPosition(Adodc);
        m_proposedPinyin.clear();
    });
    // The refresh comes before DisableEdit, so the window opens browsing on whatever the first
    // load shows.
    Adodc->refresh();
    DisableEdit();
}

void frmFriend::buildControls()
{
    // The boxes are created from the table, so txtFields[2], which the table lacks, stays null.
    for (const FriendBox& box : friendBoxes()) {
        txtFields[box.index] = new QLineEdit;
        txtFields[box.index]->setObjectName(QStringLiteral("txtFields(%1)").arg(box.index));
    }
    txtSpellName = named(new QLineEdit, "txtSpellName");
    cboSex = named(new QComboBox, "cboSex");
    cboComAddr = named(new QComboBox, "cboComAddr");
    cboComAddr->addItems({tr("单位地址"), tr("住址")});
    cboNa = inputAid("cboNa");
    cboNa->addItems({tr("上海"),   tr("北京"), tr("天津"), tr("新疆"), tr("青海"), tr("甘肃"), tr("宁夏"), tr("西藏"),
                     tr("内蒙古"), tr("广西"), tr("广东"), tr("福建"), tr("四川"), tr("重庆"), tr("贵州"), tr("云南"),
                     tr("山西"),   tr("山东"), tr("陕西"), tr("河北"), tr("河南"), tr("吉林"), tr("辽宁"), tr("黑龙江"),
                     tr("江苏"),   tr("浙江"), tr("安徽"), tr("海南"), tr("江西"), tr("湖北"), tr("湖南"), tr("外国")});
    cboRe = inputAid("cboRe");
    auto* Label1 = named(new QLabel(tr("形如:1958-09-01")), "Label1");

    const int charWidth = txtFields[1]->fontMetrics().horizontalAdvance(QStringLiteral("国"));
    txtFields[0]->setMaximumWidth(charWidth * 4);
    txtFields[3]->setMaximumWidth(charWidth * 8);

    // Who the friend is.
    auto* frameBasicIn = named(new QGroupBox(tr("基本信息")), "frameBasicIn");
    auto* basic = new QGridLayout(frameBasicIn);
    auto* nativePlace = new QHBoxLayout;
    nativePlace->addWidget(txtFields[4], 1);
    nativePlace->addWidget(cboNa);
    auto* relation = new QHBoxLayout;
    relation->addWidget(txtFields[12], 1);
    relation->addWidget(cboRe);
    auto* birthday = new QHBoxLayout;
    birthday->addWidget(txtFields[3]);
    birthday->addWidget(Label1);
    // Which calendar the birthday is kept by, and the birth date in the other one.
    cboBirthCal = named(new QComboBox, "cboBirthCal");
    cboBirthCal->addItems({tr("公历"), tr("农历")});
    cboBirthCal->setToolTip(tr("选“农历”时,每年按农历的这一天提醒生日"));
    lblLunar = named(new QLabel, "lblLunar");
    birthday->addWidget(cboBirthCal);
    birthday->addWidget(lblLunar);
    birthday->addStretch(1);
    // Arguments are the box's index, row, label column and span, then an optional layout and
    // alignment. The number box is left-aligned so that it keeps its narrow width.
    place(basic, 0, 0, 0, 1, nullptr, Qt::AlignLeft);
    place(basic, 1, 0, 2);
    basic->addWidget(buddyLabel(QStringLiteral("lblLabels(2)"), tr("性别："), cboSex), 0, 4);
    basic->addWidget(cboSex, 0, 5);
    // For the birthday, place is given the whole row layout instead of the box; the label's buddy
    // is still txtFields[3].
    place(basic, 3, 1, 0, 3, birthday);
    place(basic, 4, 1, 4, 1, nativePlace);
    basic->addWidget(buddyLabel(QStringLiteral("Label2"), tr("拼音名："), txtSpellName), 2, 0);
    basic->addWidget(txtSpellName, 2, 1, 1, 3);
    place(basic, 12, 2, 4, 1, relation);
    place(basic, 11, 3, 0, 3);
    place(basic, 15, 3, 4);
    place(basic, 13, 4, 0, 5);
    basic->setColumnStretch(3, 1);
    basic->setColumnStretch(5, 1);

    // How to reach the friend.
    auto* Frame1 = named(new QGroupBox(tr("通讯方式")), "Frame1");
    auto* contact = new QGridLayout(Frame1);
    contact->addWidget(buddyLabel(QStringLiteral("Label3"), tr("通讯地址："), cboComAddr), 0, 0);
    contact->addWidget(cboComAddr, 0, 1);
    place(contact, 7, 0, 2);
    place(contact, 8, 1, 0);
    place(contact, 9, 1, 2);
    place(contact, 10, 2, 0);
    place(contact, 16, 2, 2);
    place(contact, 14, 3, 0, 3);
    contact->setColumnStretch(1, 1);
    contact->setColumnStretch(3, 1);

    // Where the friend works.
    auto* Frame2 = named(new QGroupBox(tr("工作信息")), "Frame2");
    auto* work = new QGridLayout(Frame2);
    place(work, 5, 0, 0, 3);
    place(work, 17, 1, 0);
    place(work, 18, 1, 2);
    place(work, 19, 2, 0, 3);
    place(work, 6, 3, 0, 3);
    work->setColumnStretch(1, 1);
    work->setColumnStretch(3, 1);

    cmdAdd = namedButton(QStringLiteral("cmdAdd"), tr("增加(&A)"));
    cmdEdit = namedButton(QStringLiteral("cmdEdit"), tr("编辑(&E)"));
    cmdSave = namedButton(QStringLiteral("cmdSave"), tr("保存(&S)"));
    cmdClear = namedButton(QStringLiteral("cmdClear"), tr("清空(&C)"));
    cmdDelete = namedButton(QStringLiteral("cmdDelete"), tr("删除(&D)"));
    cmdFind = namedButton(QStringLiteral("cmdFind"), tr("查找(&F)"));
    cmdFindNext = namedButton(QStringLiteral("cmdFindNext"), tr("下一个(&N)"));
    cmdFindNext->setEnabled(false);
    cmdClose = namedButton(QStringLiteral("cmdClose"), tr("关闭(&X)"));
    cmdExport = namedButton(QStringLiteral("cmdExport"), tr("导出名片(&O)..."));
    cmdImport = namedButton(QStringLiteral("cmdImport"), tr("导入名片(&I)..."));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {cmdAdd, cmdEdit, cmdSave, cmdClear, cmdDelete, cmdFind, cmdFindNext, cmdClose})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto* transfer = new QHBoxLayout;
    transfer->addStretch(1);
    transfer->addWidget(cmdImport);
    transfer->addWidget(cmdExport);

    Adodc = named(new DataControl(this), "Adodc");

    auto* sides = new QHBoxLayout;
    sides->addWidget(Frame1, 1);
    sides->addWidget(Frame2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frameBasicIn);
    layout->addLayout(sides);
    layout->addLayout(buttons);
    layout->addWidget(Adodc);
    layout->addLayout(transfer);
    layout->addStretch(1);

    // The order is set pairwise along this array: 25 widgets make 24 setTabOrder calls, ending on
    // Add.
    QWidget* order[] = {txtFields[0],  txtFields[1],  cboSex,        txtFields[3],  txtFields[4],
                        cboNa,         txtSpellName,  txtFields[12], cboRe,         txtFields[11],
                        txtFields[15], txtFields[13], cboComAddr,    txtFields[7],  txtFields[8],
                        txtFields[9],  txtFields[10], txtFields[16], txtFields[14], txtFields[5],
                        txtFields[17], txtFields[18], txtFields[19], txtFields[6],  cmdAdd};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // The number is given by Add and kept by Delete: every key is discarded.
    swallowKeys(txtFields[0]);
    // Typing into the relation list changes nothing; choosing from either list fills its box.
    swallowKeys(cboRe);
    // The chosen item goes through m_form->setText, as every change this window makes to a bound
    // box does.
    connect(cboNa, &QComboBox::activated, this, [this](int i) { m_form->setText(txtFields[4], cboNa->itemText(i)); });
    connect(cboRe, &QComboBox::activated, this, [this](int i) { m_form->setText(txtFields[12], cboRe->itemText(i)); });
    // The check on the birthday does not put the cursor back into the box.
    installDateCheck(txtFields[3])->setRefocus(false);
    // textEdited fires only for typing, not when a row's name is shown, so browsing never proposes
    // pinyin.
    connect(txtFields[1], &QLineEdit::textEdited, this, &frmFriend::proposePinyin);

    connect(cmdAdd, &QPushButton::clicked, this, &frmFriend::cmdAdd_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &frmFriend::cmdEdit_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmFriend::cmdSave_Click);
    connect(cmdClear, &QPushButton::clicked, this, &frmFriend::cmdClear_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmFriend::cmdDelete_Click);
    connect(cmdFind, &QPushButton::clicked, this, &frmFriend::cmdFind_Click);
    connect(cmdFindNext, &QPushButton::clicked, this, &frmFriend::cmdFindNext_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
    // Closing while an entry is being written asks whether to save it.
    new CloseGuard(
        this, [this] { return hasUnsavedEntry(); }, [this] { cmdSave_Click(); }, [this] { m_form->discard(); });
    connect(cmdExport, &QPushButton::clicked, this, &frmFriend::cmdExport_Click);
    connect(cmdImport, &QPushButton::clicked, this, &frmFriend::cmdImport_Click);

    resize(760, 440);
}

// The label is named lblLabels(index) and made the box's buddy. When a layout is given it takes
// the box's place and the alignment is unused.
void frmFriend::place(QGridLayout* grid, int index, int row, int column, int span, QLayout* box,
                      Qt::Alignment alignment)
{
    grid->addWidget(
        buddyLabel(QStringLiteral("lblLabels(%1)").arg(index), tr(friendBox(index).caption), txtFields[index]), row,
        column);
    if (box)
        grid->addLayout(box, row, column + 1, 1, span);
    else
        grid->addWidget(txtFields[index], row, column + 1, 1, span, alignment);
}

void frmFriend::bindBoxes()
{
    m_form = new BoundForm(Adodc, this);
    for (const FriendBox& box : friendBoxes())
        m_form->bind(QString::fromLatin1(box.field), txtFields[box.index], tr(box.caption), box.rule);
    m_form->bind(QStringLiteral("Sex"), cboSex, tr("性别："))
        .bind(QStringLiteral("ComAddr"), cboComAddr, tr("通讯地址："))
        .bind(QStringLiteral("QueCode"), txtSpellName, tr("拼音名："))
        .bind(QStringLiteral("BirthCal"), cboBirthCal, tr("生日历法："));
    // A birthday that parses shows its lunar date beside it; any other text leaves the label
    // empty. Because this uses textChanged, it also follows rows shown by a move, unlike the
    // pinyin.
    const auto showLunar = [this] {
        const auto day = parseDateText(txtFields[3]->text());
        lblLunar->setText(day ? tr("农历%1").arg(ChineseDate::lunarText(ChineseDate::lunarOf(*day))) : QString());
    };
    connect(txtFields[3], &QLineEdit::textChanged, this, showLunar);
}

// If storeRow refuses, the window stays open.
void frmFriend::reject()
{
    // Every way of closing comes here (the close event too), Escape among them.
    if (m_form->storeRow())
        QDialog::reject();
}

bool frmFriend::hasUnsavedEntry() const
{
    // This is true only while editing. A new row counts even when nothing in it has been typed.
    return m_editing && (m_form->hasUnstoredEntry() || Adodc->recordset()->isNewRow());
}

void frmFriend::EnableEdit()
{
    for (QWidget* w : std::initializer_list<QWidget*>{txtFields[0], txtFields[1], cboSex, cmdSave, cmdClear, cboRe,
                                                      cboComAddr, txtSpellName, cboNa, cboBirthCal})
        w->setEnabled(true);
    // Boxes 3 to 19 are enabled here, while 0 and 1 are in the list above, so box 2, which does
    // not exist, is never touched.
    for (int i = 3; i <= 19; ++i)
        txtFields[i]->setEnabled(true);
    m_editing = true;
    // Files come and go only while no entry is being written.
    cmdExport->setEnabled(false);
    cmdImport->setEnabled(false);
}

void frmFriend::DisableEdit()
{
    for (QWidget* w : std::initializer_list<QWidget*>{txtFields[0], txtFields[1], cboSex, cmdSave, cmdClear, cboRe,
                                                      cboComAddr, txtSpellName, cboNa, cboBirthCal})
        w->setEnabled(false);
    for (int i = 3; i <= 19; ++i)
        txtFields[i]->setEnabled(false);
    m_editing = false;
    cmdExport->setEnabled(true);
    cmdImport->setEnabled(true);
}

void frmFriend::cmdAdd_Click()
{
    // If BoundForm refuses the new row, nothing on the window changes.
    if (!m_form->addNew())
        return;
    RecordSet* rs = Adodc->recordset();
    // The number is the record count once the row is begun, set through the form like any typed
    // change.
    m_form->setText(txtFields[0], QString::number(rs->recordCount()));
    EnableEdit();
    cmdAdd->setEnabled(false);
    txtFields[1]->setFocus();
    cmdClose->setEnabled(false);
}

void frmFriend::cmdEdit_Click()
{
    // With no row shown, what would be typed has no row to go into.
    if (!Adodc->recordset()->hasCurrent()) {
        notice(tr("当前没有可编辑的记录,请先选定一条记录或按“增加”."));
        return;
    }
    EnableEdit();
    txtFields[1]->setFocus();
}

void frmFriend::cmdSave_Click()
{
    if (!Adodc->recordset()->hasCurrent()) {
        notice(tr("当前没有选定的记录,输入的内容无处保存.请先按“增加”或选定一条记录."));
        return;
    }
    // A box whose text the row cannot take (a birthday that is no date) is named in a message and
    // keeps its text; the window stays as it is until it is put right.
    if (!m_form->save())
        return;
    endEntry();
}

// This returns the window to browsing after a save, a delete or a find.
void frmFriend::endEntry()
{
    DisableEdit();
    cmdAdd->setEnabled(true);
    cmdClose->setEnabled(true);
}

void frmFriend::cmdClear_Click()
{
    // The name and boxes 3 to 19 are emptied. The number, sex, pinyin and the two lists keep their
    // values.
    m_form->setText(txtFields[1], QString());
    for (int i = 3; i <= 19; ++i)
        m_form->setText(txtFields[i], QString());
}

void frmFriend::cmdDelete_Click()
{
    // What was being written goes with the row: the window is browsing.
    if (guardedDelete(Adodc))
        endEntry();
    // Past the end (after the end-of-file message, or having deleted the last row), the last row
    // becomes current.
    RecordSet* rs = Adodc->recordset();
    if (!rs->hasCurrent() && rs->recordCount() > 0)
        rs->moveLast();
}

void frmFriend::cmdFind_Click()
{
    // A row that cannot be stored stops the search before it asks anything.
    if (!m_form->storeRow())
        return;
    // The entry is stored; the find takes the window to another row, browsing.
    if (m_editing)
        endEntry();
    const QString answer = inputBox(tr("请输入要查找的姓名、拼音、拼音首字母、电话号码或电子邮件地址:"), tr("查询"));
    RecordSet* rs = Adodc->recordset();
    m_found.clear();
    cmdFindNext->setEnabled(false);
    // A blank answer lists nothing and goes to the first row, with Next left disabled.
    if (answer.trimmed().isEmpty()) {
        rs->moveFirst();
        return;
    }
    m_found = FriendFinder::find(*rs, answer);
    if (m_found.isEmpty()) {
        // The row shown stays; the user is told, not left at the end of the file.
        notice(tr("没有找到“%1”.").arg(answer.trimmed()));
        return;
    }
    // For example, matches at rows {4, 9, 12} take the window to row 4, and Next is enabled
    // because there are three.
    m_foundAt = 0;
    rs->moveToIndex(m_found.first());
    cmdFindNext->setEnabled(m_found.size() > 1);
}

void frmFriend::cmdFindNext_Click()
{
    if (m_found.isEmpty() || !m_form->storeRow())
        return;
    // Continuing from rows {4, 9, 12} at position 1, Next moves to row 12 and is then disabled,
    // since 3 is not below 3. A further press gets the last-one notice.
    if (m_foundAt + 1 >= m_found.size()) {
        notice(tr("已是最后一个找到的朋友."));
        return;
    }
    Adodc->recordset()->moveToIndex(m_found.at(++m_foundAt));
    cmdFindNext->setEnabled(m_foundAt + 1 < m_found.size());
}

void frmFriend::proposePinyin(const QString& name)
{
    // The pinyin follows the name while it is empty or still the one proposed; once the user has
    // typed their own, it stays.
    const QString shown = txtSpellName->text();
    if (!shown.isEmpty() && shown != m_proposedPinyin)
        return;
    m_proposedPinyin = PinyinName::of(name);
    // The box is set only when the proposal differs from what it already shows.
    if (m_proposedPinyin != shown)
        m_form->setText(txtSpellName, m_proposedPinyin);
}

void frmFriend::cmdExport_Click()
{
    // The row in hand is stored first, so the export includes it.
    if (!m_form->storeRow())
        return;
    Database& db = Adodc->recordset()->database();
    const QList<FriendCard> cards = FriendBook::all(db);
    if (cards.isEmpty()) {
        notice(tr("通讯录中没有记录,无可导出."));
        return;
    }
    const QString path = platform().saveFileName(this, tr("导出名片"), tr("通讯录.vcf"), vcardFilter());
    if (path.isEmpty())
        return;
    // QSaveFile writes to a temporary file and replaces the target only on commit. A failed open,
    // write or commit, tested in that order, leaves any existing file as it was and is reported
    // with the file name alone.
    QSaveFile file(path);
    if (!PrivateFile::openForWriting(file) || file.write(VCard::write(cards)) < 0 || !file.commit()) {
        msgBox(tr("名片文件“%1”未能写入,请检查后再试!").arg(QFileInfo(path).fileName()), MsgButtons::Ok, MsgIcon::Stop,
               kTitleNotice);
        return;
    }
    notice(tr("已将%1位朋友的名片存入“%2”.").arg(cards.size()).arg(QFileInfo(path).fileName()));
}

void frmFriend::cmdImport_Click()
{
    if (!m_form->storeRow())
        return;
    const QString path = platform().openFileName(this, tr("导入名片"), vcardFilter());
    if (path.isEmpty())
        return;
    const QString fileName = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        msgBox(tr("名片文件“%1”未能读取,请检查后再试!").arg(fileName), MsgButtons::Ok, MsgIcon::Stop, kTitleNotice);
        return;
    }
    // The whole file is read at once; the result carries the cards and counts of the cards that
    // could not be read in full.
    VCard::ReadResult read = VCard::read(file.readAll());
    // Friends come with the pinyin of their names, as a typed name does, so 查找 finds them.
    for (FriendCard& card : read.cards)
        if (card.queCode.isEmpty())
            card.queCode = PinyinName::of(card.name);
    RecordSet* rs = Adodc->recordset();
    Database& db = rs->database();

    // A person the book has already: skipped, used to fill the empty fields, or added anyway.
    const QList<qint64> same = FriendBook::sameAs(db, read.cards);
    const int known = int(std::count_if(same.cbegin(), same.cend(), [](qint64 rowid) { return rowid != 0; }));
    enum class Known { Skip, Fill, Add } choice = Known::Add;
    if (known > 0) {
        const QString found =
            tr("有%1张名片与通讯录中已有的朋友相同(姓名相同,且有相同的电话号码或电子邮件地址).").arg(known);
        // Yes to the first question skips the matched cards. Otherwise a yes to the second fills
        // their empty fields, and a no adds them as new friends.
        if (askYesNo(found + kLineBreak + tr("跳过这些名片吗?"), kTitleQuestion))
            choice = Known::Skip;
        else if (askYesNo(found + kLineBreak + tr("用这些名片补充已有朋友的空白栏目吗?") + kLineBreak +
                              tr("选“否”将把它们作为新的朋友加入."),
                          kTitleQuestion))
            choice = Known::Fill;
    }
    QList<FriendCard> added;
    QList<FriendBook::Fill> fills;
    // Unmatched cards are always added. For example, with five cards of which two are matched:
    // under Fill, three are added and two fill; under Skip, the two are dropped.
    for (qsizetype i = 0; i < read.cards.size(); ++i) {
        if (same.at(i) == 0 || choice == Known::Add)
            added << read.cards.at(i);
        else if (choice == Known::Fill)
            fills.append({same.at(i), read.cards.at(i)});
    }
    // The count is taken before the append, so the first added friend lands at that index after
    // the refresh. With ten rows and three added, move(10) reaches the first of them; fills alone
    // go to row 0.
    const int before = rs->recordCount();
    const FriendBook::AppendResult stored = FriendBook::append(db, added, fills);
    // A failed store returns before the refresh; the message tells the user the book is unchanged.
    if (!stored.stored) {
        msgBox(tr("名片未能存入,通讯录没有改动,请检查后再试!"), MsgButtons::Ok, MsgIcon::Stop, kTitleNotice);
        return;
    }
    if (stored.added > 0 || stored.filled > 0) {
        Adodc->refresh();
        rs->move(stored.added > 0 ? before : 0); // the first friend taken in
    }

    QStringList lines{stored.added > 0 ? tr("已从“%1”导入%2张名片.").arg(fileName).arg(stored.added)
                                       : tr("“%1”中没有新的名片导入.").arg(fileName)};
    if (known > 0) {
        if (choice == Known::Skip)
            lines << tr("有%1张名片与已有的朋友相同,已跳过.").arg(known);
        else if (choice == Known::Fill)
            lines << tr("有%1张名片与已有的朋友相同,补充了其中%2位朋友的空白栏目.").arg(known).arg(stored.filled);
        else
            lines << tr("有%1张名片与已有的朋友相同,仍作为新的朋友加入.").arg(known);
    }
    // An empty file with nothing unreadable replaces the summary line with its own.
    if (read.cards.isEmpty() && read.unreadable == 0)
        lines[0] = tr("“%1”中没有可导入的名片.").arg(fileName);
    if (read.unreadable > 0)
        lines << tr("有%1张名片无法读取,未导入.").arg(read.unreadable);
    if (read.partial > 0)
        lines << tr("有%1张名片中多余的电话、电子邮件地址或没有年份的生日未导入.").arg(read.partial);
    if (!read.badBirthdays.isEmpty())
        lines << tr("以下名片的生日不是有效的日期,未导入生日:%1.").arg(read.badBirthdays.join(u'、'));
    if (read.damaged > 0)
        lines << tr("有%1张名片中含有无法识别的字符或控制字符,这些字符未导入.").arg(read.damaged);
    if (stored.shortened > 0)
        lines << tr("以下名片的内容超出栏目长度,已截短:%1.").arg(stored.shortenedWhere.join(u'、'));
    // The information icon is used only when something was stored and nothing was dropped, damaged
    // or shortened. An import that only skipped cards gets the exclamation icon.
    const bool whole = read.unreadable == 0 && read.partial == 0 && read.damaged == 0 && read.badBirthdays.isEmpty() &&
                       stored.shortened == 0 && (stored.added > 0 || stored.filled > 0);
    msgBox(lines.join(kLineBreak), MsgButtons::Ok, whole ? MsgIcon::Information : MsgIcon::Exclamation, kTitleNotice);
}
