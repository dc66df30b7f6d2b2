/*
 * Drives the diary window frmDiary through Qt Test against a Diary table. Each test seeds rows
 * through m_db, opens the window and clicks buttons by object name. Answers to message boxes are
 * queued in m_boxes before the click that raises them. The test then checks which boxes appeared,
 * the stored rows, the Adodc1 caption and the enable state of the controls. The helpers shown()
 * and diaryRows() both give fields joined by '|', so a window's display and a stored row compare
 * as one string. state() reduces the enable flags to a single word naming the mode.
 */
#include "CloseGuard.h"
#include "DataControl.h"
#include "DataGrid.h"
#include "EntryCheck.h"
#include "PersonalWindows.h"
#include "RecordSet.h"
#include "TestSupport.h"
#include "WindowFixture.h"
#include "WindowHost.h"
#include "frmDiary.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

namespace {
// Message texts are compared verbatim, including the "\n\n\r" breaks. kSaveQuestion is the Save
// confirmation, kMismatch the failure after a refused or impossible write, kEmptyDate the stop box
// for a blank date, and kFindPrompt the text of Find's input box.
const QString kSaveQuestion = QStringLiteral("确信要保存? 若要保存,\n\n\r请在保存数据以前\n\n\r确认数据无误.");
const QString kMismatch = QStringLiteral("数据类型不匹配!或无日记内容.");
const QString kEmptyDate = QStringLiteral("日期不能为空,且需符合日期输入格式!");
const QString kFindPrompt = QStringLiteral("请输入日期形如('2001-02-21'):");
// These controls must all share txtDate's enabled flag in every mode; state() reports the first
// one that does not.
const QStringList kEditControls{"txtDate", "cboWeek", "txtWeather", "txtMainThing", "cboInput", "cmdCancel"};

} // namespace

// As a QObject with private slots, each slot runs as a Qt Test function; a slot with a matching
// _data slot runs once per data row.
class TestDiary : public QObject, public WindowFixture<frmDiary> {
    Q_OBJECT

    void addEntry(const QString& date, const QVariant& weekday, const QVariant& weather, const QString& mention,
                  const QString& mainThing = QString())
    {
        // Values bind in column order. showRecordEdgeCases passes an empty QVariant to leave a
        // weekday or weather without a value. MainThing defaults to an empty string.
        m_db->exec("INSERT INTO Diary (Date, Weekday, Weather, Mention, MainThing) VALUES (?, ?, ?, ?, ?)",
                   {date, weekday, weather, mention, mainThing});
    }
    // The three entries are inserted in date order, so record 1 is the 20th and grid rows 0 to 2
    // follow the same order; many expectations rely on it.
    void addThree()
    {
        addEntry("2001-02-20", "星期二", "晴", "第一篇", "甲");
        addEntry("2001-02-21", "星期三", "雨", "第二篇", "乙");
        addEntry("2001-02-22", "星期四", "阴", "第三篇", "丙");
    }
    // There is no ORDER BY, so the rows come in insertion order. Fields follow the same order as
    // shown(), so a stored row compares directly with the boxes.
    QStringList diaryRows() { return m_db->rows("SELECT Date, Weekday, Weather, Mention, MainThing FROM Diary"); }
    void open()
    {
        // The window is created only after seeding, so it loads the rows as they stand at that
        // moment.
        m_window = new frmDiary;
        m_window->show();
        // Waits for activation so that focus checks and key clicks reach this window.
        QVERIFY(QTest::qWaitForWindowActive(m_window));
    }
    // The caption reports the position, for example "记录：2" on the second record, "无记录" on an empty
    // table and "记录末" past the last record.
    QString caption() { return child<DataControl>("Adodc1")->caption(); }
    QString shown()
    {
        // Field order is date, weekday text, weather, the plain text of rtbDiary, and main thing.
        // On an empty table this gives "|星期一|||": empty fields and the combo's first item.
        return QStringList{child<QLineEdit>("txtDate")->text(), child<QComboBox>("cboWeek")->currentText(),
                           child<QLineEdit>("txtWeather")->text(), child<QTextEdit>("rtbDiary")->toPlainText(),
                           child<QLineEdit>("txtMainThing")->text()}
            .join(u'|');
    }
    // "browsing", "adding" or "editing", read from the enable states; fails on any mixture.
    QString state()
    {
        // txtDate decides the expected mode; every other control must agree with it. A "mixed:
        // name" result names the first control out of step, so a failing comparison shows which
        // one.
        const bool edit = child("txtDate")->isEnabled();
        for (const QString& name : kEditControls)
            if (child(name)->isEnabled() != edit)
                return QStringLiteral("mixed: ") + name;
        // rtbDiary is read-only while browsing, so its read-only flag must be the inverse of the
        // edit flag.
        if (child<QTextEdit>("rtbDiary")->isReadOnly() == edit)
            return QStringLiteral("mixed: rtbDiary");
        if (child("cmdSave")->isEnabled() != edit)
            return QStringLiteral("mixed: cmdSave");
        if (!edit)
            return child("cmdAdd")->isEnabled() && child("cmdExitDiary")->isEnabled() ? "browsing" : "mixed";
        // Add and close are both disabled while adding and both enabled while editing; any other
        // pairing is mixed.
        if (!child("cmdAdd")->isEnabled() && !child("cmdExitDiary")->isEnabled())
            return QStringLiteral("adding");
        return child("cmdAdd")->isEnabled() && child("cmdExitDiary")->isEnabled() ? "editing" : "mixed";
    }
    void doubleClickRow(int row)
    {
        // Switches to the list tab first so the grid is visible and the double click lands on a
        // shown viewport.
        child<QTabWidget>("SSTab")->setCurrentIndex(1);
        doubleClickCell(child<DataGrid>("dgDiary"), row);
    }

private slots:
    void init() { startWindowTest(); } // the clock stands on a Sunday
    void cleanup() { finishWindowTest(); }

