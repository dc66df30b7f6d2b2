/*
 * Drives the query windows as a user would, with Qt Test mouse and key events: the overview
 * frmQuery lists the dictionary's tables in a tree, a click asks through a scripted message box
 * whether to query, and Yes opens frmAnyCond, where fields are chosen, conditions added and Apply
 * stores the statement and column layout in appState() for the overview's Show, Report and CSV
 * buttons. init gives each test a fresh database, scripted message answers, a fake platform, a
 * fixed clock, a working folder with UseFile and an open overview; cleanup closes reports, unloads
 * every window, restores the folder and checks that ScriptedMessages counted no unexpected box. An
 * answer must be queued before the click that shows its box, and shown() records every box in
 * order, so the question asked on opening the builder is usually entry 0. Windows are found
 * through WindowHost by name and their children by object name.
 */
#include "AppState.h"
#include "QueryWindows.h"
#include "ReportWindow.h"
#include "TestSupport.h"
#include "WindowHost.h"
#include "frmAnyCond.h"
#include "frmQuery.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

namespace {

// The warning for an empty value; its CR LF pairs are part of the text compared.
const QString kNoValue = QStringLiteral("请输入值,或先列出数据库中已有\r\n\r\n的值后,再选择其中的一个值.");

void click(QWidget* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

QStringList itemsOf(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// -1 when nothing is selected, so tests can check that a move leaves no selection.
int selectedRow(const QListWidget* list)
{
    const auto chosen = list->selectedItems();
    return chosen.isEmpty() ? -1 : list->row(chosen.first());
}

void clickRow(QListWidget* list, int row)
{
    // The click goes to the item's centre in viewport coordinates, so selection runs through the
    // view's own mouse handling.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

// Picks an item of a drop-down list with the arrow key, as the keyboard does.
void choose(QComboBox* combo, const QString& text)
{
    const int index = combo->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    // Starting one item before and pressing Down makes the change arrive as a key press; the
    // compare checks that the key landed on the wanted item.
    combo->setCurrentIndex(index - 1);
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentText(), text);
}

void settle()
{
    // processEvents alone leaves deleteLater deletions pending, so they are flushed first; a
    // window closed by a click is then gone when the test looks for it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

// The members are created anew in init and released in cleanup, so no test sees another's
// database, answers or clock.
class TestQueryWindows : public QObject {
    Q_OBJECT
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<ScriptedMessages> m_boxes;
    std::unique_ptr<FakePlatform> m_platform;
    std::unique_ptr<FixedClock> m_clock;
    // The working folder before init, restored in cleanup.
    QString m_oldFolder;

    // qobject_cast gives null when the window is not loaded, which tests use to see whether the
    // builder is open.
    frmQuery* overview() { return qobject_cast<frmQuery*>(WindowHost::instance().window(QStringLiteral("frmQuery"))); }
    frmAnyCond* builder()
    {
        return qobject_cast<frmAnyCond*>(WindowHost::instance().window(QStringLiteral("frmAnyCond")));
    }
    // q looks up a child of the overview and b a child of the builder, by object name.
    template <typename T = QWidget> T* q(const char* name) { return childOf<T>(overview(), QString::fromLatin1(name)); }
    template <typename T = QWidget> T* b(const char* name) { return childOf<T>(builder(), QString::fromLatin1(name)); }

    frmQuery* openOverview()
    {
        WindowHost::instance().show(QStringLiteral("frmQuery"));
        return overview();
    }

    QTreeWidgetItem* node(const QString& caption)
    {
        // The search is exact and goes through all levels; null when no node has the caption.
        const auto found = q<QTreeWidget>("tvwTable")->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }

    void clickNode(const QString& caption)
    {
        auto* tree = q<QTreeWidget>("tvwTable");
        QTreeWidgetItem* item = node(caption);
        QVERIFY2(item, qPrintable(caption));
        // Scrolling first puts the item on screen, so its rectangle is valid for the click.
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    }

    // Opens the builder on a table by its caption, answering Yes.
    void openBuilder(const QString& caption)
    {
        // The Yes is queued before the click because the click shows the question at once.
        m_boxes->answer(MsgAnswer::Yes);
        clickNode(caption);
        QVERIFY(builder());
    }

    void chooseFields(const QStringList& captions)
    {
        auto* all = b<QListWidget>("lstAll");
        // Each caption is selected and moved with cmdRightOne, so the chosen order is the order
        // given here.
        for (const QString& caption : captions) {
            const auto found = all->findItems(caption, Qt::MatchExactly);
            QVERIFY2(!found.isEmpty(), qPrintable(caption));
            clickRow(all, all->row(found.first()));
            click(b("cmdRightOne"));
        }
    }

    void addCondition(const QString& field, const QString& op, const QString& value)
    {
        choose(b<QComboBox>("cboField"), field);
        choose(b<QComboBox>("cboOperator"), op);
        auto* values = b<QComboBox>("cboValue");
        // Emptying the edit text first keeps the typed value from joining one left behind;
        // typeText goes through the same key checks as the user.
        values->clearEditText();
        values->setFocus();
        typeText(values, value);
        click(b("cmdCond"));
    }

    void apply()
    {
        click(b("cmdApp"));
        // Apply closes the builder, and settle lets it be deleted so the next !builder() check
        // holds.
        settle();
    }

    void fillFriends()
    {
        // The last row has no birthday; the name with "and" in it checks that the word stays part
        // of a value.
        const char* rows[][3] = {{"王小明", "男", "2003-01-05"},
                                 {"O'Brien", "男", "1970-05-01"},
                                 {"李 and 张", "女", "1980-02-03"},
                                 {"赵敏", "女", NULL}};
        int no = 1;
        // No is numbered 1 to 4 in the order of the rows; a null pointer becomes a NULL through an
        // empty QVariant.
        for (const auto& row : rows)
            m_db->exec("INSERT INTO Friend (No, Name, Sex, Birthday) VALUES (?, ?, ?, ?)",
                       {no++, QString::fromUtf8(row[0]), QString::fromUtf8(row[1]),
                        row[2] ? QVariant(QString::fromLatin1(row[2])) : QVariant()});
    }

    // The table Friend queried for name and sex, with one condition.
    void queryFriends(const QString& op = QStringLiteral("等于"), const QString& value = QStringLiteral("男"))
    {
        openBuilder(QStringLiteral("通讯录"));
        chooseFields({"姓名", "性别"});
        click(b("cmdNext"));
        addCondition(QStringLiteral("性别"), op, value);
        apply();
        // A successful Apply always closes the builder.
        QVERIFY(!builder());
    }

    QStringList shownRows()
    {
        auto* list = q<QTreeView>("lvwQuery");
        QStringList rows;
        for (int r = 0; r < list->model()->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < list->model()->columnCount(); ++c)
                cells << list->model()->index(r, c).data().toString();
            // Cells are joined by |, so each shown row compares as one string.
            rows << cells.join(u'|');
        }
        return rows;
    }

    QStringList headers()
    {
        auto* list = q<QTreeView>("lvwQuery");
        QStringList texts;
        for (int c = 0; c < list->model()->columnCount(); ++c)
            texts << list->model()->headerData(c, Qt::Horizontal).toString();
        return texts;
    }

    ReportWindow* reportWindow()
    {
        // Report windows are top-level windows named "Rpt", the name QueryReport::layout gives;
        // only a visible one counts.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("Rpt") && w->isVisible())
                return qobject_cast<ReportWindow*>(w);
        return nullptr;
    }

    void closeReports()
    {
        // Hidden report windows are closed too, so none outlives the test.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("Rpt"))
                w->close();
        settle();
    }

private slots:
    // The window types are registered once for the whole run, before any init.
    void initTestCase() { registerQueryWindows(); }

    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        m_boxes = std::make_unique<ScriptedMessages>();
        m_platform = std::make_unique<FakePlatform>();
        m_clock = std::make_unique<FixedClock>();
        // The working folder moves into the temporary folder, so relative paths such as
        // UseFile/TmpFile.prt land there.
        m_oldFolder = QDir::currentPath();
        QDir(m_db->folder()).mkpath(QStringLiteral("UseFile"));
        QDir::setCurrent(m_db->folder());
        // QueryReady is set before the overview opens so overviewOpens can see that opening clears
        // it.
        appState() = AppState();
        appState().QueryReady = true;
        QVERIFY(openOverview());
    }

    void cleanup()
    {
        // Report windows are closed before the other windows are unloaded.
        closeReports();
        WindowHost::instance().unloadAll();
        // The old folder is restored before the temporary database and its folder are released.
        QDir::setCurrent(m_oldFolder);
        QCOMPARE(m_boxes->unexpected(), 0);
        m_clock.reset();
        m_platform.reset();
        m_boxes.reset();
        m_db.reset();
    }

    // --- the overview ---

    void overviewOpens()
    {
        QCOMPARE(overview()->windowTitle(), QStringLiteral("任意条件查询"));
        QCOMPARE(q<QLabel>("Label1")->text(), QStringLiteral("查询某项数据,点击之即可."));
        QVERIFY(!appState().QueryReady);
        auto* tree = q<QTreeWidget>("tvwTable");
        QCOMPARE(tree->topLevelItemCount(), 1);
        QTreeWidgetItem* root = tree->topLevelItem(0);
        QCOMPARE(root->text(0), QStringLiteral("查询总览"));
        QVERIFY(root->isExpanded());
        // One child for each Query row whose trimmed type is t, the same tables DataDictionary
        // lists.
        QCOMPARE(root->childCount(), m_db->scalar("SELECT count(*) FROM Query WHERE trim(Type)='t'").toInt());
        QCOMPARE(root->child(0)->text(0), QStringLiteral("通讯录"));
        // Show and Report stay disabled until a query has been applied.
        QVERIFY(!q("cmdShow")->isEnabled());
        QVERIFY(!q("cmdReport")->isEnabled());
        QCOMPARE(q<QPushButton>("cmdShow")->text(), QStringLiteral("显示查询结果(&S)"));
        QCOMPARE(q<QPushButton>("cmdReport")->text(), QStringLiteral("报  表 (&R)"));
        QCOMPARE(q<QPushButton>("cmdClose")->text(), QStringLiteral("关闭(&C)"));
    }

    void rootAsksNothingAndNoOpensNothing()
    {
        // Clicking the root shows no question at all.
        clickNode(QStringLiteral("查询总览"));
        QVERIFY(m_boxes->shown().isEmpty());
        m_boxes->answer(MsgAnswer::No);
        clickNode(QStringLiteral("记事本"));
        // Only one box appears, and with No the builder does not open.
        QCOMPARE(m_boxes->shown().size(), 1);
        QB_COMPARE_BOX(m_boxes->shown().at(0), "需查询该项数据?", "询问信息", MsgButtons::YesNo, MsgIcon::Question);
        // The second button, No, is the default, so Enter declines.
        QCOMPARE(int(m_boxes->shown().at(0).request.defaultButton), int(MsgDefault::Second));
        QVERIFY(!builder());
        // The table, its field count (five for Diary) and the overview's caption change even when
        // the user answers No.
        QCOMPARE(appState().QueryTable, QStringLiteral("Diary"));
        QCOMPARE(appState().QueryTableLen, 5);
        QCOMPARE(overview()->tableCaption(), QStringLiteral("记事本"));
    }

    // --- the builder ---

    void builderOpensOnTheTable()
    {
        openBuilder(QStringLiteral("记事本"));
        QCOMPARE(builder()->windowTitle(), QStringLiteral("请选择数据项"));
        const QStringList fields{"日期", "星期几", "天气", "内容", "备注"};
        QCOMPARE(itemsOf(b<QListWidget>("lstAll")), fields);
        QVERIFY(itemsOf(b<QListWidget>("lstSelected")).isEmpty());
        auto* field = b<QComboBox>("cboField");
        // The five fields are listed, but no field is chosen at first.
        QCOMPARE(field->count(), 5);
        QCOMPARE(field->currentText(), QString());
        QCOMPARE(b<QComboBox>("cboOperator")->currentText(), QStringLiteral("等于"));
        QCOMPARE(b<QComboBox>("cboOperator")->count(), 7);
        // Ascending order is the default; optOrder(1) is descending.
        QVERIFY(b<QRadioButton>("optOrder(0)")->isChecked());
        QCOMPARE(b<QRadioButton>("optOrder(1)")->text(), QStringLiteral("降序"));
        auto* tabs = b<QTabWidget>("sstCond");
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(tabs->tabText(0), QString());
        QCOMPARE(tabs->tabText(1), QString());
        // On the first page Back is off; And and Or wait for a first condition.
        QVERIFY(!b("cmdPrev")->isEnabled());
        QVERIFY(b("cmdNext")->isEnabled());
        QVERIFY(!b("cmdAnd")->isEnabled());
        QVERIFY(!b("cmdOr")->isEnabled());
        QVERIFY(b("cmdCond")->isEnabled());
        QVERIFY(b("cmdApp")->isEnabled());
    }

    void pagesByBackNextAndTabs()
    {
        openBuilder(QStringLiteral("记事本"));
        auto* tabs = b<QTabWidget>("sstCond");
        click(b("cmdNext"));
        QCOMPARE(tabs->currentIndex(), 1);
        QCOMPARE(builder()->windowTitle(), QStringLiteral("请输入条件"));
        QVERIFY(!b("cmdNext")->isEnabled());
        QVERIFY(b("cmdPrev")->isEnabled());
        click(b("cmdPrev"));
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(builder()->windowTitle(), QStringLiteral("请选择数据项"));
        QVERIFY(b("cmdNext")->isEnabled());
        QVERIFY(!b("cmdPrev")->isEnabled());
        // A click on the other tab acts as Next, and back again as Back.
        auto* bar = tabs->tabBar();
        // A click on the second tab does what Next does, down to the title and the button states.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        QCOMPARE(tabs->currentIndex(), 1);
        QCOMPARE(builder()->windowTitle(), QStringLiteral("请输入条件"));
        QVERIFY(!b("cmdNext")->isEnabled());
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
        QCOMPARE(builder()->windowTitle(), QStringLiteral("请选择数据项"));
        QVERIFY(!b("cmdPrev")->isEnabled());
    }

    void choosingAndUnchoosing()
    {
        openBuilder(QStringLiteral("记事本"));
        auto* all = b<QListWidget>("lstAll");
        auto* chosen = b<QListWidget>("lstSelected");
        // Nothing selected: nothing happens.
        click(b("cmdRightOne"));
        QCOMPARE(all->count(), 5);
        clickRow(all, 1);
        click(b("cmdRightOne"));
        QCOMPARE(itemsOf(all), (QStringList{"日期", "天气", "内容", "备注"}));
        QCOMPARE(itemsOf(chosen), QStringList{"星期几"});
        // After a move the item now at the same row is selected, and the moved item is selected in
        // the list it went to.
        QCOMPARE(selectedRow(all), 1);
        QCOMPARE(selectedRow(chosen), 0);
        // The last item: the one before it is selected next.
        clickRow(all, 3);
        click(b("cmdRightOne"));
        QCOMPARE(selectedRow(all), 2);
        QCOMPARE(itemsOf(chosen), (QStringList{"星期几", "备注"}));
        QCOMPARE(selectedRow(chosen), 1);
        // A double click chooses too.
        clickRow(all, 0);
        // A double click on an item moves it, like cmdRightOne.
        QTest::mouseDClick(all->viewport(), Qt::LeftButton, {}, all->visualItemRect(all->item(0)).center());
        QCOMPARE(itemsOf(chosen), (QStringList{"星期几", "备注", "日期"}));
        // Unchoosing is the mirror image.
        clickRow(chosen, 0);
        click(b("cmdLeftOne"));
        QCOMPARE(itemsOf(chosen), (QStringList{"备注", "日期"}));
        // An item sent back goes to the end of the list, not to its old place, and is selected
        // there.
        QCOMPARE(itemsOf(all), (QStringList{"天气", "内容", "星期几"}));
        QCOMPARE(selectedRow(all), 2);
        QCOMPARE(selectedRow(chosen), 0);
    }

    void allNoneUpDown()
    {
        openBuilder(QStringLiteral("记事本"));
        auto* all = b<QListWidget>("lstAll");
        auto* chosen = b<QListWidget>("lstSelected");
        // All fields move in list order and the first is selected.
        click(b("cmdRightAll"));
        QVERIFY(itemsOf(all).isEmpty());
        QCOMPARE(itemsOf(chosen), (QStringList{"日期", "星期几", "天气", "内容", "备注"}));
        QCOMPARE(selectedRow(chosen), 0);
        // Up on the first item does nothing; Down moves it.
        click(b("cmdUp"));
        QCOMPARE(chosen->item(0)->text(), QStringLiteral("日期"));
        click(b("cmdDown"));
        QCOMPARE(itemsOf(chosen), (QStringList{"星期几", "日期", "天气", "内容", "备注"}));
        QCOMPARE(selectedRow(chosen), 1);
        clickRow(chosen, 4);
        click(b("cmdDown"));
        QCOMPARE(chosen->item(4)->text(), QStringLiteral("备注"));
        click(b("cmdUp"));
        QCOMPARE(itemsOf(chosen), (QStringList{"星期几", "日期", "天气", "备注", "内容"}));
        QCOMPARE(selectedRow(chosen), 3);
        // Sending all back appends them in their chosen order and selects the last one, row 4.
        click(b("cmdLeftAll"));
        QVERIFY(itemsOf(chosen).isEmpty());
        QCOMPARE(itemsOf(all), (QStringList{"星期几", "日期", "天气", "备注", "内容"}));
        QCOMPARE(selectedRow(all), 4);
    }

    void valueKeysByType_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("message");
        // For a date only digits and - are kept: x and . are refused, two keys, each with a
        // message.
        QTest::newRow("date") << "出生日期"
                              << "2003-1x.5"
                              << "2003-15"
                              << "请输入正确的日期字符.";
        // For a number only digits and . are kept: - and a are refused.
        QTest::newRow("number") << "序号"
                                << "1-2.5a"
                                << "12.5"
                                << "请输入正确的数值字符.";
        QTest::newRow("text takes anything") << "姓名"
                                             << "a-1.王"
                                             << "a-1.王"
                                             << "";
    }

    void valueKeysByType()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(QString, message);
        openBuilder(QStringLiteral("通讯录"));
        click(b("cmdNext"));
        choose(b<QComboBox>("cboField"), field);
        auto* values = b<QComboBox>("cboValue");
        values->setFocus();
        typeText(values, typed);
        QCOMPARE(values->currentText(), kept);
        // Entry 0 is the question asked on opening; each refused key adds one box, so two refused
        // keys give 3 in all.
        QCOMPARE(m_boxes->shown().size(), message.isEmpty() ? 1 : 3);
        for (int i = 1; i < m_boxes->shown().size(); ++i)
            QB_COMPARE_BOX(m_boxes->shown().at(i), message, "提示信息", MsgButtons::Ok, MsgIcon::Exclamation);
    }

