/*
 * A Qt Test suite that drives the friend address-book window (frmFriend) and its list window
 * (frmFriList) through their widgets, then checks the results against a test database reached
 * through m_db. WindowFixture supplies the shared pieces: the m_window being tested, child lookup,
 * field(n) for the numbered boxes, click and typeText, and m_boxes, which takes scripted answers
 * before an action and records every message or input box shown. init prepares the fixture before
 * each test function and cleanup finishes it afterwards. A typical test seeds Friend rows, calls
 * open(), acts through buttons, keys or the navigator, and then compares three things: the button
 * state reported by state(), the recorded boxes and the stored rows.
 */
#include "DataControl.h"
#include "DataGrid.h"
#include "PersonalWindows.h"
#include "RecordSet.h"
#include "TestSupport.h"
#include "VCard.h"
#include "WindowFixture.h"
#include "WindowHost.h"
#include "frmFriList.h"
#include "frmFriend.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// These 25 controls must be enabled together with the name box, field(1); state() reports "mixed:
// <name>" for the first one that differs.
const QStringList kEditControls{"txtFields(0)",  "txtFields(1)",  "cboSex",        "cmdSave",       "cmdClear",
                                "cboRe",         "cboComAddr",    "cboNa",         "txtFields(3)",  "txtFields(4)",
                                "txtFields(5)",  "txtFields(6)",  "txtFields(7)",  "txtFields(8)",  "txtFields(9)",
                                "txtFields(10)", "txtFields(11)", "txtFields(12)", "txtFields(13)", "txtFields(14)",
                                "txtFields(15)", "txtFields(16)", "txtFields(17)", "txtFields(18)", "txtFields(19)"};
// Expected texts of the information boxes shown by the key filters and by the birthday check on
// leaving the box; each is compared verbatim.
const QString kDateChars = QStringLiteral("请输入正确的日期字符('0--9','-').");
const QString kDigits = QStringLiteral("请输入数字!");
const QString kDateCheck = QStringLiteral("请以'年-月-日'的格式输入正确的日期,年、月、日的数据不能超出范围!");

} // namespace

// Each private slot is one Qt Test function; several have a matching _data slot whose rows QFETCH
// reads back by column name.
class TestFriend : public QObject, public WindowFixture<frmFriend> {
    Q_OBJECT

    QLineEdit* spell() { return child<QLineEdit>("txtSpellName"); }
    // The DataControl named "Adodc" is the record navigator the bound boxes follow; its caption
    // shows the current position, such as "记录：2", or states such as "记录末" past the end and "无记录"
    // on an empty table.
    DataControl* control() { return child<DataControl>("Adodc"); }
    QString caption() { return control()->caption(); }

    // Seeds rows numbered 1..n, each derived from i: for i = 2 this gives name 人2, birthday
    // 1970-01-02 (day zero-padded to two digits), pinyin ren2, mobile ending in 2 (the digit is i
    // % 10) and office phone 021-60002.
    void addFriends(int n)
    {
        for (int i = 1; i <= n; ++i)
            m_db->exec("INSERT INTO Friend (No, Name, Sex, Birthday, Nation, QueCode, Mobile, OfficeTele, ComAddr) "
                       "VALUES (?, ?, '男', ?, '上海', ?, ?, ?, '住址')",
                       {i, QStringLiteral("人%1").arg(i), QStringLiteral("1970-01-%1").arg(i, 2, 10, QChar('0')),
                        QStringLiteral("ren%1").arg(i), QStringLiteral("1390000000%1").arg(i % 10),
                        QStringLiteral("021-6000%1").arg(i)});
    }
    // Ordering by rowid keeps insertion order, so after a delete the renumbered No column can be
    // compared position by position, as "1|人1", "2|人3", ….
    QStringList numbersAndNames() { return m_db->rows("SELECT No, Name FROM Friend ORDER BY rowid"); }
    // Creates a fresh window for each test and keeps it in m_window, where the fixture's child and
    // field lookups find it.
    void open()
    {
        m_window = new frmFriend;
        QVERIFY(showActive(m_window));
    }
    // Classifies the window from enabled flags: edit boxes off with 增加 and 关闭 on is "browsing";
    // edit boxes on with both off is "adding"; edit boxes on with both on is "editing"; anything
    // else is "mixed". For example, after cmdAdd the name box is enabled and cmdAdd and cmdClose
    // are disabled, which gives "adding".
    QString state()
    {
        const bool edit = field(1)->isEnabled();
        for (const QString& name : kEditControls)
            if (child(name)->isEnabled() != edit)
                return QStringLiteral("mixed: ") + name;
        const bool add = child("cmdAdd")->isEnabled();
        const bool close = child("cmdClose")->isEnabled();
        if (!edit)
            return add && close ? "browsing" : "mixed";
        if (!add && !close)
            return QStringLiteral("adding");
        return add && close ? "editing" : "mixed";
    }
    // Selecting all first makes the typed keys replace the box's content; a plain typeText appends
    // to whatever is already there.
    void retype(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        typeText(box, text);
    }

private slots:
    // Qt Test calls init before and cleanup after every test function, so each test starts with
    // its own window, database and recorded boxes.
    void init() { startWindowTest(TestClock::System); }
    void cleanup() { finishWindowTest(); }

    // The host can load both windows by name only after registerPersonalWindows; unloadAll closes
    // them so they do not carry over into later tests.
    void registeredWithTheHost()
    {
        registerPersonalWindows();
        QVERIFY(qobject_cast<frmFriend*>(WindowHost::instance().load("frmFriend")));
        QVERIFY(qobject_cast<frmFriList*>(WindowHost::instance().load("frmFriList")));
        WindowHost::instance().unloadAll();
    }