    // Opened by the host as the menu does, and closed by its frame while writing: the question
    // comes, and throwing the entry away unloads the window with nothing stored.
    void hostUnloadsOnlyAfterTheQuestion()
    {
        registerPersonalWindows();
        // Opens the window through WindowHost in modal mode. qobject_cast yields null if the host
        // returned anything other than a frmDiary, and QVERIFY catches that.
        m_window = qobject_cast<frmDiary*>(WindowHost::instance().show("frmDiary", ShowMode::Modal));
        QVERIFY(m_window);
        QVERIFY(m_window->isModal());
        click("cmdAdd");
        child<QTextEdit>("rtbDiary")->setPlainText("今天");
        // Cancel to the close question must keep the window visible and still registered with the
        // host. No then discards the entry, and m_window is polled until it goes null once the
        // window is gone.
        m_boxes->answer(MsgAnswer::Cancel);
        m_window->close();
        QVERIFY(m_window && m_window->isVisible());
        QCOMPARE(WindowHost::instance().window("frmDiary"), m_window.data());
        m_boxes->answer(MsgAnswer::No);
        m_window->close();
        QTRY_VERIFY(!m_window);
        // The question appears once per close attempt, twice in all, and nothing reaches the
        // table.
        QCOMPARE(m_boxes->texts(), (QStringList{CloseGuard::questionText(), CloseGuard::questionText()}));
        QVERIFY(diaryRows().isEmpty());
    }

    // Checks the fixed layout: title, tabs, button captions with accelerators, label buddies and
    // combo items. It then checks that the first entry is current in browsing mode with no box
    // shown.
    void opensOnTheFirstEntry()
    {
        addThree();
        open();
        QCOMPARE(m_window->windowTitle(), QStringLiteral("记事本"));
        auto* tabs = child<QTabWidget>("SSTab");
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->tabText(0), QStringLiteral("记事或写日记"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("列  表"));
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(child<QLabel>("Label1")->text(), QStringLiteral("(形如:1959-09-01)"));
        // Each pair holds a const char* literal, so fromUtf8 turns it into a QString for the
        // comparison.
        for (const auto& [name, text] : {std::pair{"cmdAdd", "写(&Y)"},
                                         {"cmdEdit", "编辑(&E)"},
                                         {"cmdSave", "保存(&S)"},
                                         {"cmdCancel", "清空(&C)"},
                                         {"cmdDelete", "删除(&D)"},
                                         {"cmdFind", "查找(&F)"},
                                         {"cmdExitDiary", "关闭(&K)"}})
            QCOMPARE(child<QPushButton>(name)->text(), QString::fromUtf8(text));
        // Every box has its label beside it.
        QStringList labels = labelsWithBuddies(m_window);
        // Sorting both lists makes the comparison independent of the order labelsWithBuddies
        // returns. Each entry pairs a label's text with its buddy's object name.
        labels.sort();
        QStringList expected{"日期:txtDate", "星期:cboWeek", "天气:txtWeather", "内容:rtbDiary", "备注:txtMainThing"};
        expected.sort();
        QCOMPARE(labels, expected);

        auto* week = child<QComboBox>("cboWeek");
        QCOMPARE(itemsOf(week), (QStringList{"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期天"}));
        auto* input = child<QComboBox>("cboInput");
        QCOMPARE(itemsOf(input), (QStringList{"晴", "雨", "阴", "多云", "阴转多云", "晴转多云", "雾"}));
        // cboInput starts with no choice (index -1), so only its placeholder shows.
        QCOMPARE(input->currentIndex(), -1);
        QCOMPARE(input->placeholderText(), QStringLiteral("辅助输入"));

        QCOMPARE(caption(), QStringLiteral("记录：1"));
        QCOMPARE(child<DataControl>("Adodc1")->recordSource(), QStringLiteral("Diary"));
        QCOMPARE(shown(), QStringLiteral("2001-02-20|星期二|晴|第一篇|甲"));
        QCOMPARE(state(), QStringLiteral("browsing"));
        QVERIFY(m_boxes->shown().isEmpty());
    }