    void listPossibleValues()
    {
        fillFriends();
        // A blank sex must not be listed as a value.
        m_db->exec("INSERT INTO Friend (No, Name, Sex) VALUES (9, '钱', '  ')");
        openBuilder(QStringLiteral("通讯录"));
        click(b("cmdNext"));
        choose(b<QComboBox>("cboField"), QStringLiteral("性别"));
        click(b("cmdGetValues"));
        auto* values = b<QComboBox>("cboValue");
        // Only the two distinct values that are not blank are listed, the first of them shown;
        // their order is not fixed, so they are compared as a set.
        QCOMPARE(values->count(), 2);
        QCOMPARE(values->currentText(), values->itemText(0));
        QCOMPARE(QSet<QString>({values->itemText(0), values->itemText(1)}), (QSet<QString>{"男", "女"}));
        // Choosing a field again empties the list.
        choose(b<QComboBox>("cboField"), QStringLiteral("籍贯"));
        QCOMPARE(values->count(), 0);
        // A field whose values are all blank lists nothing.
        click(b("cmdGetValues"));
        QCOMPARE(values->count(), 0);
        QCOMPARE(values->currentText(), QString());
    }

    void addingChecks_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no value") << "姓名"
                                  << "  " << kNoValue << "cboValue";
        // The no field row leaves cboField as it opened, empty.
        QTest::newRow("no field") << ""
                                  << "x"
                                  << "请选择一个数据项."
                                  << "cboField";
        QTest::newRow("bad date") << "出生日期"
                                  << "2003-02-30"
                                  << "请按日期格式输入正确的日期."
                                  << "cboValue";
        QTest::newRow("not a number") << "序号"
                                      << "1.2.3"
                                      << "请输入数值."
                                      << "cboValue";
    }

    void addingChecks()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        openBuilder(QStringLiteral("通讯录"));
        // The builder is shown and active so the focus after the warning can be checked.
        showActive(builder());
        click(b("cmdNext"));
        if (!field.isEmpty())
            choose(b<QComboBox>("cboField"), field);
        b<QComboBox>("cboValue")->setEditText(value);
        click(b("cmdCond"));
        // Entry 0 is the opening question and entry 1 the warning.
        QCOMPARE(m_boxes->shown().size(), 2);
        QB_COMPARE_BOX(m_boxes->shown().at(1), message, "提示信息", MsgButtons::Ok, MsgIcon::Exclamation);
        // Focus goes to the box at fault: cboField for a missing field, cboValue otherwise.
        QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
        // A refused condition adds nothing and leaves cmdCond usable.
        QVERIFY(b("cmdCond")->isEnabled());
        QCOMPARE(b<QPlainTextEdit>("txtCriteria")->toPlainText(), QString());
    }

    void andOrButtonsAndClear()
    {
        openBuilder(QStringLiteral("通讯录"));
        click(b("cmdNext"));
        addCondition(QStringLiteral("出生日期"), QStringLiteral("大于或等于"), QStringLiteral("2003-01-01"));
        // After a condition, cmdCond waits for And or Or, while Apply is already allowed.
        QVERIFY(!b("cmdCond")->isEnabled());
        QVERIFY(b("cmdAnd")->isEnabled());
        QVERIFY(b("cmdOr")->isEnabled());
        QVERIFY(b("cmdApp")->isEnabled());
        auto* criteria = b<QPlainTextEdit>("txtCriteria");
        QCOMPARE(criteria->toPlainText(), QStringLiteral("出生日期 大于或等于 '2003-01-01'"));
        click(b("cmdOr"));
        // After a connective only cmdCond is allowed; Apply waits for the condition that completes
        // it.
        QVERIFY(b("cmdCond")->isEnabled());
        QVERIFY(!b("cmdAnd")->isEnabled());
        QVERIFY(!b("cmdOr")->isEnabled());
        QVERIFY(!b("cmdApp")->isEnabled());
        addCondition(QStringLiteral("序号"), QStringLiteral("大于"), QStringLiteral("100"));
        // The criteria box shows line feeds where criteriaText joins lines with CR LF.
        QCOMPARE(criteria->toPlainText(), QStringLiteral("出生日期 大于或等于 '2003-01-01'\n 或者 序号 大于 100"));
        click(b("cmdAnd"));
        addCondition(QStringLiteral("姓名"), QStringLiteral("包含"), QStringLiteral("王"));
        QCOMPARE(criteria->toPlainText(),
                 QStringLiteral("出生日期 大于或等于 '2003-01-01'\n 或者 序号 大于 100\n并且 姓名 包含 '王'"));
        // The same grouping as in the builder's own tests: Or inside the first group, And opening
        // a second.
        QCOMPARE(builder()->conditions().wherePart(),
                 QStringLiteral(" Where ([Birthday] >= #2003-01-01#  Or [No] > 100 ) And ([Name]  Like  '%王%' )"));
        // Clearing empties the conditions and allows a first condition and Apply again.
        click(b("cmdClear"));
        QCOMPARE(criteria->toPlainText(), QString());
        QVERIFY(builder()->conditions().isEmpty());
        QVERIFY(b("cmdCond")->isEnabled());
        QVERIFY(b("cmdApp")->isEnabled());
    }

    void applyWithNothingChosen()
    {
        openBuilder(QStringLiteral("通讯录"));
        click(b("cmdNext"));
        // Apply with no field chosen is refused with a warning.
        click(b("cmdApp"));
        QCOMPARE(m_boxes->shown().size(), 2);
        QB_COMPARE_BOX(m_boxes->shown().at(1), "请选择需要显示的数据项.", "提示信息", MsgButtons::Ok,
                       MsgIcon::Exclamation);
        // The builder stays open and goes back to the first page, where fields are chosen.
        QVERIFY(builder());
        QCOMPARE(b<QTabWidget>("sstCond")->currentIndex(), 0);
        QCOMPARE(builder()->windowTitle(), QStringLiteral("请选择数据项"));
        QVERIFY(!b("cmdPrev")->isEnabled());
        QVERIFY(b("cmdNext")->isEnabled());
        QVERIFY(!appState().QueryReady);
    }

    void applyLeavesTheQuerySelection()
    {
        openBuilder(QStringLiteral("通讯录"));
        chooseFields({"姓名", "出生日期"});
        click(b("cmdNext"));
        addCondition(QStringLiteral("姓名"), QStringLiteral("等于"), QStringLiteral("O'Brien and co"));
        choose(b<QComboBox>("cboOrderByField"), QStringLiteral("序号"));
        auto* descending = b<QRadioButton>("optOrder(1)");
        // The click near the left edge lands on the radio button's indicator.
        QTest::mouseClick(descending, Qt::LeftButton, {}, QPoint(6, descending->height() / 2));
        QVERIFY(descending->isChecked());
        apply();
        QVERIFY(!builder());
        const AppState& state = appState();
        // Apply fills the column count, captions and dictionary widths (Name 8, Birthday 10) for
        // Show and Report.
        QCOMPARE(state.ColCount, 2);
        QCOMPARE(state.ColCaptions, (QStringList{"姓名", "出生日期"}));
        QCOMPARE(state.ColWidths, (QVector<int>{8, 10}));
        // The quote is doubled, and the order field need not be one of the chosen fields.
        QCOMPARE(state.QuerySql,
                 QStringLiteral("Select [Name],[Birthday] From [Friend] Where ([Name] = 'O''Brien and co' ) "
                                "Order By [No] Desc "));
        QVERIFY(state.QueryReady);
        QVERIFY(q("cmdShow")->isEnabled());
    }

    void closeLeavesThePreviousSelection()
    {
        queryFriends();
        const QString sql = appState().QuerySql;
        openBuilder(QStringLiteral("记事本"));
        chooseFields({"日期"});
        // Cancel closes the builder without applying.
        click(b("cmdCancel"));
        settle();
        QVERIFY(!builder());
        // The statement and captions of the earlier Apply stay, while the table and caption still
        // follow the last node clicked.
        QCOMPARE(appState().QuerySql, sql);
        QCOMPARE(appState().ColCaptions, (QStringList{"姓名", "性别"}));
        QCOMPARE(appState().QueryTable, QStringLiteral("Diary"));
        QCOMPARE(overview()->tableCaption(), QStringLiteral("记事本"));
    }

    // --- Show ---

    void showListsTheRows()
    {
        fillFriends();
        queryFriends();
        QVERIFY(q("cmdShow")->isEnabled());
        // Report is enabled only once Show has run.
        QVERIFY(!q("cmdReport")->isEnabled());
        click(q("cmdShow"));
        QCOMPARE(headers(), (QStringList{"姓名", "性别"}));
        QCOMPARE(shownRows(), (QStringList{"王小明|男", "O'Brien|男"}));
        QVERIFY(q("cmdReport")->isEnabled());
        // Only the opening question has been shown.
        QVERIFY(m_boxes->shown().size() == 1);
    }

    void showWithNoRows()
    {
        fillFriends();
        queryFriends(QStringLiteral("等于"), QStringLiteral("无"));
        click(q("cmdShow"));
        // An empty result is reported as information, not as an error.
        QCOMPARE(m_boxes->shown().size(), 2);
        QB_COMPARE_BOX(m_boxes->shown().at(1), "无符合条件的数据.", "提示信息", MsgButtons::Ok, MsgIcon::Information);
        QCOMPARE(headers(), (QStringList{"姓名", "性别"}));
        QVERIFY(shownRows().isEmpty());
        // Headers are still set and Report stays enabled after an empty result.
        QVERIFY(q("cmdReport")->isEnabled());
    }

    void columnsShareTheListByWidth()
    {
        // Widths are shared in proportion: {3, 1} over 400 gives 300 and 100; all-zero weights
        // share equally, 200 each.
        QCOMPARE(frmQuery::columnWidths({3, 1}, 400), (QVector<int>{300, 100}));
        QCOMPARE(frmQuery::columnWidths({0, 0}, 400), (QVector<int>{200, 200}));
        auto* list = q<QTreeView>("lvwQuery");
        // The frame is added so the viewport is exactly 400 wide.
        list->setFixedWidth(400 + 2 * list->frameWidth());
        QApplication::processEvents();
        QCOMPARE(list->viewport()->width(), 400);
        AppState& state = appState();
        state.ColCount = 2;
        state.ColCaptions = QStringList{"姓名", "性别"};
        state.ColWidths = {3, 1};
        state.QuerySql = QStringLiteral("Select Name,Sex From Friend");
        state.QueryReady = true;
        // Form_Activate is called directly so the overview takes up the state set by hand above.
        overview()->Form_Activate();
        m_boxes->answer(MsgAnswer::Ok);
        click(q("cmdShow"));
        QCOMPARE(list->header()->sectionSize(0), 300);
        QCOMPARE(list->header()->sectionSize(1), 100);
    }

    // A query the engine cannot run is no empty result: the user is told, and the list keeps
    // what it showed.
    void showFailureIsNoEmptyResult()
    {
        fillFriends();
        queryFriends();
        click(q("cmdShow"));
        const QStringList before = shownRows();
        QCOMPARE(before.size(), 2);
        m_boxes->clear();
        // A statement naming a column that does not exist fails in the engine.
        appState().QuerySql = QStringLiteral("Select Nope From Friend");
        m_boxes->answer(MsgAnswer::Ok);
        click(q("cmdShow"));
        QCOMPARE(m_boxes->shown().size(), 1);
        QB_COMPARE_BOX(m_boxes->shown().at(0), "查询未能执行,请检查查询条件或数据字典后再试.", "提示信息",
                       MsgButtons::Ok, MsgIcon::Exclamation);
        // The failed Show leaves the earlier rows in the list.
        QCOMPARE(shownRows(), before);
    }

    // Output always holds the rows of the conditions applied last, even before Show.
    void reportAfterApplyRunsTheNewQuery()
    {
        fillFriends();
        queryFriends();
        click(q("cmdShow"));
        openBuilder(QStringLiteral("通讯录"));
        chooseFields({"姓名", "出生日期"});
        click(b("cmdNext"));
        addCondition(QStringLiteral("性别"), QStringLiteral("等于"), QStringLiteral("女"));
        apply();
        m_boxes->clear();
        // The fake platform reports this file as present, so the report can start it on the text
        // file.
        m_platform->existingFiles << QStringLiteral("UseFile/file");
        m_boxes->answer(MsgAnswer::Yes);
        click(q("cmdReport"));
        QFile file(QStringLiteral("UseFile/TmpFile.prt"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
        QVERIFY2(lines.at(3).startsWith(QStringLiteral("姓名     出生日期")), qPrintable(lines.at(3)));
        QVERIFY2(lines.at(6).startsWith(QStringLiteral("李 and")) && lines.at(6).contains(QStringLiteral("1980-02-03")),
                 qPrintable(lines.at(6)));
        // The row without a birthday is still written.
        QVERIFY2(lines.at(7).startsWith(QStringLiteral("赵敏")), qPrintable(lines.at(7)));
        // The shown list keeps the two rows of the earlier Show.
        QCOMPARE(shownRows().size(), 2);
    }

    // A paste into the value box passes the same rule as typed keys.
    void pasteIntoTheValueBox()
    {
        openBuilder(QStringLiteral("通讯录"));
        click(b("cmdNext"));
        choose(b<QComboBox>("cboField"), QStringLiteral("序号"));
        auto* values = b<QComboBox>("cboValue");
        values->setFocus();
        QApplication::clipboard()->setText(QStringLiteral("inf"));
        m_boxes->clear();
        m_boxes->answer(MsgAnswer::Ok);
        // A paste has to pass the same value checks as typed keys, so inf is refused whole.
        QTest::keyClick(values->lineEdit(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(values->currentText(), QString());
        QB_COMPARE_BOX(m_boxes->shown().at(0), "请输入正确的数值字符.", "提示信息", MsgButtons::Ok,
                       MsgIcon::Exclamation);
        QApplication::clipboard()->setText(QStringLiteral("12.5"));
        QTest::keyClick(values->lineEdit(), Qt::Key_V, Qt::ControlModifier);
        // A valid number pastes in full.
        QCOMPARE(values->currentText(), QStringLiteral("12.5"));
    }

    // --- Report ---

    void reportToTheTextFile()
    {
        fillFriends();
        queryFriends();
        click(q("cmdShow"));
        m_platform->existingFiles << QStringLiteral("UseFile/file");
        m_boxes->answer(MsgAnswer::Yes);
        click(q("cmdReport"));
        QCOMPARE(m_boxes->shown().size(), 2);
        QB_COMPARE_BOX(m_boxes->shown().at(1),
                       "是否打印到文本文件？若选择“是”，将打印到文本文件；若选择“否”，将打印到标准表格.", "云笺百事",
                       MsgButtons::YesNo, MsgIcon::Question);
        // The first button, Yes, is the default: the text file.
        QCOMPARE(int(m_boxes->shown().at(1).request.defaultButton), int(MsgDefault::First));
        QFile file(QStringLiteral("UseFile/TmpFile.prt"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
        // The title is the table's caption.
        QCOMPARE(lines.at(0), QStringLiteral("通讯录"));
        // Name is 8 wide; Sex as wide as the dictionary says.
        const int sex = appState().ColWidths.at(1);
        // Name's column is 8 wide: "姓名" (4) + 4 blanks + 1 separator; Sex then takes its
        // dictionary width plus one blank.
        QCOMPARE(lines.at(3), QStringLiteral("姓名     性别") + QString(sex - 4 + 1, u' '));
        // "王小明" is 6 columns wide, so 2 blanks and the separator follow it; "O'Brien" is 7, so 1
        // and the separator.
        QCOMPARE(lines.at(6), QStringLiteral("王小明   男") + QString(sex - 2 + 1, u' '));
        QCOMPARE(lines.at(7), QStringLiteral("O'Brien  男") + QString(sex - 2 + 1, u' '));
        // The print date comes from the fixed clock.
        QCOMPARE(lines.at(9), QString(16, u' ') + QStringLiteral("打印日期:2003-01-05"));
        // The platform starts the listed file with the text file's path as its argument.
        QCOMPARE(m_platform->started, QStringList{"UseFile/file UseFile/TmpFile.prt"});
    }

    void textFileWithoutTheFolder()
    {
        queryFriends();
        click(q("cmdShow"));
        m_boxes->clear();
        // Without the folder the text file cannot be written.
        QDir(QStringLiteral("UseFile")).removeRecursively();
        m_boxes->answer(MsgAnswer::Yes);
        m_boxes->answer(MsgAnswer::Ok);
        click(q("cmdReport"));
        QCOMPARE(m_boxes->shown().size(), 2);
        // The warning names the file and the folder; nothing is started.
        QB_COMPARE_BOX(m_boxes->shown().at(1), "无法写入文本文件 UseFile/TmpFile.prt,请检查 UseFile 文件夹.",
                       "提示信息", MsgButtons::Ok, MsgIcon::Exclamation);
        QVERIFY(m_platform->started.isEmpty());
    }

    void bandedReportWithTableLines()
    {
        fillFriends();
        queryFriends();
        click(q("cmdShow"));
        // No refuses the text file and Yes asks for table lines.
        m_boxes->answer(MsgAnswer::No);
        m_boxes->answer(MsgAnswer::Yes);
        click(q("cmdReport"));
        // Four boxes: the opening question, the text file question, the table lines question and
        // the paper notice.
        QCOMPARE(m_boxes->shown().size(), 4);
        QB_COMPARE_BOX(m_boxes->shown().at(2), "是否需要表格线?", "云笺百事", MsgButtons::YesNo, MsgIcon::Question);
        // The second button, No, is the default for table lines.
        QCOMPARE(int(m_boxes->shown().at(2).request.defaultButton), int(MsgDefault::Second));
        QB_COMPARE_BOX(m_boxes->shown().at(3), "请准备好适当宽度的打印纸.", "提示信息", MsgButtons::Ok,
                       MsgIcon::Information);
        QVERIFY(overview()->tableLines());
        ReportWindow* report = reportWindow();
        QVERIFY(report);
        QCOMPARE(report->windowTitle(), QStringLiteral("任意数据报表"));
        const ReportDocument& document = report->document();
        QCOMPARE(document.rowCount(), 2);
        QCOMPARE(document.layout().title(), QStringLiteral("通讯录"));
        QStringList heads;
        for (const ReportItem& item : document.layout().section(ReportLayout::Band::PageHeader).items())
            if (item.kind == ReportItem::Kind::Label)
                heads << item.text;
        QCOMPARE(heads, (QStringList{"姓名", "性别"}));
        for (const ReportItem& item : document.layout().section(ReportLayout::Band::Detail).items())
            QVERIFY(item.border);
        // The same report as PDF.
        m_platform->saveAnswer = m_db->folder() + QStringLiteral("/report.pdf");
        m_boxes->answer(MsgAnswer::Ok);
        click(childOf(report, QStringLiteral("cmdExportPdf")));
        QFile pdf(m_platform->saveAnswer);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        // A PDF file starts with these five bytes.
        QVERIFY(pdf.read(5) == "%PDF-");
    }

    void secondReportShowsTheNewQuery()
    {
        fillFriends();
        queryFriends();
        click(q("cmdShow"));
        // No to the text file and No to table lines: a banded report without borders.
        m_boxes->answer(MsgAnswer::No);
        m_boxes->answer(MsgAnswer::No);
        click(q("cmdReport"));
        QVERIFY(reportWindow());
        QCOMPARE(reportWindow()->document().rowCount(), 2);
        QVERIFY(!reportWindow()->document().layout().section(ReportLayout::Band::Detail).items().first().border);
        // The first report is closed so reportWindow finds the new one.
        closeReports();
        queryFriends(QStringLiteral("等于"), QStringLiteral("女"));
        click(q("cmdShow"));
        m_boxes->answer(MsgAnswer::No);
        m_boxes->answer(MsgAnswer::No);
        click(q("cmdReport"));
        QVERIFY(reportWindow());
        QCOMPARE(reportWindow()->document().rowCount(), 2);
        // The new report's source is the statement of the latest Apply.
        QCOMPARE(reportWindow()->document().layout().source(), appState().QuerySql);
        QVERIFY(appState().QuerySql.contains(QStringLiteral("'女'")));
    }

    void tooManyColumnsRefused()
    {
        // 23 columns, one more than the widest report the columns allow.
        m_db->exec("CREATE TABLE Wide (c1 TEXT, c2 TEXT, c3 TEXT, c4 TEXT, c5 TEXT, c6 TEXT, c7 TEXT, c8 TEXT, "
                   "c9 TEXT, c10 TEXT, c11 TEXT, c12 TEXT, c13 TEXT, c14 TEXT, c15 TEXT, c16 TEXT, c17 TEXT, c18 TEXT, "
                   "c19 TEXT, c20 TEXT, c21 TEXT, c22 TEXT, c23 TEXT)");
        m_db->exec("INSERT INTO Wide (c1) VALUES ('x')");
        m_db->exec("INSERT INTO Query VALUES ('Wide', '宽表', 't', 0)");
        for (int i = 1; i <= 23; ++i)
            m_db->exec("INSERT INTO Query VALUES (?, ?, 'ft', 4)",
                       {QStringLiteral("Wide.c%1").arg(i), QStringLiteral("列%1").arg(i)});
        // The overview is reopened so its tree lists the new table.
        WindowHost::instance().unloadAll();
        openOverview();
        openBuilder(QStringLiteral("宽表"));
        click(b("cmdRightAll"));
        apply();
        click(q("cmdShow"));
        m_boxes->clear();
        m_boxes->answer(MsgAnswer::No);
        m_boxes->answer(MsgAnswer::No);
        click(q("cmdReport"));
        // The refusal comes after the opening question, the text file question and the table lines
        // question.
        QCOMPARE(m_boxes->shown().size(), 4);
        QB_COMPARE_BOX(m_boxes->shown().at(3), "报表宽度超限或操作误. \r\n请减少一些数据项.", "提示信息",
                       MsgButtons::Ok, MsgIcon::Exclamation);
        // No report window opens for a report that is too wide.
        QVERIFY(!reportWindow());
    }

    void csvExport()
    {
        fillFriends();
        queryFriends();
        click(q("cmdShow"));
        QVERIFY(q("cmdCsv")->isEnabled());
        QCOMPARE(q<QPushButton>("cmdCsv")->text(), QStringLiteral("导出CSV(&E)"));
        // The answer has no extension; .csv is added to it.
        m_platform->saveAnswer = m_db->folder() + QStringLiteral("/friends");
        m_boxes->clear();
        m_boxes->answer(MsgAnswer::Ok);
        click(q("cmdCsv"));
        QB_COMPARE_BOX(m_boxes->shown().at(0), "查询结果已导出到文件“" + m_db->folder() + "/friends.csv”.", "提示信息",
                       MsgButtons::Ok, MsgIcon::Information);
        QFile file(m_db->folder() + QStringLiteral("/friends.csv"));
        // The exported file must be readable and writable by its owner only.
        QCOMPARE(unixMode(file.fileName()), 0600);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file starts with the UTF-8 byte order mark, and the apostrophe in a name needs no
        // quoting.
        QCOMPARE(file.readAll(),
                 QByteArray("\xEF\xBB\xBF") + QStringLiteral("姓名,性别\r\n王小明,男\r\nO'Brien,男\r\n").toUtf8());
    }
};

// QTEST_MAIN builds the application object that the windows need.
QTEST_MAIN(TestQueryWindows)
#include "tst_querywindows.moc"