    // With two rows seeded, the window opens on record 1 in browsing state and shows its fixed
    // texts, frames and list items.
    void opensBrowsingWithItsLists()
    {
        addFriends(2);
        open();
        QCOMPARE(m_window->windowTitle(), QStringLiteral("通讯录"));
        QCOMPARE(control()->recordSource(), QStringLiteral("Friend"));
        QCOMPARE(caption(), QStringLiteral("记录：1"));
        QCOMPARE(state(), QStringLiteral("browsing"));
        // No bound box takes typing outside editing.
        QVERIFY(!spell()->isEnabled());
        // All five browsing buttons must be enabled, and QVERIFY2 names any that is not.
        for (const char* name : {"cmdAdd", "cmdEdit", "cmdDelete", "cmdFind", "cmdClose"})
            QVERIFY2(child(name)->isEnabled(), name);
        // The button texts carry their & mnemonics, so Alt+A and the other letters are part of
        // what is compared.
        for (const auto& [name, text] : {std::pair{"cmdAdd", "增加(&A)"},
                                         {"cmdEdit", "编辑(&E)"},
                                         {"cmdSave", "保存(&S)"},
                                         {"cmdClear", "清空(&C)"},
                                         {"cmdDelete", "删除(&D)"},
                                         {"cmdFind", "查找(&F)"},
                                         {"cmdClose", "关闭(&X)"}})
            QCOMPARE(child<QPushButton>(name)->text(), QString::fromUtf8(text));
        for (const auto& [name, text] :
             {std::pair{"frameBasicIn", "基本信息"}, {"Frame1", "通讯方式"}, {"Frame2", "工作信息"}})
            QCOMPARE(child<QGroupBox>(name)->title(), QString::fromUtf8(text));
        // Each frame holds its boxes.
        QVERIFY(child("frameBasicIn")->isAncestorOf(spell()));
        QVERIFY(child("Frame1")->isAncestorOf(field(14)));
        QVERIFY(child("Frame2")->isAncestorOf(field(19)));
        QCOMPARE(child<QLabel>("Label1")->text(), QStringLiteral("形如:1958-09-01"));
        QCOMPARE(child<QLabel>("Label2")->text(), QStringLiteral("拼音名："));
        QCOMPARE(child<QLabel>("Label3")->text(), QStringLiteral("通讯地址："));
        QCOMPARE(child<QLabel>("lblLabels(15)")->text(), QStringLiteral("QQ号："));

        // Reads every item of the named combo box through the fixture's itemsOf helper.
        auto items = [this](const char* name) { return itemsOf(child<QComboBox>(name)); };
        QCOMPARE(items("cboNa"), QStringList({"上海",   "北京", "天津", "新疆", "青海", "甘肃", "宁夏", "西藏",
                                              "内蒙古", "广西", "广东", "福建", "四川", "重庆", "贵州", "云南",
                                              "山西",   "山东", "陕西", "河北", "河南", "吉林", "辽宁", "黑龙江",
                                              "江苏",   "浙江", "安徽", "海南", "江西", "湖北", "湖南", "外国"}));
        QCOMPARE(items("cboRe"),
                 QStringList({"同学", "老乡", "朋友", "商业伙伴", "亲戚", "亲人", "笔友", "本人", "其他"}));
        QCOMPARE(items("cboSex"), QStringList({"男", "女"}));
        QCOMPARE(items("cboComAddr"), QStringList({"单位地址", "住址"}));
        // The current text of both aid lists is not among their items, so the lists start out
        // showing a prompt rather than a selection.
        QCOMPARE(child<QComboBox>("cboNa")->currentText(), QStringLiteral("辅助输入"));
        QCOMPARE(child<QComboBox>("cboRe")->currentText(), QStringLiteral("辅助输入"));
    }

    // Moves past the last of two rows: the first navNext shows record 2, the second leaves the
    // rows, so the caption turns to "记录末" and the bound boxes go empty.
    void boxesFollowEveryMove()
    {
        addFriends(2);
        open();
        QCOMPARE(field(0)->text(), QStringLiteral("1"));
        QCOMPARE(field(1)->text(), QStringLiteral("人1"));
        QCOMPARE(field(3)->text(), QStringLiteral("1970-01-01"));
        QCOMPARE(child<QComboBox>("cboSex")->currentText(), QStringLiteral("男"));
        QCOMPARE(child<QComboBox>("cboComAddr")->currentText(), QStringLiteral("住址"));
        QCOMPARE(spell()->text(), QStringLiteral("ren1"));
        // navNext is a tool button inside the DataControl itself, so the click goes through the
        // navigator rather than through the recordset directly.
        QTest::mouseClick(childOf<QToolButton>(control(), "navNext"), Qt::LeftButton);
        QCOMPARE(caption(), QStringLiteral("记录：2"));
        QCOMPARE(field(1)->text(), QStringLiteral("人2"));
        QCOMPARE(field(18)->text(), QStringLiteral("021-60002"));
        QTest::mouseClick(childOf<QToolButton>(control(), "navNext"), Qt::LeftButton);
        QCOMPARE(caption(), QStringLiteral("记录末"));
        QCOMPARE(field(1)->text(), QString());
        QCOMPARE(spell()->text(), QString());
    }

    // With no rows, 删除 raises a single stop box, and the caption stays "无记录".
    void emptyTableShowsNoRecords()
    {
        open();
        QCOMPARE(caption(), QStringLiteral("无记录"));
        click("cmdDelete");
        QCOMPARE(m_boxes->shown().size(), 1);
        QB_COMPARE_BOX(m_boxes->shown().at(0), "文件中无记录!", "提示信息", MsgButtons::Ok, MsgIcon::Stop);
        QCOMPARE(caption(), QStringLiteral("无记录"));
    }