    void gridListsEveryEntry()
    {
        addThree();
        open();
        auto* grid = child<DataGrid>("dgDiary");
        // Headers are compared verbatim, including the leading blanks of the date header.
        QCOMPARE(headersOf(grid), (QStringList{"  日 期", "星期几", "天气", "内容", "备注"}));
        QCOMPARE(grid->model()->rowCount(), 3);
        QCOMPARE(grid->cellText(1, 0), QStringLiteral("2001-02-21"));
        QCOMPARE(grid->cellText(1, 1), QStringLiteral("星期三"));
        QCOMPARE(grid->cellText(2, 3), QStringLiteral("第三篇"));
        // A click on a row shows it in the boxes.
        child<QTabWidget>("SSTab")->setCurrentIndex(1);
        // Clicks the centre of row 2's first cell. The caption then moves to record 3, the grid
        // row index plus one.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(2, 0)).center());
        QCOMPARE(caption(), QStringLiteral("记录：3"));
        QCOMPARE(shown(), QStringLiteral("2001-02-22|星期四|阴|第三篇|丙"));
    }

    void emptyTable()
    {
        open();
        QCOMPARE(caption(), QStringLiteral("无记录"));
        QCOMPARE(shown(), QStringLiteral("|星期一|||"));
        click("cmdDelete"); // nothing to delete: no question
        QVERIFY(m_boxes->shown().isEmpty());
    }