    // After nine seeded rows, 增加 proposes number 10, empties the bound boxes, leaves no sex chosen
    // (index -1) and puts the focus on the name box.
    void addGivesTheNextNumberAndSaveStoresTheRow()
    {
        addFriends(9);
        open();
        click("cmdAdd");
        QCOMPARE(state(), QStringLiteral("adding"));
        QCOMPARE(field(0)->text(), QStringLiteral("10"));
        QCOMPARE(field(1)->text(), QString());
        QCOMPARE(field(3)->text(), QString());
        QCOMPARE(spell()->text(), QString());
        QCOMPARE(child<QComboBox>("cboSex")->currentIndex(), -1);
        QCOMPARE(QApplication::focusWidget(), field(1));

        typeText(field(1), QStringLiteral("张三"));
        // Typing 张三 into the empty name box fills the pinyin box with zhangsan on its own.
        QCOMPARE(spell()->text(), QStringLiteral("zhangsan"));
        child<QComboBox>("cboSex")->setCurrentIndex(1);
        retype(field(3), QStringLiteral("1980-05-12"));
        retype(field(10), QStringLiteral("13912345678"));
        child<QComboBox>("cboComAddr")->setCurrentIndex(0);
        // Sex index 1 is stored as 女 and mailing index 0 as 单位地址; the save raises no box and moves
        // the navigator onto the new record 10.
        click("cmdSave");
        QCOMPARE(state(), QStringLiteral("browsing"));
        QVERIFY(!spell()->isEnabled());
        QCOMPARE(m_boxes->shown().size(), 0);
        QCOMPARE(m_db->rows("SELECT No, Name, Sex, Birthday, Mobile, ComAddr, QueCode FROM Friend WHERE No = 10"),
                 QStringList({"10|张三|女|1980-05-12|13912345678|单位地址|zhangsan"}));
        QCOMPARE(caption(), QStringLiteral("记录：10"));
    }

    // Shows the pinyin box following the name only in a new entry, and only until the user types
    // into the pinyin box.
    void pinyinFollowsTheNameUntilTypedOver()
    {
        addFriends(1);
        open();
        // A stored pinyin stays when the name is changed.
        click("cmdEdit");
        QCOMPARE(state(), QStringLiteral("editing"));
        // typeText appends here, so the name becomes 人1甲, while the stored pinyin ren1 is kept.
        typeText(field(1), QStringLiteral("甲"));
        QCOMPARE(spell()->text(), QStringLiteral("ren1"));
        click("cmdSave");

        click("cmdAdd");
        typeText(field(1), QStringLiteral("曾"));
        QCOMPARE(spell()->text(), QStringLiteral("zeng"));
        typeText(field(1), QStringLiteral("小贤"));
        QCOMPARE(spell()->text(), QStringLiteral("zengxiaoxian"));
        // Once the pinyin is typed over as xx, adding 二 to the name no longer changes it; the
        // saved rows show both cases.
        retype(spell(), QStringLiteral("xx"));
        typeText(field(1), QStringLiteral("二"));
        QCOMPARE(spell()->text(), QStringLiteral("xx"));
        click("cmdSave");
        QCOMPARE(m_db->rows("SELECT Name, QueCode FROM Friend"), QStringList({"人1甲|ren1", "曾小贤二|xx"}));
    }

    // 清空 empties the other boxes but keeps number, pinyin, sex and mailing choice; the columns
    // seeded through UPDATE are then saved as NULL.
    void clearKeepsNumberPinyinSexAndMailingChoice()
    {
        addFriends(1);
        m_db->exec("UPDATE Friend SET Unit = '某厂', Other = '备注', PostCode = '200001'");
        open();
        click("cmdEdit");
        click("cmdClear");
        QCOMPARE(field(0)->text(), QStringLiteral("1"));
        QCOMPARE(spell()->text(), QStringLiteral("ren1"));
        QCOMPARE(child<QComboBox>("cboSex")->currentText(), QStringLiteral("男"));
        QCOMPARE(child<QComboBox>("cboComAddr")->currentText(), QStringLiteral("住址"));
        // A sample of the emptied box indices; QVERIFY2 reports which index still had text.
        for (int i : {1, 3, 4, 5, 7, 10, 13, 18})
            QVERIFY2(field(i)->text().isEmpty(), qPrintable(QString::number(i)));
        click("cmdSave");
        QCOMPARE(m_db->rows("SELECT No, Name, Birthday, Unit, Other, PostCode, QueCode, Sex, ComAddr FROM Friend"),
                 QStringList({"1|NULL|NULL|NULL|NULL|NULL|ren1|男|住址"}));
    }

    // The aid lists write into their target boxes only on activation: the province goes to
    // field(4) (Nation) and the relation to field(12) (Relation).
    void inputAidListsFillTheirBoxes()
    {
        addFriends(1);
        open();
        click("cmdEdit");
        auto* province = child<QComboBox>("cboNa");
        auto* relation = child<QComboBox>("cboRe");
        // Typing into the province list changes only the list's own text.
        province->setFocus();
        // The province list is editable, but typing "xyz" into it leaves field(4) at the seeded
        // 上海.
        province->lineEdit()->selectAll();
        typeText(province->lineEdit(), QStringLiteral("xyz"));
        QCOMPARE(field(4)->text(), QStringLiteral("上海"));
        // setCurrentIndex does not emit activated, so the signal is emitted by hand to stand for a
        // user's pick; index 8 of the province list is 内蒙古.
        province->setCurrentIndex(8);
        emit province->activated(8);
        QCOMPARE(field(4)->text(), QStringLiteral("内蒙古"));
        // Every key typed into the relation list is discarded.
        relation->setFocus();
        typeText(relation->lineEdit(), QStringLiteral("ab"));
        QCOMPARE(relation->currentText(), QStringLiteral("辅助输入"));
        // Index 3 of the relation list is 商业伙伴.
        relation->setCurrentIndex(3);
        emit relation->activated(3);
        QCOMPARE(field(12)->text(), QStringLiteral("商业伙伴"));
        click("cmdSave");
        QCOMPARE(m_db->rows("SELECT Nation, Relation FROM Friend"), QStringList({"内蒙古|商业伙伴"}));
        QCOMPARE(m_boxes->shown().size(), 0);
    }