    // "how" names a sequence of actions. The prefix add, edit or dblclick chooses the first step;
    // the suffix -save, -save-no or -clear chooses the second. "expected" is state() afterwards.
    void states_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("expected");
        QTest::newRow("opened") << ""
                                << "browsing";
        QTest::newRow("写") << "add"
                            << "adding";
        QTest::newRow("编辑") << "edit"
                              << "editing";
        QTest::newRow("double-click, Yes") << "dblclick-yes"
                                           << "editing";
        QTest::newRow("double-click, No") << "dblclick-no"
                                          << "browsing";
        QTest::newRow("写 then 保存") << "add-save"
                                      << "browsing";
        QTest::newRow("编辑 then 保存") << "edit-save"
                                        << "browsing";
        QTest::newRow("写 then 清空") << "add-clear"
                                      << "adding";
        QTest::newRow("编辑 then 保存 answered No") << "edit-save-no"
                                                    << "editing";
    }
    void states()
    {
        QFETCH(QString, how);
        QFETCH(QString, expected);
        addThree();
        open();
        // startsWith("add") also matches "add-save" and "add-clear". No "edit" row also matches
        // "dblclick".
        if (how.startsWith("add"))
            click("cmdAdd");
        if (how.startsWith("edit"))
            click("cmdEdit");
        if (how.startsWith("dblclick")) {
            // The answer is queued before the double click. Yes switches to tab 0 and No stays on
            // tab 1. Row 1 is the second entry, so the caption is record 2 either way.
            m_boxes->answer(how.endsWith("yes") ? MsgAnswer::Yes : MsgAnswer::No);
            doubleClickRow(1);
            QCOMPARE(m_boxes->shown().size(), 1);
            QB_COMPARE_BOX(m_boxes->shown().at(0), "是否要编辑当前记录?", "询问信息", MsgButtons::YesNo,
                           MsgIcon::Question);
            QCOMPARE(child<QTabWidget>("SSTab")->currentIndex(), how.endsWith("yes") ? 0 : 1);
            QCOMPARE(caption(), QStringLiteral("记录：2"));
        }
        // The suffix checks cannot overlap. "edit-save-no" ends in "-no", so it misses this branch
        // and takes only the next one.
        if (how.endsWith("-save")) {
            m_boxes->answer(MsgAnswer::Yes);
            click("cmdSave");
        }
        if (how.endsWith("-save-no")) {
            m_boxes->answer(MsgAnswer::No);
            click("cmdSave");
        }
        if (how.endsWith("-clear")) {
            m_boxes->answer(MsgAnswer::Yes);
            click("cmdCancel");
        }
        // In any writing or editing mode txtDate holds focus, and after a successful save focus
        // goes to cmdAdd. Rows that stay browsing without a save check no focus.
        QCOMPARE(state(), expected);
        if (expected != "browsing")
            QVERIFY(child("txtDate")->hasFocus());
        else if (how.endsWith("-save"))
            QVERIFY(child("cmdAdd")->hasFocus());
    }

    void addStartsTodaysEntry_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("empty table") << 0;
        QTest::newRow("three entries") << 3;
    }
    void addStartsTodaysEntry()
    {
        QFETCH(int, rows);
        if (rows)
            addThree();
        open();
        click("cmdAdd");
        // Today is a Sunday: the weekday is picked by the user, never worked out from the date.
        QCOMPARE(shown(), QStringLiteral("2003-01-05|星期一|||"));
        // The new record is placed after the last one. With 3 rows the caption and record count
        // become 4 while the table still holds 3. The date is the fixture's clock date, and the
        // weekday is the combo's first item.
        QCOMPARE(caption(), QStringLiteral("记录：%1").arg(rows + 1));
        QCOMPARE(Adodc1RecordCount(), rows + 1);
        QCOMPARE(diaryRows().size(), rows); // nothing stored before Save
        QVERIFY(m_boxes->shown().isEmpty());
    }

    void saveWritesTheNewEntry()
    {
        addThree();
        open();
        click("cmdAdd");
        // Index 6 is the last of the seven weekday items, which is the word the stored row shows.
        child<QComboBox>("cboWeek")->setCurrentIndex(6);
        typeText(child<QLineEdit>("txtWeather"), "晴");
        typeText(child<QTextEdit>("rtbDiary"), "今天去了公园。");
        // Return inside rtbDiary inserts a line break, which the stored Mention keeps as "\n". The
        // apostrophe in the next text checks that the text is stored as typed.
        QTest::keyClick(child<QTextEdit>("rtbDiary"), Qt::Key_Return);
        typeText(child<QTextEdit>("rtbDiary"), "O'Brien 也去了");
        typeText(child<QLineEdit>("txtMainThing"), "散步");
        m_boxes->answer(MsgAnswer::Yes);
        click("cmdSave");
        QCOMPARE(m_boxes->shown().size(), 1);
        QB_COMPARE_BOX(m_boxes->shown().at(0), kSaveQuestion, "确认", MsgButtons::YesNo, MsgIcon::Question);
        // The Save question's default button is the first one, Yes.
        QCOMPARE(int(m_boxes->shown().at(0).request.defaultButton), int(MsgDefault::First));
        QCOMPARE(diaryRows().size(), 4);
        QCOMPARE(diaryRows().last(), QStringLiteral("2003-01-05|星期天|晴|今天去了公园。\nO'Brien 也去了|散步"));
        QCOMPARE(state(), QStringLiteral("browsing"));
        // The new row appears in the grid as row index 3 right after saving.
        QCOMPARE(child<DataGrid>("dgDiary")->cellText(3, 1), QStringLiteral("星期天"));
    }

    void saveKeepsPlainText()
    {
        open();
        click("cmdAdd");
        // insertHtml puts formatted text in the box. Only the plain text "粗体和斜体" may be stored,
        // without tags.
        child<QTextEdit>("rtbDiary")->insertHtml("<b>粗体</b>和<i>斜体</i>");
        m_boxes->answer(MsgAnswer::Yes);
        click("cmdSave");
        QCOMPARE(m_db->scalar("SELECT Mention FROM Diary").toString(), QStringLiteral("粗体和斜体"));
    }

    void editChangesTheEntryInPlace()
    {
        addThree();
        open();
        // Moves to the second entry before Edit, so the update must touch only that row.
        child<DataControl>("Adodc1")->recordset()->moveNext();
        click("cmdEdit");
        auto* weather = child<QLineEdit>("txtWeather");
        weather->clear();
        typeText(weather, "多云");
        // The date is typed unpadded, and the stored row reads "2001-02-23", so the date is
        // normalised on save. The caption stays on record 2.
        child<QLineEdit>("txtDate")->setText("2001-2-23");
        m_boxes->answer(MsgAnswer::Yes);
        click("cmdSave");
        QCOMPARE(diaryRows(), (QStringList{"2001-02-20|星期二|晴|第一篇|甲", "2001-02-23|星期三|多云|第二篇|乙",
                                           "2001-02-22|星期四|阴|第三篇|丙"}));
        QCOMPARE(caption(), QStringLiteral("记录：2"));
    }

    void saveWithBlankDate_data()
    {
        QTest::addColumn<QString>("date");
        // Both an empty date and an all-blank date must count as blank.
        QTest::newRow("empty") << "";
        QTest::newRow("blanks") << "   ";
    }
    void saveWithBlankDate()
    {
        QFETCH(QString, date);
        open();
        click("cmdAdd");
        child<QLineEdit>("txtDate")->setText(date);
        // No answer is queued: the stop box comes before any Save question, so exactly one box
        // appears. The mode stays adding and focus returns to txtDate.
        click("cmdSave");
        QCOMPARE(m_boxes->shown().size(), 1);
        QB_COMPARE_BOX(m_boxes->shown().at(0), kEmptyDate, "云笺百事", MsgButtons::Ok, MsgIcon::Stop);
        QVERIFY(child("txtDate")->hasFocus());
        QCOMPARE(state(), QStringLiteral("adding"));
        QVERIFY(diaryRows().isEmpty());
    }

    void saveAnsweredNoChangesNothing()
    {
        addThree();
        open();
        click("cmdEdit");
        child<QLineEdit>("txtWeather")->setText("雾");
        // No to the Save question keeps the edit going. The typed weather stays in the box, and
        // the stored first row is unchanged.
        m_boxes->answer(MsgAnswer::No);
        click("cmdSave");
        QCOMPARE(diaryRows().at(0), QStringLiteral("2001-02-20|星期二|晴|第一篇|甲"));
        QCOMPARE(state(), QStringLiteral("editing"));
        QCOMPARE(child<QLineEdit>("txtWeather")->text(), QStringLiteral("雾"));
    }

    // A save can fail after Yes in two ways. An impossible date (month 13, or 30 February) gives a
    // message quoting the typed text. A table whose triggers abort every insert and update gives
    // kMismatch. Either way the failure is the second box, after the Save question.
    void saveThatFailsKeepsTheState_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("message");
        QTest::newRow("adding, not a date") << "add"
                                            << "2001-13-40"
                                            << "adding"
                                            << "“日期”中的内容“2001-13-40”不能保存,请检查后再试!";
        QTest::newRow("editing, not a date") << "edit"
                                             << "2001-02-30"
                                             << "editing"
                                             << "“日期”中的内容“2001-02-30”不能保存,请检查后再试!";
        QTest::newRow("adding, the table refuses") << "add-refused"
                                                   << "2003-01-05"
                                                   << "adding" << kMismatch;
        QTest::newRow("editing, the table refuses") << "edit-refused"
                                                    << "2003-01-05"
                                                    << "editing" << kMismatch;
    }
    void saveThatFailsKeepsTheState()
    {
        QFETCH(QString, how);
        QFETCH(QString, date);
        QFETCH(QString, state);
        QFETCH(QString, message);
        addThree();
        if (how.endsWith("refused")) {
            // SQLite RAISE(ABORT) in these triggers makes every INSERT and UPDATE on Diary fail,
            // so the table itself rejects the window's write.
            m_db->exec("CREATE TRIGGER refuseInsert BEFORE INSERT ON Diary BEGIN SELECT RAISE(ABORT, 'refused'); END");
            m_db->exec("CREATE TRIGGER refuseUpdate BEFORE UPDATE ON Diary BEGIN SELECT RAISE(ABORT, 'refused'); END");
        }
        const QStringList before = diaryRows();
        open();
        click(how.startsWith("add") ? "cmdAdd" : "cmdEdit");
        child<QLineEdit>("txtDate")->setText(date);
        child<QLineEdit>("txtWeather")->setText("雪");
        m_boxes->answer(MsgAnswer::Yes);
        click("cmdSave");
        // Two boxes appear: the Save question and then the failure. The typed date and weather
        // must stay, and the table must match the snapshot taken before opening.
        QCOMPARE(m_boxes->shown().size(), 2);
        QB_COMPARE_BOX(m_boxes->shown().at(1), message, "提示信息", MsgButtons::Ok, MsgIcon::Stop);
        QCOMPARE(diaryRows(), before);
        QCOMPARE(this->state(), state);
        QCOMPARE(child<QLineEdit>("txtDate")->text(), date);
        QCOMPARE(child<QLineEdit>("txtWeather")->text(), QStringLiteral("雪"));

        // Corrected, the same entry saves.
        if (how.endsWith("refused")) {
            // The triggers are dropped so that the retry with a valid date can succeed.
            m_db->exec("DROP TRIGGER refuseInsert");
            m_db->exec("DROP TRIGGER refuseUpdate");
        }
        child<QLineEdit>("txtDate")->setText("2003-01-06");
        m_boxes->answer(MsgAnswer::Yes);
        click("cmdSave");
        // The third box is the retry's Save question. An added entry keeps the combo's first
        // weekday. An edited entry keeps the first entry's weekday and text, so only its date and
        // weather change.
        QCOMPARE(m_boxes->shown().size(), 3);
        QCOMPARE(this->state(), QStringLiteral("browsing"));
        QCOMPARE(diaryRows().size(), how.startsWith("add") ? 4 : 3);
        if (how.startsWith("add"))
            QCOMPARE(diaryRows().last(), QStringLiteral("2003-01-06|星期一|雪||"));
        else
            QCOMPARE(diaryRows().first(), QStringLiteral("2003-01-06|星期二|雪|第一篇|甲"));
    }

    void saveWithNoCurrentEntry()
    {
        // With an empty table, Edit still enters editing mode. Save then has no current record to
        // update, ends with kMismatch, and writes nothing.
        open(); // empty table
        click("cmdEdit");
        child<QLineEdit>("txtDate")->setText("2003-01-05");
        m_boxes->answer(MsgAnswer::Yes);
        click("cmdSave");
        QB_COMPARE_BOX(m_boxes->shown().last(), kMismatch, "提示信息", MsgButtons::Ok, MsgIcon::Stop);
        QVERIFY(diaryRows().isEmpty());
    }

    void addThatCannotBegin()
    {
        // Without the Diary table no new record can be started. Add shows a stop box, and the
        // window stays browsing with empty fields.
        m_db->exec("DROP TABLE Diary");
        open();
        click("cmdAdd");
        QCOMPARE(m_boxes->shown().size(), 1);
        QB_COMPARE_BOX(m_boxes->shown().at(0), "请先输入数据,\n\n\r再行增加!", "提示信息", MsgButtons::Ok,
                       MsgIcon::Stop);
        QCOMPARE(shown(), QStringLiteral("|星期一|||"));
        QCOMPARE(state(), QStringLiteral("browsing"));
    }

    void clearAsks_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes") << true;
        QTest::newRow("No") << false;
    }
    // Clear asks first. Yes empties the fields, with the weekday back to its first item; No keeps
    // them. Either way the mode stays editing and nothing is written.
    void clearAsks()
    {
        QFETCH(bool, yes);
        addThree();
        open();
        click("cmdEdit");
        m_boxes->answer(yes ? MsgAnswer::Yes : MsgAnswer::No);
        click("cmdCancel");
        QCOMPARE(m_boxes->shown().size(), 1);
        QB_COMPARE_BOX(m_boxes->shown().at(0), "确实要取消输入?", "确认", MsgButtons::YesNo, MsgIcon::Question);
        QCOMPARE(shown(), yes ? QStringLiteral("|星期一|||") : QStringLiteral("2001-02-20|星期二|晴|第一篇|甲"));
        QCOMPARE(state(), QStringLiteral("editing"));
        QCOMPARE(diaryRows().size(), 3);
    }

    // "at" is the offset passed to move from the first record, "yes" is the answer, "dates" are
    // the dates left stored, and "caption" and "shown" are the display afterwards. Deleting the
    // middle entry shows the next one at the same position; deleting the last one leaves the
    // caption past the end.
    void deleteAsksOnce_data()
    {
        QTest::addColumn<int>("at");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QStringList>("dates");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shown");
        QTest::newRow("No") << 1 << false << QStringList{"2001-02-20", "2001-02-21", "2001-02-22"} << "记录：2"
                            << "2001-02-21|星期三|雨|第二篇|乙";
        QTest::newRow("the middle entry") << 1 << true << QStringList{"2001-02-20", "2001-02-22"} << "记录：2"
                                          << "2001-02-22|星期四|阴|第三篇|丙";
        // Past the end: the boxes still show the deleted entry.
        QTest::newRow("the last entry") << 2 << true << QStringList{"2001-02-20", "2001-02-21"} << "记录末"
                                        << "2001-02-22|星期四|阴|第三篇|丙";
    }
    void deleteAsksOnce()
    {
        QFETCH(int, at);
        QFETCH(bool, yes);
        QFETCH(QStringList, dates);
        QFETCH(QString, caption);
        QFETCH(QString, shown);
        addThree();
        open();
        // open() lands on the first record, so move(1) reaches the second entry and move(2) the
        // third.
        child<DataControl>("Adodc1")->recordset()->move(at);
        m_boxes->answer(yes ? MsgAnswer::Yes : MsgAnswer::No);
        click("cmdDelete");
        QCOMPARE(m_boxes->shown().size(), 1);
        // Exactly one box checks that delete asks only once. The question text ends with a blank,
        // which must match.
        QB_COMPARE_BOX(m_boxes->shown().at(0), "是否一定要删除? ", "确认", MsgButtons::YesNo, MsgIcon::Question);
        QCOMPARE(m_db->rows("SELECT Date FROM Diary"), dates);
        QCOMPARE(this->caption(), caption);
        QCOMPARE(this->shown(), shown);
    }

    void weatherListReplacesTheText()
    {
        addThree();
        open();
        click("cmdEdit");
        auto* input = child<QComboBox>("cboInput");
        // Chosen from the open list as a user does: the list's keys are not the box's keys.
        input->showPopup();
        QAbstractItemView* list = input->view();
        QTRY_VERIFY(list->isVisible());
        // Index 4 is the fifth weather item, the text expected in txtWeather. Return in the popup
        // commits the choice as a user's would.
        list->setCurrentIndex(list->model()->index(4, 0));
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(child<QLineEdit>("txtWeather")->text(), QStringLiteral("阴转多云"));
        // Choosing the same word again copies it again.
        child<QLineEdit>("txtWeather")->setText("晴");
        // The list's index is already 4 here, so the test requires the text to be copied even when
        // the choice does not change.
        input->showPopup();
        QTRY_VERIFY(list->isVisible());
        list->setCurrentIndex(list->model()->index(4, 0));
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(child<QLineEdit>("txtWeather")->text(), QStringLiteral("阴转多云"));
    }

    void typingIntoTheListsChangesNothing_data()
    {
        QTest::addColumn<QString>("list");
        QTest::newRow("cboWeek") << "cboWeek";
        QTest::newRow("cboInput") << "cboInput";
    }
    void typingIntoTheListsChangesNothing()
    {
        QFETCH(QString, list);
        addThree();
        open();
        click("cmdEdit");
        auto* box = child<QComboBox>(list);
        box->setFocus();
        const int before = box->currentIndex();
        // Letters, Backspace and Delete typed into either list must leave its choice unchanged.
        // They must also leave txtWeather at the first entry's "晴" and raise no box.
        typeText(box, "x星期五多");
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClick(box, Qt::Key_Delete);
        QCOMPARE(box->currentIndex(), before);
        QCOMPARE(child<QLineEdit>("txtWeather")->text(), QStringLiteral("晴"));
        QVERIFY(m_boxes->shown().isEmpty());
    }

    void dateBoxTakesDateCharactersOnly()
    {
        open();
        click("cmdAdd");
        auto* date = child<QLineEdit>("txtDate");
        date->clear();
        // The dot is refused and raises one information box naming the allowed characters. All the
        // other characters go in, giving "20031-5", and focus stays in the date box.
        typeText(date, "2003.1-5");
        QCOMPARE(date->text(), QStringLiteral("20031-5"));
        QCOMPARE(m_boxes->shown().size(), 1);
        QB_COMPARE_BOX(m_boxes->shown().at(0), "请输入正确的日期字符('0--9','-').", "提示信息", MsgButtons::Ok,
                       MsgIcon::Information);
        QVERIFY(date->hasFocus());
    }

    void leavingABadDateReturnsToIt()
    {
        open();
        click("cmdAdd");
        auto* date = child<QLineEdit>("txtDate");
        date->setText("2003-02-30");
        // Moving focus away with a tab reason triggers the date check on leaving. 30 February is
        // no date, so the box shows, focus returns to txtDate and the text stays as typed.
        child("txtWeather")->setFocus(Qt::TabFocusReason);
        QCOMPARE(m_boxes->shown().size(), 1);
        QB_COMPARE_BOX(m_boxes->shown().at(0), kDateCheckMessage, "提示信息", MsgButtons::Ok, MsgIcon::Information);
        QVERIFY(date->hasFocus());
        QCOMPARE(date->text(), QStringLiteral("2003-02-30"));
    }

    // Each find starts on the last record. A stored date, padded or not, moves there. An unknown
    // date puts the caption past the end while the boxes keep the third entry. An empty answer or
    // an impossible date leaves the position unchanged.
    void findByDate_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shown");
        const QString third = QStringLiteral("2001-02-22|星期四|阴|第三篇|丙");
        QTest::newRow("padded") << "2001-02-21"
                                << "记录：2"
                                << "2001-02-21|星期三|雨|第二篇|乙";
        QTest::newRow("unpadded") << "2001-2-21"
                                  << "记录：2"
                                  << "2001-02-21|星期三|雨|第二篇|乙";
        QTest::newRow("an earlier entry") << "2001-02-20"
                                          << "记录：1"
                                          << "2001-02-20|星期二|晴|第一篇|甲";
        QTest::newRow("no such day") << "2009-09-09"
                                     << "记录末" << third;
        QTest::newRow("Cancel") << ""
                                << "记录：3" << third;
        QTest::newRow("not a date") << "2001-02-30"
                                    << "记录：3" << third;
    }
    void findByDate()
    {
        QFETCH(QString, answer);
        QFETCH(QString, caption);
        QFETCH(QString, shown);
        addThree();
        open();
        child<DataControl>("Adodc1")->recordset()->moveLast();
        // The queued text is what the input box returns; the Cancel row answers with an empty
        // string.
        m_boxes->answerInput(answer);
        click("cmdFind");
        QCOMPARE(m_boxes->shown().size(), 1);
        // The only box is an input box, and its prompt and title are checked.
        QVERIFY(m_boxes->shown().at(0).input);
        QCOMPARE(m_boxes->shown().at(0).request.text, kFindPrompt);
        QCOMPARE(m_boxes->shown().at(0).request.title, QStringLiteral("查询"));
        QCOMPARE(this->caption(), caption);
        QCOMPARE(this->shown(), shown);
    }

    void showRecordEdgeCases()
    {
        addEntry("2001-02-20", "星期三", "晴", "第一篇", "甲");
        addEntry("2001-02-21", "周五", QVariant(), "第二篇", "乙"); // a word not in the list; no weather
        addEntry("2001-02-22", QVariant(), "雨", QString(), "丙");
        open();
        auto* rs = child<DataControl>("Adodc1")->recordset();
        rs->moveNext();
        // A word not in the list shows as it is, and no weekday shows none, so Save never gives an
        // entry another entry's weekday; an empty field shows empty and the fields after it still show.
        QCOMPARE(shown(), QStringLiteral("2001-02-21|周五||第二篇|乙"));
        // The third entry has no weekday and an empty Mention. The combo shows nothing rather than
        // the previous entry's "周五", and the main thing still shows "丙".
        rs->moveNext();
        QCOMPARE(shown(), QStringLiteral("2001-02-22||雨||丙"));
    }

    void escapeClosesOnlyWhileBrowsing()
    {
        open();
        click("cmdAdd");
        // Escape while adding is ignored. After a successful save the window is browsing again,
        // and Escape then hides it.
        QTest::keyClick(m_window, Qt::Key_Escape);
        QVERIFY(m_window->isVisible());
        child<QLineEdit>("txtDate")->setText("2003-01-05");
        m_boxes->answer(MsgAnswer::Yes);
        click("cmdSave");
        QTest::keyClick(m_window, Qt::Key_Escape);
        QVERIFY(!m_window->isVisible());
    }

    void closeButtonCloses()
    {
        open();
        // While browsing, the close button hides the window without any box.
        click("cmdExitDiary");
        QVERIFY(!m_window->isVisible());
    }

    void closeButtonAsksWhileEditing()
    {
        open(); // an empty table: every save of an edit fails, yet the window can be closed
        click("cmdEdit");
        QCOMPARE(state(), QStringLiteral("editing"));
        QTest::keyClick(m_window, Qt::Key_Escape);
        QVERIFY(m_window->isVisible());
        // Saving fails and says so: the window stays; throwing the entry away closes it.
        child<QLineEdit>("txtDate")->setText("2003-01-05");
        m_boxes->answer(MsgAnswer::Yes);
        click("cmdExitDiary");
        QVERIFY(m_window->isVisible());
        QCOMPARE(m_boxes->texts(), (QStringList{CloseGuard::questionText(), kMismatch}));
        m_boxes->answer(MsgAnswer::No);
        click("cmdExitDiary");
        QVERIFY(!m_window->isVisible());
    }

    // A find while writing would leave the new entry: it asks first, and staying keeps the entry
    // being written; Save then stores a new entry and leaves the old one as it was.
    void writingNeverOverwritesAnotherEntry()
    {
        addEntry("2001-02-21", "星期三", "晴", "旧的");
        open();
        click("cmdAdd");
        // Cancel to the leave question keeps the new entry being written. The caption stays on
        // record 2, the new record after the one stored.
        m_boxes->answer(MsgAnswer::Cancel);
        click("cmdFind");
        QCOMPARE(m_boxes->texts(), QStringList{CloseGuard::leaveQuestionText()});
        QCOMPARE(caption(), QStringLiteral("记录：2"));
        child<QLineEdit>("txtDate")->setText("2003-01-05");
        child<QTextEdit>("rtbDiary")->setPlainText("新的");
        m_boxes->answer(MsgAnswer::Yes);
        click("cmdSave");
        // Ordering by rowid lists rows in insertion order, so the old entry is checked unchanged
        // and the new one comes last.
        QCOMPARE(m_db->rows("SELECT Date, Mention FROM Diary ORDER BY rowid"),
                 (QStringList{"2001-02-21|旧的", "2003-01-05|新的"}));
        QCOMPARE(state(), QStringLiteral("browsing"));
    }

private:
    // Counts the records in Adodc1's recordset. The count includes a record being added before it
    // is stored, which diaryRows does not see.
    int Adodc1RecordCount() { return child<DataControl>("Adodc1")->recordset()->recordCount(); }
};

// QTEST_MAIN builds a main() that runs every private slot of TestDiary. The moc include is needed
// because this .cpp declares a Q_OBJECT class.
QTEST_MAIN(TestDiary)
#include "tst_diary.moc"