    // Rows give the box index, the keys typed, the text expected afterwards and the message
    // expected; an empty message means no box at all. In the number row the box is not cleared
    // first, so with "12a" refused key by key the seeded "1" stays.
    void keyFiltersPerBox_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("message");
        QTest::newRow("number: every key discarded silently") << 0 << "12a"
                                                              << "1"
                                                              << "";
        QTest::newRow("birthday: digits and hyphens") << 3 << "2003-1-5"
                                                      << "2003-1-5"
                                                      << "";
        QTest::newRow("birthday: a dot refused") << 3 << "2003.1"
                                                 << "20031" << kDateChars;
        QTest::newRow("post code: a letter refused") << 7 << "2000a1"
                                                     << "20001" << kDigits;
        QTest::newRow("post code: no decimal point") << 7 << "1.2"
                                                     << "12" << kDigits;
        QTest::newRow("identity card: a letter refused") << 11 << "11010x"
                                                         << "11010" << kDigits;
        QTest::newRow("home telephone: area code in parentheses") << 8 << "(010)6234-5678"
                                                                  << "(010)6234-5678"
                                                                  << "";
        QTest::newRow("pager: semicolons and commas") << 9 << "126;127,128"
                                                      << "126;127,128"
                                                      << "";
        QTest::newRow("mobile: a blank refused") << 10 << "139 1"
                                                 << "1391" << kDigits;
        QTest::newRow("fax: a letter refused") << 16 << "021x"
                                               << "021" << kDigits;
        QTest::newRow("work telephone: a plus refused") << 18 << "+86"
                                                        << "86" << kDigits;
        QTest::newRow("remark: anything") << 13 << "a.b-c"
                                          << "a.b-c"
                                          << "";
        QTest::newRow("e-mail: anything") << 14 << "a@b.cn"
                                          << "a@b.cn"
                                          << "";
    }
    // Types one character at a time so the focus can be checked after each key that raised a box.
    void keyFiltersPerBox()
    {
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(QString, result);
        QFETCH(QString, message);
        addFriends(1);
        m_db->exec("UPDATE Friend SET Birthday = NULL, Mobile = NULL, OfficeTele = NULL");
        open();
        click("cmdEdit");
        QLineEdit* target = field(box);
        // Box 0 keeps its stored number, because clearing it would leave nothing for the expected
        // "1".
        if (box != 0)
            target->clear();
        target->setFocus();
        for (const QChar c : typed) {
            typeText(target, QString(c));
            if (!m_boxes->shown().isEmpty()) {
                // The refusing boxes keep the focus, except the birthday, which only refuses.
                QCOMPARE(QApplication::focusWidget(), target);
            }
        }
        QCOMPARE(target->text(), result);
        // Each refusing row has exactly one refused key, such as the a in "2000a1", so exactly one
        // box is expected.
        if (message.isEmpty()) {
            QCOMPARE(m_boxes->shown().size(), 0);
        } else {
            QCOMPARE(m_boxes->shown().size(), 1);
            QB_COMPARE_BOX(m_boxes->shown().at(0), message, "提示信息", MsgButtons::Ok, MsgIcon::Information);
        }
    }

    // Rows give the text left in the birthday box and whether tabbing out of it raises the range
    // message; an empty box, 30 February and month 13 complain, while short and full forms pass.
    void birthdayCheckedOnLeaving_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("complains");
        QTest::newRow("empty") << "" << true;
        QTest::newRow("30 February") << "2003-02-30" << true;
        QTest::newRow("month 13") << "2003-13-01" << true;
        QTest::newRow("short month and day") << "2003-1-5" << false;
        QTest::newRow("full form") << "2003-01-05" << false;
    }
    void birthdayCheckedOnLeaving()
    {
        QFETCH(QString, typed);
        QFETCH(bool, complains);
        addFriends(1);
        open();
        click("cmdEdit");
        retype(field(3), typed);
        // Retyping an empty string sends no keys, so the seeded birthday would remain; clearing
        // leaves the box truly empty.
        if (typed.isEmpty())
            field(3)->clear();
        // Tab moves the focus off the box, which is what triggers the check.
        QTest::keyClick(field(3), Qt::Key_Tab);
        QCOMPARE(m_boxes->shown().size(), complains ? 1 : 0);
        if (complains)
            QB_COMPARE_BOX(m_boxes->shown().at(0), kDateCheck, "提示信息", MsgButtons::Ok, MsgIcon::Information);
        // The focus is let go either way.
        QVERIFY(QApplication::focusWidget() != field(3));
        // The text is left as typed, whether or not it complained.
        QCOMPARE(field(3)->text(), typed);
    }

    // A birthday that passes the key filter but is no real date stops the save with one box: the
    // window stays editing, the focus goes back to the birthday box and the stored row is
    // unchanged.
    void saveNamesABirthdayTheFileRefusesAndKeepsIt()
    {
        addFriends(1);
        open();
        click("cmdEdit");
        retype(field(1), QStringLiteral("新名"));
        retype(field(3), QStringLiteral("2003-02-30"));
        click("cmdSave");
        QCOMPARE(m_boxes->shown().size(), 1);
        QB_COMPARE_BOX(m_boxes->shown().at(0),
                       "“出生日期”栏中的“2003-02-30”不是正确的日期,请以'年-月-日'的格式输入,形如:2003-01-05."
                       "\n\n\r本记录尚未保存.",
                       "提示信息", MsgButtons::Ok, MsgIcon::Information);
        QCOMPARE(state(), QStringLiteral("editing"));
        QCOMPARE(field(3)->text(), QStringLiteral("2003-02-30"));
        QCOMPARE(QApplication::focusWidget(), field(3));
        QCOMPARE(m_db->rows("SELECT Name, Birthday FROM Friend"), QStringList({"人1|1970-01-01"}));

        // The short form 2003-2-28 is accepted and stored zero-padded as 2003-02-28, together with
        // the name changed earlier.
        retype(field(3), QStringLiteral("2003-2-28"));
        click("cmdSave");
        QCOMPARE(state(), QStringLiteral("browsing"));
        QCOMPARE(m_db->rows("SELECT Name, Birthday FROM Friend"), QStringList({"新名|2003-02-28"}));
    }

    // With no rows, 编辑 explains itself in an information box and the window stays browsing.
    void editAndSaveWithNoRowSayWhy()
    {
        open();
        click("cmdEdit");
        QCOMPARE(state(), QStringLiteral("browsing"));
        QCOMPARE(m_boxes->shown().size(), 1);
        QB_COMPARE_BOX(m_boxes->shown().at(0), "当前没有可编辑的记录,请先选定一条记录或按“增加”.", "提示信息",
                       MsgButtons::Ok, MsgIcon::Information);
    }

    // Rows give the 0-based start row, the text answered in the input box, and the caption and
    // name expected. Starting at row 3 and asking "zhang" still lands on record 2, so the search
    // runs from the top. "ww" matches 王五, whose pinyin column is NULL. "3456" matches
    // (010)1234-5678 across its hyphen. "SAN@EXAMPLE" matches regardless of case.
    void findStandsOnTheFirstMatchFromTheTop_data()
    {
        QTest::addColumn<int>("startAt");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("name");
        QTest::newRow("from the first row") << 0 << "zhang"
                                            << "记录：2"
                                            << "张三";
        QTest::newRow("from behind the match") << 3 << "zhang"
                                               << "记录：2"
                                               << "张三";
        QTest::newRow("anywhere in the pinyin") << 0 << "feng"
                                                << "记录：4"
                                                << "张三丰";
        QTest::newRow("the name") << 0 << "王五"
                                  << "记录：3"
                                  << "王五";
        QTest::newRow("initials") << 0 << "zsf"
                                  << "记录：4"
                                  << "张三丰";
        QTest::newRow("initials without a pinyin kept") << 0 << "ww"
                                                        << "记录：3"
                                                        << "王五";
        QTest::newRow("digits inside a number") << 0 << "3456"
                                                << "记录：3"
                                                << "王五";
        QTest::newRow("e-mail") << 0 << "SAN@EXAMPLE"
                                << "记录：2"
                                << "张三";
        QTest::newRow("empty answer: the first row") << 3 << ""
                                                     << "记录：1"
                                                     << "李四";
    }
    void findStandsOnTheFirstMatchFromTheTop()
    {
        QFETCH(int, startAt);
        QFETCH(QString, answer);
        QFETCH(QString, caption);
        QFETCH(QString, name);
        m_db->exec("INSERT INTO Friend (No, Name, QueCode, Email, Mobile) VALUES (1, '李四', 'lisi', NULL, NULL), "
                   "(2, '张三', 'zhangsan', 'san@example.cn', NULL), (3, '王五', NULL, NULL, '(010)1234-5678'), "
                   "(4, '张三丰', 'zhangsanfeng', NULL, NULL)");
        open();
        // move takes a 0-based position in the recordset.
        control()->recordset()->move(startAt);
        // The same answer is given twice; both finds must land on the same row, because each
        // starts again from the top.
        for (int repeat = 0; repeat < 2; ++repeat) {
            m_boxes->answerInput(answer);
            click("cmdFind");
            QCOMPARE(this->caption(), caption);
            QCOMPARE(field(1)->text(), name);
        }
        // One input box per find is recorded, titled 查询.
        QCOMPARE(m_boxes->shown().size(), 2);
        QCOMPARE(m_boxes->shown().at(0).request.text,
                 QStringLiteral("请输入要查找的姓名、拼音、拼音首字母、电话号码或电子邮件地址:"));
        QCOMPARE(m_boxes->shown().at(0).request.title, QStringLiteral("查询"));
        QVERIFY(m_boxes->shown().at(0).input);
    }

    // The birthday is shown in the lunar calendar too, and may be kept by it.
    void lunarBirthday()
    {
        // The stored calendar choice shows in cboBirthCal, and the lunar label is computed from
        // the birthday.
        m_db->exec("INSERT INTO Friend (No, Name, Birthday, BirthCal) VALUES (1, '孙八', '1990-10-03', '农历')");
        open();
        QCOMPARE(child<QLabel>("lblLunar")->text(), QStringLiteral("农历八月十五"));
        QCOMPARE(child<QComboBox>("cboBirthCal")->currentText(), QStringLiteral("农历"));
        click("cmdEdit");
        // Index 0 of cboBirthCal is stored as 公历.
        child<QComboBox>("cboBirthCal")->setCurrentIndex(0);
        click("cmdSave");
        QCOMPARE(m_db->rows("SELECT BirthCal FROM Friend"), QStringList{"公历"});
    }

    // Nothing found is said, and the friend shown stays; 下一个 goes on to the next match.
    void findSaysWhenNothingMatchesAndGoesOn()
    {
        m_db->exec("INSERT INTO Friend (No, Name, QueCode) VALUES (1, '张三', 'zhangsan'), (2, '李四', 'lisi'), "
                   "(3, '张三丰', 'zhangsanfeng')");
        open();
        // Starts on 李四, which must still be shown after the failed find.
        control()->recordset()->move(1);
        // The apostrophe in "o'b" is searched for and quoted back in the not-found message
        // unchanged; the Ok answer closes that message.
        m_boxes->answerInput(QStringLiteral("o'b"));
        m_boxes->answer(MsgAnswer::Ok);
        click("cmdFind");
        QCOMPARE(m_boxes->texts().last(), QStringLiteral("没有找到“o'b”."));
        QCOMPARE(field(1)->text(), QStringLiteral("李四"));
        QVERIFY(!child("cmdFindNext")->isEnabled());

        // "zs" matches the initials of both 张三 (record 1) and 张三丰 (record 3): the find shows the
        // first, 下一个 steps to the second and is then disabled, since no later match is left.
        m_boxes->answerInput(QStringLiteral("zs"));
        click("cmdFind");
        QCOMPARE(field(1)->text(), QStringLiteral("张三"));
        QCOMPARE(child<QPushButton>("cmdFindNext")->text(), QStringLiteral("下一个(&N)"));
        QVERIFY(child("cmdFindNext")->isEnabled());
        click("cmdFindNext");
        QCOMPARE(field(1)->text(), QStringLiteral("张三丰"));
        QCOMPARE(caption(), QStringLiteral("记录：3"));
        QVERIFY(!child("cmdFindNext")->isEnabled());
    }

    // Rows give the 0-based row to delete, the rows left, and the caption and name shown
    // afterwards. Deleting row 1 of 4 renumbers the later rows and shows the new record 2, 人3.
    // Deleting the last row shows the new last row, record 3.
    void deleteRenumbersAndFindsTheLastRow_data()
    {
        QTest::addColumn<int>("row"); // 0-based; -1 past the end
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("name");
        QTest::newRow("row 2 of 4") << 1 << QStringList({"1|人1", "2|人3", "3|人4"}) << "记录：2"
                                    << "人3";
        QTest::newRow("the last row") << 3 << QStringList({"1|人1", "2|人2", "3|人3"}) << "记录：3"
                                      << "人3";
    }
    void deleteRenumbersAndFindsTheLastRow()
    {
        QFETCH(int, row);
        QFETCH(QStringList, left);
        QFETCH(QString, caption);
        QFETCH(QString, name);
        addFriends(4);
        open();
        control()->recordset()->move(row);
        // The Yes is queued before the click so that it answers the confirmation box that 删除
        // raises.
        m_boxes->answer(MsgAnswer::Yes);
        click("cmdDelete");
        QB_COMPARE_BOX(m_boxes->shown().at(0), "是否一定要删除? ", "确认", MsgButtons::YesNo, MsgIcon::Question);
        QCOMPARE(numbersAndNames(), left);
        QCOMPARE(this->caption(), caption);
        QCOMPARE(field(1)->text(), name);
    }

    // Past the end, 删除 deletes nothing, raises one stop box and then shows the last row, record 3.
    void deletePastTheEndShowsTheMessageThenTheLastRow()
    {
        addFriends(3);
        open();
        QTest::mouseClick(childOf<QToolButton>(control(), "navLast"), Qt::LeftButton);
        QTest::mouseClick(childOf<QToolButton>(control(), "navNext"), Qt::LeftButton);
        QCOMPARE(caption(), QStringLiteral("记录末"));
        click("cmdDelete");
        QCOMPARE(m_boxes->shown().size(), 1);
        QB_COMPARE_BOX(m_boxes->shown().at(0), "记录指针已到文件尾,请先\n\n\r选定一条记录再删除之.", "操作误",
                       MsgButtons::Ok, MsgIcon::Stop);
        QCOMPARE(numbersAndNames().size(), 3);
        QCOMPARE(caption(), QStringLiteral("记录：3"));
        QCOMPARE(field(1)->text(), QStringLiteral("人3"));
    }

    void exportWritesEveryFriend()
    {
        addFriends(2);
        open();
        // The local FakePlatform answers the save dialog with saveAnswer and records the file
        // names it was offered in saveRequests.
        FakePlatform desktop;
        desktop.saveAnswer = m_db->folder() + "/friends.vcf";
        click("cmdExport");
        QCOMPARE(desktop.saveRequests, QStringList({"通讯录.vcf"}));
        QCOMPARE(m_boxes->shown().size(), 1);
        QB_COMPARE_BOX(m_boxes->shown().at(0), "已将2位朋友的名片存入“friends.vcf”.", "提示信息", MsgButtons::Ok,
                       MsgIcon::Information);
        QFile file(desktop.saveAnswer);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Reading the file back with VCard::read checks the export itself; card 1 is the second
        // friend.
        const VCard::ReadResult back = VCard::read(file.readAll());
        QCOMPARE(back.cards.size(), 2);
        QCOMPARE(back.cards.at(1).name, QStringLiteral("人2"));
        QCOMPARE(back.cards.at(1).officeTele, QStringLiteral("021-60002"));
    }

    // Imported friends get the pinyin of their names; the same file again finds the same people
    // and skips them, or fills their empty fields, as the user says.
    void importKnowsThePeopleItHas()
    {
        // The temporary directory removes phone.vcf when the test ends.
        QTemporaryDir dir;
        const QString path = dir.filePath("phone.vcf");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:张三\r\nTEL;TYPE=CELL:+86 139 0000 1111\r\n"
                       "EMAIL:zs@example.cn\r\nEND:VCARD\r\n");
        }
        open();
        FakePlatform desktop;
        desktop.openAnswer = path;
        m_boxes->answer(MsgAnswer::Ok);
        click("cmdImport");
        // "+86 139 0000 1111" is stored as 13900001111 and the pinyin is derived from the name;
        // Title stays NULL because the card has none.
        QCOMPARE(m_db->rows("SELECT Name, QueCode, Mobile, Email, Title FROM Friend"),
                 QStringList{"张三|zhangsan|13900001111|zs@example.cn|NULL"});

        // Again, with a title added: first skipped, then used to fill the empty field.
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:张三\r\nTEL;TYPE=CELL:13900001111\r\nTITLE:工程师\r\n"
                       "EMAIL:other@example.cn\r\nEND:VCARD\r\n");
        }
        // Clearing m_boxes restarts the recorded boxes, so the indices below count from this
        // import.
        m_boxes->clear();
        m_boxes->answer(MsgAnswer::Yes); // skip
        m_boxes->answer(MsgAnswer::Ok);
        click("cmdImport");
        // The second card has the same name and a matching phone, so it counts as a known friend:
        // box 0 asks whether to skip and box 1 reports the result.
        QCOMPARE(m_boxes->shown().at(0).request.text,
                 QStringLiteral("有1张名片与通讯录中已有的朋友相同(姓名相同,且有相同的电话号码或电子邮件地址).\n\n\r"
                                "跳过这些名片吗?"));
        QCOMPARE(m_boxes->shown().at(1).request.text,
                 QStringLiteral("“phone.vcf”中没有新的名片导入.\n\n\r有1张名片与已有的朋友相同,已跳过."));
        QCOMPARE(m_db->scalar("SELECT count(*) FROM Friend").toInt(), 1);

        m_boxes->clear();
        // No to skipping, then Yes to filling: the report is box 2, Title is filled, and Email
        // keeps its existing value because it was not empty.
        m_boxes->answer(MsgAnswer::No);  // do not skip
        m_boxes->answer(MsgAnswer::Yes); // fill the empty fields
        m_boxes->answer(MsgAnswer::Ok);
        click("cmdImport");
        QCOMPARE(m_boxes->shown().at(2).request.text,
                 QStringLiteral(
                     "“phone.vcf”中没有新的名片导入.\n\n\r有1张名片与已有的朋友相同,补充了其中1位朋友的空白栏目."));
        QCOMPARE(m_db->rows("SELECT Name, Mobile, Email, Title FROM Friend"),
                 QStringList{"张三|13900001111|zs@example.cn|工程师"});
    }

    // Imports a prepared card file into a table with two rows: the old rows stay as they were, the
    // four new friends get numbers 3 to 6, and one summary box lists what was skipped or cut.
    void importAppendsAndReportsOnce()
    {
        addFriends(2);
        const QStringList before = m_db->rows("SELECT * FROM Friend");
        open();
        FakePlatform desktop;
        desktop.openAnswer = QStringLiteral(QB_PERSONAL_TESTDATA "/other-program.vcf");
        click("cmdImport");
        QCOMPARE(desktop.openRequests, QStringList({"导入名片"}));
        QCOMPARE(m_boxes->shown().size(), 1);
        QB_COMPARE_BOX(m_boxes->shown().at(0),
                       "已从“other-program.vcf”导入4张名片.\n\n\r有3张名片无法读取,未导入.\n\n\r"
                       "有2张名片中多余的电话、电子邮件地址或没有年份的生日未导入.\n\n\r"
                       "以下名片的内容超出栏目长度,已截短:Anna Müller(姓名).",
                       "提示信息", MsgButtons::Ok, MsgIcon::Exclamation);
        QCOMPARE(m_db->rows("SELECT * FROM Friend").mid(0, 2), before);
        // "Anna Müller" is stored cut to 8 characters, as the summary said.
        QCOMPARE(numbersAndNames(), QStringList({"1|人1", "2|人2", "3|李四", "4|欧阳娜娜", "5|张三", "6|Anna Mül"}));
        // After the import the navigator stands on the first imported friend, record 3, in
        // browsing state.
        QCOMPARE(caption(), QStringLiteral("记录：3"));
        QCOMPARE(field(1)->text(), QStringLiteral("李四"));
        QCOMPARE(state(), QStringLiteral("browsing"));
    }

    // Without an openAnswer the dialog is cancelled and nothing is shown; a path to a file that
    // does not exist gives a stop box, and the rows stay unchanged in both cases.
    void importCancelledOrUnreadableChangesNothing()
    {
        addFriends(1);
        open();
        FakePlatform desktop;
        click("cmdImport");
        QCOMPARE(m_boxes->shown().size(), 0);
        desktop.openAnswer = m_db->folder() + "/missing.vcf";
        click("cmdImport");
        QB_COMPARE_BOX(m_boxes->shown().at(0), "名片文件“missing.vcf”未能读取,请检查后再试!", "提示信息",
                       MsgButtons::Ok, MsgIcon::Stop);
        QCOMPARE(numbersAndNames(), QStringList({"1|人1"}));
    }

    // Answers are carried as int, because the data columns hold int rather than MsgAnswer. Cancel
    // keeps the window and stores nothing; No closes and drops the entry; Yes saves 王五 as record 2
    // and closes.
    void closingWhileWritingAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("cancel: stays, nothing stored") << int(MsgAnswer::Cancel) << false << QStringList({"1|人1"});
        QTest::newRow("no: the new entry is dropped") << int(MsgAnswer::No) << true << QStringList({"1|人1"});
        QTest::newRow("yes: saved, then closed") << int(MsgAnswer::Yes) << true << QStringList({"1|人1", "2|王五"});
    }
    void closingWhileWritingAsks()
    {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(QStringList, stored);
        addFriends(1);
        open();
        click("cmdAdd");
        typeText(field(1), QStringLiteral("王五"));
        // Escape throws nothing away.
        QTest::keyClick(m_window, Qt::Key_Escape);
        QVERIFY(m_window->isVisible());
        // The answer is queued before close() so that it answers the YesNoCancel question the
        // close raises.
        m_boxes->answer(MsgAnswer(answer));
        m_window->close();
        QCOMPARE(m_boxes->shown().size(), 1);
        QCOMPARE(m_boxes->shown().at(0).request.title, QStringLiteral("询问信息"));
        QCOMPARE(int(m_boxes->shown().at(0).request.buttons), int(MsgButtons::YesNoCancel));
        QCOMPARE(m_window->isVisible(), !closed);
        QCOMPARE(numbersAndNames(), stored);
    }

    // Answering Yes tries a save, whose date check raises a second box; the close is then refused
    // and the stored birthday stays 1970-01-01.
    void closingWithABirthdayTheFileRefusesKeepsTheWindow()
    {
        addFriends(1);
        open();
        click("cmdEdit");
        retype(field(3), QStringLiteral("1970-02-30"));
        m_boxes->answer(MsgAnswer::Yes);
        m_window->close();
        QCOMPARE(m_boxes->shown().size(), 2);
        QVERIFY(m_boxes->shown().at(1).request.text.startsWith("“出生日期”栏中的“1970-02-30”不是正确的日期"));
        QVERIFY(m_window->isVisible());
        QCOMPARE(field(3)->text(), QStringLiteral("1970-02-30"));
        QCOMPARE(m_db->rows("SELECT Birthday FROM Friend"), QStringList({"1970-01-01"}));
    }

    // Entering edit mode without changing anything lets the window close with no question.
    void closingUnchangedOrBrowsingDoesNotAsk()
    {
        addFriends(1);
        open();
        click("cmdEdit");
        m_window->close();
        QVERIFY(!m_window->isVisible());
        QCOMPARE(m_boxes->shown().size(), 0);
    }

    // Typing while browsing reaches no box, so no way of closing has anything to store.
    void closingWhileBrowsingStoresNothing_data()
    {
        QTest::addColumn<QString>("way");
        for (const char* way : {"Escape", "Close", "frame"})
            QTest::newRow(way) << QString::fromLatin1(way);
    }
    void closingWhileBrowsingStoresNothing()
    {
        QFETCH(QString, way);
        addFriends(1);
        open();
        spell()->setFocus();
        // The pinyin box is disabled while browsing, so the keys change nothing and every way of
        // closing has nothing to save.
        QTest::keyClicks(spell(), "wangwu");
        QCOMPARE(spell()->text(), QStringLiteral("ren1"));
        if (way == "Escape")
            QTest::keyClick(m_window, Qt::Key_Escape);
        else if (way == "Close")
            click("cmdClose");
        else
            m_window->close();
        QVERIFY(!m_window->isVisible());
        QCOMPARE(m_db->rows("SELECT QueCode FROM Friend"), QStringList({"ren1"}));
        QCOMPARE(m_boxes->shown().size(), 0);
    }

    // A delete ends the entry it took away: the window is browsing, with 增加 and 关闭.
    void deleteWhileAddingEndsTheEntry()
    {
        addFriends(2);
        open();
        click("cmdAdd");
        retype(field(1), QStringLiteral("王五"));
        QCOMPARE(state(), QStringLiteral("adding"));
        // Yes confirms the delete; the new entry 王五 is never stored, and the window shows the last
        // row, 人2.
        m_boxes->answer(MsgAnswer::Yes);
        click("cmdDelete");
        QCOMPARE(state(), QStringLiteral("browsing"));
        QCOMPARE(numbersAndNames(), (QStringList{"1|人1", "2|人2"}));
        QCOMPARE(field(1)->text(), QStringLiteral("人2"));
    }

    // A find while adding stores the entry and browses; one that finds nothing leaves no 保存
    // that has nowhere to save to.
    void findWhileAddingEndsTheEntry()
    {
        addFriends(1);
        open();
        click("cmdAdd");
        retype(field(1), QStringLiteral("王五"));
        // "nobody" matches nothing, yet the entry 王五 is stored as record 2 and 保存 ends disabled.
        m_boxes->answerInput(QStringLiteral("nobody"));
        click("cmdFind");
        QCOMPARE(state(), QStringLiteral("browsing"));
        QVERIFY(!child("cmdSave")->isEnabled());
        QCOMPARE(numbersAndNames(), (QStringList{"1|人1", "2|王五"}));
    }

    // 导出 and 导入 are disabled while an entry is being added and come back after 保存.
    void transferWaitsWhileAnEntryIsWritten()
    {
        open();
        click("cmdAdd");
        QVERIFY(!child("cmdExport")->isEnabled());
        QVERIFY(!child("cmdImport")->isEnabled());
        click("cmdSave");
        QVERIFY(child("cmdExport")->isEnabled());
        QVERIFY(child("cmdImport")->isEnabled());
    }

    // The list window puts three grids on three tabs and binds all of them to one Adodc; row 1 is
    // the second friend, so birthday column 4 shows 1970-01-02 and the values seeded through
    // UPDATE appear in the contact and work grids.
    void listShowsThreeGridsOnOneControl()
    {
        addFriends(2);
        m_db->exec("UPDATE Friend SET Unit = '某厂', Title = '技师', Email = 'a@b.cn' WHERE No = 2");
        // The list window is owned by unique_ptr and destroyed when the test ends, since it is not
        // the fixture's m_window.
        std::unique_ptr<frmFriList> list(new frmFriList);
        QVERIFY(showActive(list.get()));
        QCOMPARE(list->windowTitle(), QStringLiteral("通讯录列表"));
        auto* tabs = childOf<QTabWidget>(list.get(), "SSTab");
        QCOMPARE(tabs->count(), 3);
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(QStringList({tabs->tabText(0), tabs->tabText(1), tabs->tabText(2)}),
                 QStringList({"基本信息", "通讯方式", "工作信息"}));
        auto* adodc = childOf<DataControl>(list.get(), "Adodc");
        QCOMPARE(adodc->recordSource(), QStringLiteral("Friend"));
        auto* basic = childOf<DataGrid>(list.get(), "dgFBasic");
        auto* contact = childOf<DataGrid>(list.get(), "dgFContact");
        auto* work = childOf<DataGrid>(list.get(), "dgFWork");
        for (DataGrid* grid : {basic, contact, work})
            QCOMPARE(grid->dataControl(), adodc);
        QCOMPARE(headersOf(basic), QStringList({"序号", "姓名", "拼音名", "性别", "出生日期", "籍贯", "关系", "住址",
                                                "身份证号", "QQ号", "其他信息"}));
        QCOMPARE(headersOf(contact),
                 QStringList({"姓名", "邮编", "宅电", "寻呼", "手提电话", "电子邮件地址", "传真", "通讯地址"}));
        QCOMPARE(headersOf(work), QStringList({"姓名", "工作单位", "职业", "工作电话", "单位地址"}));
        QCOMPARE(basic->cellText(1, 4), QStringLiteral("1970-01-02"));
        QCOMPARE(contact->cellText(1, 5), QStringLiteral("a@b.cn"));
        QCOMPARE(work->cellText(1, 1), QStringLiteral("某厂"));
        QCOMPARE(work->cellText(1, 2), QStringLiteral("技师"));
        QCOMPARE(adodc->caption(), QStringLiteral("记录：1"));
    }
};

// QTEST_MAIN provides main for this suite; the .moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_MAIN(TestFriend)
#include "tst_friend.moc"
